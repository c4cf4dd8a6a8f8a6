#pragma once

#include "skribo_full/editor/ileveleditoractions.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidget.h"

#include <string>
#include <vector>

namespace editor_test
{
/// Notes each call of the editor windows.
class CNotingActions : public ILevelEditorActions
{
public:
    void DropBall(int, int) override { calls.push_back("ball"); }
    void DropCollectable(int, int) override { calls.push_back("star"); }
    void DropWallPin(int, int, int spriteNumber) override
    {
        calls.push_back("pin " + std::to_string(spriteNumber));
    }
    void StartSimulation() override { calls.push_back("start"); }
    void StopSimulation() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

/// A pointer event at the screen pixel, routed from the desktop as the UI task does.
inline void Pointer(int type, int x, int y, int buttons)
{
    tulk::CInputEvent event = tulk::CInputEvent::MakePointer(type, x, y, buttons, nullptr);
    tulk::GetDesktopWidget().HandleEvent(event);
}

/// The centre of a widget, screen pixels.
inline tulk::CPoint Centre(const tulk::CWidget& widget)
{
    const tulk::CRect rect = widget.GetRect();
    return tulk::CPoint(rect.x + rect.w / 2, rect.y + rect.h / 2);
}

/// Presses the widget, moves the pointer by (dx, dy) and releases it there.
inline void DragFrom(const tulk::CWidget& widget, int dx, int dy)
{
    const tulk::CPoint at = Centre(widget);
    Pointer(tulk::EventMove, at.x, at.y, 0);
    Pointer(tulk::EventButtonDown, at.x, at.y, 1);
    Pointer(tulk::EventMove, at.x + dx, at.y + dy, 1);
    Pointer(tulk::EventButtonUp, at.x + dx, at.y + dy, 1);
}

inline void Click(const tulk::CWidget& widget)
{
    DragFrom(widget, 0, 0);
}
} // namespace editor_test
