/*
 * Delivers raw key, pointer, activation and resize events to the listeners the input dispatcher
 * holds, walking each list in the order of registration. Window listeners hear resizes through
 * forwarder entries that the dispatcher owns. Each entry is keyed by the listener's address
 * printed as text, so removing a listener means deleting every entry with that key. The listener
 * base destructors unregister themselves only while the dispatcher singleton still exists.
 */
#include "tulk/input/cinputdispatcher.h"

#include <cstdio>

namespace tulk
{
namespace
{
/// Forwards the resizes of the dispatcher's list to a window listener.
class CWindowResizeForwarder : public IResizeHandler
{
public:
    explicit CWindowResizeForwarder(IWindowListener* listener) : myListener(listener) {}
    void OnResize(int width, int height) override { myListener->OnResize(width, height); }

private:
    IWindowListener* myListener;
};
} // namespace

// A listener that outlives the dispatcher (shut-down deletes the dispatcher first) has
// nothing to leave, and must not build a new dispatcher just to leave it.
IWindowListener::~IWindowListener()
{
    if (CInputDispatcher::SingletonExists())
        GetInputDispatcher().RemoveListener(this);
}

void IWindowListener::OnFileDropped(const std::string&) {}

IKeyListener::~IKeyListener()
{
    if (CInputDispatcher::SingletonExists())
        GetInputDispatcher().RemoveKeyListener(this);
}

IMouseListener::~IMouseListener()
{
    if (CInputDispatcher::SingletonExists())
        GetInputDispatcher().RemoveMouseListener(this);
}

void IMouseListener::OnMouseMoveRel(int, int) {}

void CInputDispatcher::AddListener(IWindowListener* listener)
{
    AddResizeHandler(MakeListenerKey(listener), new CWindowResizeForwarder(listener));
    myWindowListeners.AppendUnique(listener);
}

void CInputDispatcher::RemoveListener(IWindowListener* listener)
{
    RemoveKeyedListener(listener);
    myWindowListeners.Remove(listener);
}

void CInputDispatcher::RemoveKeyedListener(const void* owner)
{
    // Every entry whose key matches the owner's printed address goes, so a listener added twice
    // loses both of its resize entries with one removal.
    myResizeHandlers.RemoveIf([owner](const CResizeEntry& entry) { return IsListenerKey(entry.key, owner); });
}

void CInputDispatcher::AddResizeHandler(const std::string& key, IResizeHandler* handler)
{
    myResizeHandlers.Append({key, std::unique_ptr<IResizeHandler>(handler)});
}

std::string CInputDispatcher::MakeListenerKey(const void* owner)
{
    // The pointer is printed with %p; equal addresses give equal text, which is all IsListenerKey
    // compares.
    char text[32];
    std::snprintf(text, sizeof(text), "%p", owner);
    return text;
}

bool CInputDispatcher::IsListenerKey(const std::string& key, const void* owner)
{
    return key == MakeListenerKey(owner);
}

void CInputDispatcher::KeyDown(int key, signed char character)
{
    myKeyListeners.ForEach(
        [key, character](IKeyListener* listener)
        {
            // The character is set before the key call so that the listener can read it with
            // GetChar inside OnKeyDown.
            listener->SetChar(character);
            listener->OnKeyDown(key);
        });
}

void CInputDispatcher::KeyUp(int key, signed char character)
{
    myKeyListeners.ForEach(
        [key, character](IKeyListener* listener)
        {
            listener->SetChar(character);
            listener->OnKeyUp(key);
        });
}

void CInputDispatcher::MouseMove(int x, int y, int dx, int dy)
{
    // One listener hears the absolute move and then the relative move before the next listener
    // hears either.
    myMouseListeners.ForEach(
        [this, x, y, dx, dy](IMouseListener* listener)
        {
            listener->OnMouseMove(x, y);
            // The listener may have left inside its move call.
            if (!myMouseListeners.WasVisitedRemoved())
                listener->OnMouseMoveRel(dx, dy);
        });
}

void CInputDispatcher::MouseButtonDown(int buttonMask)
{
    myMouseListeners.ForEach([buttonMask](IMouseListener* listener) { listener->OnButtonDown(buttonMask); });
}

void CInputDispatcher::MouseButtonUp(int buttonMask)
{
    myMouseListeners.ForEach([buttonMask](IMouseListener* listener) { listener->OnButtonUp(buttonMask); });
}

void CInputDispatcher::Activate(bool active)
{
    myWindowListeners.ForEach([active](IWindowListener* listener) { listener->OnFocusChange(active); });
}

void CInputDispatcher::SetScreenSize(int width, int height)
{
    // Handlers hear the size in the order they were added; a forwarder passes it on to its window
    // listener's OnResize.
    myResizeHandlers.ForEach([width, height](CResizeEntry& entry)
                             { entry.handler->OnResize(width, height); });
}
} // namespace tulk
