#pragma once

#include "tulk/util/cpoint.h"

namespace tulk
{
class CUiPointerState;

/// The kinds of event a widget receives. Out and over are copies of the pointer event that
/// made the pointer leave one widget and enter another.
enum InputEventType : int
{
    EventMove = 1,
    EventOut = 2,
    EventOver = 3,
    EventButtonDown = 4,
    EventButtonUp = 5,
    EventKeyDown = 6,
    EventKeyUp = 7,
    EventFocusGained = 8,
    EventFocusLost = 9,
};

/// One event handed down the widget tree. The meaning of the values depends on the type:
/// pointer events (1 to 5) carry x, y (screen pixels) and a button mask (for a move the held
/// buttons, for a press or release the button that changed); key events (6, 7) the key code
/// and its character; focus events (8, 9) a handled flag and the tap position.
class CInputEvent
{
public:
    CInputEvent() = default;
    CInputEvent(int eventType, int first, int second, int third, CUiPointerState* pointerState = nullptr)
        : type(eventType), value1(first), value2(second), value3(third), pointer(pointerState)
    {
    }
    virtual ~CInputEvent() = default;

    static CInputEvent MakePointer(int eventType, int x, int y, int buttons, CUiPointerState* pointerState)
    {
        return CInputEvent(eventType, x, y, buttons, pointerState);
    }
    static CInputEvent MakeKey(int eventType, int key, signed char character)
    {
        return CInputEvent(eventType, key, character, 0);
    }
    /// Not yet handled; a lost focus carries no position.
    static CInputEvent MakeFocus(int eventType, int x = 0, int y = 0)
    {
        return CInputEvent(eventType, 0, x, y);
    }
    /// The same values under another type (the out and over copies of a pointer event).
    CInputEvent CopyAs(int eventType) const
    {
        CInputEvent copy = *this;
        copy.type = eventType;
        return copy;
    }

    /// The pointer position of a pointer event.
    CPoint GetPosition() const { return CPoint(value1, value2); }
    /// The tap position of a focus event.
    CPoint GetFocusPosition() const { return CPoint(value2, value3); }
    int GetButtons() const { return value3; }
    int GetKey() const { return value1; }
    signed char GetChar() const { return static_cast<signed char>(value2 & 0xff); }
    bool IsHandled() const { return (value1 & 0xff) != 0; }
    void SetHandled(bool handled) { value1 = handled ? 1 : 0; }

    int type = 0;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    /// The UI task's pointer state on pointer events (not owned); none on the others.
    CUiPointerState* pointer = nullptr;
};
} // namespace tulk
