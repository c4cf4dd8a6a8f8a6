#pragma once

#include "tulk/util/cpoint.h"

namespace tulk
{
/// The pointer as the UI task last heard it, handed to widgets with every pointer event:
/// they read the position, the movement and the held buttons, and change the cursor through
/// it. Owned by the UI task.
class CUiPointerState
{
public:
    virtual ~CUiPointerState() = default;

    virtual CPoint GetPosition() const { return myPosition; }
    /// From the current position back to the previous one.
    virtual CPoint GetMovement() const
    {
        return CPoint(myPrevious.x - myPosition.x, myPrevious.y - myPosition.y);
    }
    virtual int GetButtons() const { return myButtons; }
    /// Each passes to the dispatcher's cursor handler, and does nothing while none is set.
    virtual void HideCursor();
    virtual void ShowCursor();
    virtual void SetCursor(int cursorId);

    void MoveTo(const CPoint& position)
    {
        myPrevious = myPosition;
        myPosition = position;
    }
    void PressButton(int button) { myButtons |= button; }
    void ReleaseButton(int button) { myButtons &= ~button; }

private:
    int myButtons = 0;
    CPoint myPosition;
    CPoint myPrevious;
};
} // namespace tulk
