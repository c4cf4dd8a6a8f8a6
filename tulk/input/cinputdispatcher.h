#pragma once

#include "tulk/util/csingleton.h"
#include "tulk/util/cwalksafelist.h"

#include <memory>
#include <string>

namespace tulk
{
/// Hears the new screen size; owned by the dispatcher once added.
class IResizeHandler
{
public:
    virtual ~IResizeHandler() = default;
    virtual void OnResize(int width, int height) = 0;
};

/// Hears resizes and activation changes; leaves the dispatcher when destroyed.
class IWindowListener
{
public:
    virtual ~IWindowListener();
    virtual void OnResize(int width, int height) = 0;
    virtual void OnFocusChange(bool active) = 0;
    /// No event source raises this; the game's application task overrides it.
    virtual void OnFileDropped(const std::string& fileName);
};

/// Hears keys as SDL 1.2 key symbols; the implementing class registers itself once built
/// (AddKeyListener), and this destructor unregisters it.
class IKeyListener
{
public:
    virtual ~IKeyListener();
    virtual void OnKeyDown(int key) = 0;
    virtual void OnKeyUp(int key) = 0;
    /// The dispatcher sets the key's character (1..127, else 0) just before each key call.
    virtual void SetChar(signed char character) { myChar = character; }
    virtual signed char GetChar() { return myChar; }

private:
    signed char myChar = 0;
};

/// Hears the pointer in screen pixels and button masks (1 left, 2 middle, 4 right, 8 wheel
/// up, 16 wheel down); button events carry no position, a move to it comes first.
class IMouseListener
{
public:
    virtual ~IMouseListener();
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnMouseMoveRel(int dx, int dy);
    virtual void OnButtonDown(int buttonMask) = 0;
    virtual void OnButtonUp(int buttonMask) = 0;
};

/// Shows, hides, changes and captures the pointer; the event task provides it while it runs.
class ICursorHandler
{
public:
    virtual ~ICursorHandler() = default;
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
    virtual void SetCursor(int cursorId) = 0;
    virtual void GrabInput(bool grab) = 0;
};

/// Fans raw input and window events out to the registered listeners at once, on the
/// caller's stack: no queue, no filtering. Listeners are not owned; resize handlers are.
///
/// Listeners hear events in the order they registered, so runs repeat exactly. Every walk
/// allows listeners to register or unregister (themselves or others) from inside a call:
/// one removed before its turn is skipped, one added during the walk hears the next event.
class CInputDispatcher : public CSingleton<CInputDispatcher>
{
public:
    /// Adds a resize entry keyed by the listener's address and the listener itself; a second
    /// call adds a second resize entry (the listener then hears each resize twice).
    void AddListener(IWindowListener* listener);
    void RemoveListener(IWindowListener* listener);
    /// Deletes every resize handler keyed by the owner's address.
    void RemoveKeyedListener(const void* owner);
    /// Takes ownership of the handler.
    void AddResizeHandler(const std::string& key, IResizeHandler* handler);
    static std::string MakeListenerKey(const void* owner);
    static bool IsListenerKey(const std::string& key, const void* owner);

    void AddKeyListener(IKeyListener* listener) { myKeyListeners.AppendUnique(listener); }
    void RemoveKeyListener(IKeyListener* listener) { myKeyListeners.Remove(listener); }
    void AddMouseListener(IMouseListener* listener) { myMouseListeners.AppendUnique(listener); }
    void RemoveMouseListener(IMouseListener* listener) { myMouseListeners.Remove(listener); }

    /// Not owned; null while no event task runs.
    void SetCursorHandler(ICursorHandler* handler) { myCursorHandler = handler; }
    ICursorHandler* GetCursorHandler() const { return myCursorHandler; }

    void KeyDown(int key, signed char character);
    void KeyUp(int key, signed char character);
    void MouseMove(int x, int y, int dx, int dy);
    void MouseButtonDown(int buttonMask);
    void MouseButtonUp(int buttonMask);
    void Activate(bool active);
    void SetScreenSize(int width, int height);

private:
    friend class CSingleton<CInputDispatcher>;
    CInputDispatcher() = default;

    struct CResizeEntry
    {
        std::string key;
        std::unique_ptr<IResizeHandler> handler;
    };

    CWalkSafeList<CResizeEntry> myResizeHandlers;
    CWalkSafeList<IWindowListener*> myWindowListeners;
    CWalkSafeList<IKeyListener*> myKeyListeners;
    CWalkSafeList<IMouseListener*> myMouseListeners;
    ICursorHandler* myCursorHandler = nullptr;
};

/// The dispatcher, created on first use.
inline CInputDispatcher& GetInputDispatcher()
{
    return CInputDispatcher::GetSingleton();
}
} // namespace tulk
