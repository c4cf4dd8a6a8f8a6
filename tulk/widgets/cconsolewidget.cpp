#include "tulk/widgets/cconsolewidget.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/widgets/cconsolelogsink.h"
#include "tulk/widgets/cconsoletextarea.h"

namespace tulk
{
namespace
{
/// The console's design rectangle, before its layout fits it to the parent.
constexpr CRect ConsoleDesignRect(0, 0, 400, 180);
} // namespace

CConsoleWidget::CConsoleWidget() = default;

CConsoleWidget::CConsoleWidget(CWidget* parent, const std::string& name)
    : CWidget(parent, ConsoleDesignRect, false, name, ""), myFont(std::make_unique<CFont>())
{
    CSystemFontLoader().Load(*myFont);
    CConsoleLogSink* sink = GetConsoleLogSink();
    if (sink != nullptr)
        sink->SetFont(myFont.get());
    auto* area = new CConsoleTextArea;
    area->SetSource(sink);
    area->SetParent(GetScreenLayer());
    SetSprite(CSharedPtr<CSprite>(area));
    SetLayout("parent.x", "parent.y", "parent.w", "parent.h - 20");
}

CConsoleWidget::~CConsoleWidget()
{
    CConsoleLogSink* sink = GetConsoleLogSink();
    // Another console may have lent the sink its own font since.
    if (sink != nullptr && myFont && sink->GetFont() == myFont.get())
        sink->SetFont(nullptr);
}

CConsoleTextArea* CConsoleWidget::GetTextArea() const
{
    return dynamic_cast<CConsoleTextArea*>(GetSprite().Get());
}
} // namespace tulk
