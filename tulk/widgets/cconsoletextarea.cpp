#include "tulk/widgets/cconsoletextarea.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/widgets/cconsolelogsink.h"

namespace tulk
{
// The image is drawn onto by raw copies and shown with its own alpha, so the glyphs land on
// whatever lies under the console and the rest stays clear.
CConsoleTextArea::CConsoleTextArea() : CSprite(Gfx::NewClearBuffer(StartWidth, StartHeight))
{
    SetSurfaceFlag(false);
    SetInterval(RedrawIntervalMs);
    Start();
}

CRect CConsoleTextArea::GetVisibleRect() const
{
    const CRect rect = GetRect();
    const int hidden = (mySource != nullptr ? mySource->GetTextHeight() : 0) - rect.h;
    const int y = hidden > 0 ? static_cast<int>(float(hidden) * myScrollFactor) : hidden;
    return CRect(0, y, rect.w, rect.h);
}

bool CConsoleTextArea::CanDraw() const
{
    return mySource != nullptr && GetImage() != nullptr && !GetImage()->IsNull();
}

void CConsoleTextArea::OnTimer()
{
    if (CanDraw() && mySource->DrawLines(GetImage(), GetVisibleRect(), false))
        MarkDirty();
}

void CConsoleTextArea::Resize(int width, int height)
{
    const CRect rect = GetRect();
    if (width == rect.w && height == rect.h)
        return;
    MarkDirty();
    // Takes the new image's size and remakes the background buffer, when one is used.
    SetImage(Gfx::NewClearBuffer(width, height));
    SetSurfaceFlag(false);
    if (CanDraw())
        mySource->DrawLines(GetImage(), GetVisibleRect(), true);
}
} // namespace tulk
