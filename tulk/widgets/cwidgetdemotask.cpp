/*
 * Builds the demo window with its button, check box, lamp and text field under the desktop, wires
 * their signals to this task's handlers, and plays the lamp's animation from two flags. Build
 * makes the widgets and Release deletes them through the window, which owns them. The task keeps
 * raw pointers to the widgets plus a watch on the window, so Release and ShowLamp check the watch
 * before touching the window.
 */
#include "tulk/widgets/cwidgetdemotask.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ccheckboxwidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cwindowwidget.h"

namespace tulk
{
namespace
{
// Design rectangles (1024 x 768) chosen to land on whole screen pixels that match the
// generated pictures: the window at (200, 100) 400 x 260, its widgets relative to it.
constexpr CRect WindowRect(257, 160, 513, 416);
constexpr CRect ButtonRect(26, 80, 205, 64);    // (20, 50) 160 x 40
constexpr CRect CheckboxRect(26, 176, 257, 52); // (20, 110) 200 x 32
constexpr CRect LampRect(282, 80, 52, 64);      // (220, 50) 40 x 40
constexpr CRect FieldRect(26, 272, 385, 58);    // (20, 170) 300 x 36

/// A picture that keeps its size when the window is resized: a frame sheet is never scaled.
class CLampWidget : public CWidget
{
public:
    CLampWidget(CWidget* parent, const CRect& designRect, const std::string& name,
                const std::string& spriteFile)
        : CWidget(parent, designRect, true, name, spriteFile)
    {
        // ResizeKeepCentre only moves the lamp by its centre when the parent resizes and never
        // resizes it.
        SetResizeMode(ResizeKeepCentre);
    }
};

void Log(const std::string& text)
{
    GetLogger() << "WidgetDemo: " << text << Write;
}
} // namespace

CWidgetDemoTask::~CWidgetDemoTask()
{
    Release();
}

bool CWidgetDemoTask::Init()
{
    // Releasing first lets Init run again without leaving an earlier window on the desktop.
    Release();
    Build();
    return true;
}

void CWidgetDemoTask::Exit()
{
    Release();
}

void CWidgetDemoTask::Build()
{
    myBackdrop.reset(GetSpriteFactory().LoadSprite("data/gfx/demo/backdrop.xml"));
    myWindow = new CWindowWidget(&GetDesktopWidget(), WindowRect, false, "DemoWindow",
                                 "data/gfx/widgets/window.png");
    // Taken at once, so later calls can tell whether the desktop already deleted the window.
    myWindowWatch = myWindow->Watch();
    auto* button = new CButtonWidget(myWindow, ButtonRect, true, "LampButton", "data/gfx/widgets/button.xml");
    Connect(button->Clicked, this, &CWidgetDemoTask::OnLampClicked);
    auto* blink =
        new CCheckboxWidget(myWindow, CheckboxRect, true, "BlinkBox", "data/gfx/widgets/checkbox.xml");
    Connect(blink->Changed, this, &CWidgetDemoTask::OnBlinkChanged);
    myLamp = new CLampWidget(myWindow, LampRect, "Lamp", "data/gfx/widgets/lamp.xml");
    // Made last: its text sprite keeps the depth it gets now, in front of the window.
    myField = new CTextInputWidget(myWindow, FieldRect, true, "Field", "data/gfx/widgets/field.xml",
                                   "data/gfx/widgets/caret.png");
    Connect(myField->ReturnPressed, this, &CWidgetDemoTask::OnTextEntered);
    Connect(myField->EscapePressed, this, &CWidgetDemoTask::OnTextCancelled);
    myLampOn = false;
    myBlinking = false;
    // Both flags are false here, so the lamp starts on "off".
    ShowLamp();
}

void CWidgetDemoTask::Release()
{
    // If the desktop was deleted first, the window and its children are already gone and a second
    // delete would free them twice. The children go with the window, so only their pointers are
    // cleared below.
    if (myWindowWatch && myWindowWatch->IsAlive())
        delete myWindow;
    myWindow = nullptr;
    myWindowWatch.reset();
    myLamp = nullptr;
    myField = nullptr;
    myBackdrop.reset();
}

void CWidgetDemoTask::OnLampClicked()
{
    myLampOn = !myLampOn;
    Log(myLampOn ? "lamp on" : "lamp off");
    ShowLamp();
}

void CWidgetDemoTask::OnBlinkChanged(int checked)
{
    myBlinking = checked != 0;
    Log(myBlinking ? "blinking on" : "blinking off");
    ShowLamp();
}

void CWidgetDemoTask::OnTextEntered()
{
    Log("text \"" + myField->GetText() + "\"");
}

void CWidgetDemoTask::OnTextCancelled()
{
    myField->SetText("");
    Log("text cleared");
}

void CWidgetDemoTask::ShowLamp()
{
    if (myLamp == nullptr || !myWindowWatch || !myWindowWatch->IsAlive())
        return;
    const CSharedPtr<CSprite> sprite = myLamp->GetSprite();
    if (sprite.IsValid())
        sprite->PlayAnimation(!myLampOn ? "off" : myBlinking ? "blink" : "on");
}
} // namespace tulk
