#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/ckeybinding.h"
#include "tulk/util/csharedptr.h"

#include <deque>
#include <list>
#include <map>
#include <vector>

namespace tulk
{
/// Turns the dispatcher's key events into calls on key bindings. Keys are queued when they
/// arrive and handled once per pass by the keyboard task (every queued down before every
/// queued up); handling a key also keeps its held flag, which key combinations read.
/// Owned by CKeyboard.
class CKeyboardState : public IKeyListener, public IWindowListener
{
public:
    CKeyboardState() { myKeyFlags.fill(0); }

    void OnKeyDown(int key) override { myPendingDowns.push_back(key); }
    void OnKeyUp(int key) override { myPendingUps.push_back(key); }
    void OnResize(int, int) override {}
    /// Losing focus releases every key: the ups of keys held while another window has the
    /// focus never arrive, and a key must not stay held because of that.
    void OnFocusChange(bool active) override;

    /// Gives the binding the priority and the key flags, then lists it under every key of the
    /// combination.
    void AddCombinationBinding(const std::vector<int>& keys, const CSharedPtr<CKeyBinding>& binding,
                               int priority);
    /// Lists the binding under the key: after the bindings of lower priority value, before
    /// those of equal or higher value (so the newest comes first among equals).
    void AddBindingForKey(int key, const CSharedPtr<CKeyBinding>& binding);
    /// A handler asked together with the bindings of every key that has any, ahead of the
    /// bindings of the same priority. Not owned; it must stay alive while it is listed.
    void AddSharedHandler(CKeyBinding* handler);
    void RemoveSharedHandler(CKeyBinding* handler);

    void ProcessKeyDowns();
    void ProcessKeyUps();

    bool IsKeyDown(int key) const { return IsKeyHeld(myKeyFlags, key); }
    const CKeyFlags& GetKeyFlags() const { return myKeyFlags; }
    /// The key's bindings in the order they are asked.
    std::vector<CKeyBinding*> GetBindings(int key) const;

private:
    /// Queued among the ups when the focus goes: every flag clears at that point in order.
    static constexpr int ReleaseAllKeys = -1;

    void SetKeyFlag(int key, unsigned char held);
    /// Walks the key's bindings and the shared handlers together in priority order until
    /// one consumes the key.
    void HandleKey(int key, bool down);
    /// Fires the element when it fires on this kind of event; answers whether it consumed.
    bool Offer(CKeyBinding& element, int key, bool down) const;
    bool IsSharedHandler(const CKeyBinding* handler) const;

    std::deque<int> myPendingDowns;
    std::deque<int> myPendingUps;
    CKeyFlags myKeyFlags;
    std::map<int, std::list<CSharedPtr<CKeyBinding>>> myBindings;
    std::list<CKeyBinding*> mySharedHandlers;
};
} // namespace tulk
