#include "tulk/input/cmouselistenerregistry.h"

#include <cassert>

namespace tulk
{
namespace
{
bool RectContains(const CRect& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}
} // namespace

// A listener that outlives the registry has nothing to leave, and must not build a new
// registry (and with it a dispatcher listener) just to leave it.
CMouseListener::~CMouseListener()
{
    if (CMouseListenerRegistry::SingletonExists())
        GetMouseListenerRegistry().Unregister(this);
}

CMouseListenerRegistry::CMouseListenerRegistry()
{
    GetInputDispatcher().AddMouseListener(this);
}

// IMouseListener's destructor takes the registry out of the dispatcher.
CMouseListenerRegistry::~CMouseListenerRegistry() = default;

void CMouseListenerRegistry::Unregister(CMouseListener* listener)
{
    myRectListeners.Remove(listener);
    myGlobalListeners.Remove(listener);
    if (myPressed == listener)
        myPressed = nullptr;
    if (myHover == listener)
        myHover = nullptr;
}

template <class Call> CMouseListener* CMouseListenerRegistry::CallRectListeners(int x, int y, Call call)
{
    CMouseListener* blocker = nullptr;
    myRectListeners.ForEachWhile(
        [&](CMouseListener* listener)
        {
            if (!RectContains(listener->GetRect(), x, y))
                return true;
            // Asked before the call, which may destroy the listener.
            const bool blocks = listener->BlocksOthers();
            call(*listener);
            if (myRectListeners.WasVisitedRemoved())
                return false;
            if (blocks)
                blocker = listener;
            return !blocks;
        });
    return blocker;
}

void CMouseListenerRegistry::OnMouseMove(int x, int y)
{
    myGlobalListeners.ForEach([x, y](CMouseListener* listener) { listener->OnMouseMove(x, y); });
    CMouseListener* const blocker =
        CallRectListeners(x, y, [x, y](CMouseListener& listener) { listener.OnMouseMove(x, y); });
    if (myHover != nullptr && myHover != blocker)
    {
        CMouseListener* left = myHover;
        myHover = nullptr;
        left->OnMouseOut(x, y);
    }
    // The blocker may have gone inside the out call.
    myHover = (blocker != nullptr && myRectListeners.Contains(blocker)) ? blocker : nullptr;
    myLastX = x;
    myLastY = y;
}

void CMouseListenerRegistry::OnMouseMoveRel(int dx, int dy)
{
    myGlobalListeners.ForEach([dx, dy](CMouseListener* listener) { listener->OnMouseMoveRel(dx, dy); });
}

void CMouseListenerRegistry::ReleasePresses()
{
    assert(myPressHolds > 0 && "a release without a hold");
    if (myPressHolds > 0)
        --myPressHolds;
}

void CMouseListenerRegistry::OnButtonDown(int buttonMask)
{
    if (ArePressesHeld())
        return;
    myGlobalListeners.ForEach([buttonMask](CMouseListener* listener) { listener->OnButtonDown(buttonMask); });
    CMouseListener* const blocker = CallRectListeners(
        myLastX, myLastY, [buttonMask](CMouseListener& listener) { listener.OnButtonDown(buttonMask); });
    if (blocker != nullptr)
        myPressed = blocker;
}

void CMouseListenerRegistry::OnButtonUp(int buttonMask)
{
    myGlobalListeners.ForEach([buttonMask](CMouseListener* listener) { listener->OnButtonUp(buttonMask); });
    CMouseListener* pressed = myPressed;
    bool pressedHeard = false;
    CallRectListeners(myLastX, myLastY,
                      [buttonMask, pressed, &pressedHeard](CMouseListener& listener)
                      {
                          pressedHeard = pressedHeard || &listener == pressed;
                          listener.OnButtonUp(buttonMask);
                      });
    // The press ends here in any case: a listener released inside its own rectangle is
    // forgotten too, so a later release elsewhere does not reach it a second time.
    pressed = myPressed;
    myPressed = nullptr;
    if (!pressedHeard && pressed != nullptr)
        pressed->OnButtonUp(buttonMask);
}
} // namespace tulk
