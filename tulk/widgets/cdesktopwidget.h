#pragma once

#include "tulk/util/csingleton.h"
#include "tulk/widgets/cwidget.h"

#include <memory>

namespace tulk
{
class CKeyRepeater;

/// The root of the program's one widget tree. Besides the routing of every widget, it gives
/// pointer events to the widgets that captured the pointer, key events to the keyboard
/// widget (repeating held keys), moves the focus on every stylus tap and keeps its children
/// inside its rectangle until told otherwise (windows that slide in from outside the screen
/// turn that off for good). Made by GetDesktopWidget; the UI task's Exit deletes it, and with
/// it every widget.
class CDesktopWidget : public CWidget, public CSingleton<CDesktopWidget>
{
public:
    ~CDesktopWidget() override;

    void HandleEvent(CInputEvent& event) override;
    /// The same size; moved right and down onto the desktop, then left and up, so a child
    /// larger than the desktop lines up with its right or bottom edge. An axis along which
    /// the desktop has no size yet does not clamp.
    CRect ClampChildRect(const CRect& rect) const override;
    /// On when the desktop is made; while off, ClampChildRect answers the rectangle unchanged.
    void SetKeepsChildrenInside(bool keep) { myKeepsChildrenInside = keep; }
    bool KeepsChildrenInside() const { return myKeepsChildrenInside; }

    CKeyRepeater& GetKeyRepeater() { return *myKeyRepeater; }

private:
    friend class CSingleton<CDesktopWidget>;
    CDesktopWidget();

    /// A stylus tap gives the focus to the topmost widget under it that takes focus, or
    /// takes it away when there is none.
    void MoveFocusTo(const CPoint& position);

    std::unique_ptr<CKeyRepeater> myKeyRepeater;
    bool myKeepsChildrenInside = true;
};

/// The desktop, created on first use.
inline CDesktopWidget& GetDesktopWidget()
{
    return CDesktopWidget::GetSingleton();
}
} // namespace tulk
