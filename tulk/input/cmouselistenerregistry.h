#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/util/crect.h"
#include "tulk/util/csingleton.h"
#include "tulk/util/cwalksafelist.h"

namespace tulk
{
/// A game object that hears the pointer through the mouse listener registry, either as a
/// global listener (every event) or as a rectangle listener (events inside its rectangle).
/// The derived class lists itself once built; this destructor takes it out of the registry.
class CMouseListener
{
public:
    CMouseListener() = default;
    virtual ~CMouseListener();
    CMouseListener(const CMouseListener&) = delete;
    CMouseListener& operator=(const CMouseListener&) = delete;

    virtual void OnMouseMove(int x, int y) { (void)x, (void)y; }
    /// Global listeners only.
    virtual void OnMouseMoveRel(int dx, int dy) { (void)dx, (void)dy; }
    /// The pointer moved from this rectangle listener to (x, y), outside it or onto another.
    virtual void OnMouseOut(int x, int y) { (void)x, (void)y; }
    virtual void OnButtonDown(int buttonMask) { (void)buttonMask; }
    virtual void OnButtonUp(int buttonMask) { (void)buttonMask; }
    /// True keeps the event from the rectangle listeners after this one.
    virtual bool BlocksOthers() const { return false; }
    /// Screen pixels; the default holds no point.
    virtual CRect GetRect() const { return CRect(); }
    /// Not consulted by the registry.
    virtual int GetZ() const { return 0; }
};

/// The one dispatcher mouse listener that passes the pointer on to game objects. Every
/// event reaches the global listeners (in order of addition), then the rectangle listeners
/// that contain the pointer (in order of addition) until one blocks. It remembers the
/// rectangle listener the pointer is over and the one that took the last press, and tells
/// them when the pointer leaves or the press ends elsewhere. Listeners are not owned; any
/// of them may add or remove listeners, themselves included, from inside a call.
///
/// While presses are held (a modal window lies over the game objects and takes the clicks),
/// no press reaches any listener; moves and releases still do, so the pointer stays known and
/// a press made before still ends. Holds are counted: modal windows stack (a pop-up over the
/// in-game menu), and the presses come back once the last of them has let go, in whatever
/// order they go.
class CMouseListenerRegistry : public CSingleton<CMouseListenerRegistry>, public IMouseListener
{
public:
    ~CMouseListenerRegistry() override;

    /// A listener already listed stays listed once.
    void AddRectListener(CMouseListener* listener) { myRectListeners.AppendUnique(listener); }
    void AddGlobalListener(CMouseListener* listener) { myGlobalListeners.AppendUnique(listener); }
    void RemoveGlobal(CMouseListener* listener) { myGlobalListeners.Remove(listener); }
    /// Out of both lists, and no longer the hover or pressed listener.
    void Unregister(CMouseListener* listener);
    /// One more hold; each is ended by one ReleasePresses.
    void HoldPresses() { ++myPressHolds; }
    /// Nothing when no hold is left.
    void ReleasePresses();
    bool ArePressesHeld() const { return myPressHolds > 0; }

    void OnMouseMove(int x, int y) override;
    void OnMouseMoveRel(int dx, int dy) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;

    /// The position of the last move, which button events happen at.
    int GetLastX() const { return myLastX; }
    int GetLastY() const { return myLastY; }
    CMouseListener* GetHoverListener() const { return myHover; }
    CMouseListener* GetPressedListener() const { return myPressed; }

private:
    friend class CSingleton<CMouseListenerRegistry>;
    CMouseListenerRegistry();

    /// The rectangle listeners that contain the point get the call until one blocks, which
    /// is answered (null when none did). A listener that leaves inside its call has taken
    /// the event: it is not touched again, the walk ends and it does not count as blocking.
    template <class Call> CMouseListener* CallRectListeners(int x, int y, Call call);

    CWalkSafeList<CMouseListener*> myRectListeners;
    CWalkSafeList<CMouseListener*> myGlobalListeners;
    /// The rectangle listener that blocked the last press; forgotten at the next release.
    CMouseListener* myPressed = nullptr;
    /// The rectangle listener that blocked the last move.
    CMouseListener* myHover = nullptr;
    int myLastX = 0;
    int myLastY = 0;
    int myPressHolds = 0;
};

/// The registry, created on first use.
inline CMouseListenerRegistry& GetMouseListenerRegistry()
{
    return CMouseListenerRegistry::GetSingleton();
}
} // namespace tulk
