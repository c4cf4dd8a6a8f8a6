#include "tulk/input/ckeyboardstate.h"

#include <algorithm>
#include <limits>

namespace tulk
{
void CKeyboardState::OnFocusChange(bool active)
{
    if (!active)
        myPendingUps.push_back(ReleaseAllKeys);
}

void CKeyboardState::AddCombinationBinding(const std::vector<int>& keys,
                                           const CSharedPtr<CKeyBinding>& binding, int priority)
{
    if (!binding.IsValid())
        return;
    binding->SetPriority(priority);
    binding->SetKeyFlags(&myKeyFlags);
    for (const int key : keys)
        AddBindingForKey(key, binding);
}

void CKeyboardState::AddBindingForKey(int key, const CSharedPtr<CKeyBinding>& binding)
{
    if (!binding.IsValid())
        return;
    std::list<CSharedPtr<CKeyBinding>>& bindings = myBindings[key];
    const int priority = binding->GetPriority();
    auto place = std::find_if(bindings.begin(), bindings.end(),
                              [priority](const CSharedPtr<CKeyBinding>& listed)
                              { return listed->GetPriority() >= priority; });
    bindings.insert(place, binding);
}

void CKeyboardState::AddSharedHandler(CKeyBinding* handler)
{
    if (handler == nullptr || IsSharedHandler(handler))
        return;
    mySharedHandlers.push_back(handler);
    // list::sort is stable: among equal priorities the earlier handler stays first.
    mySharedHandlers.sort([](const CKeyBinding* a, const CKeyBinding* b)
                          { return a->GetPriority() < b->GetPriority(); });
}

void CKeyboardState::RemoveSharedHandler(CKeyBinding* handler)
{
    mySharedHandlers.remove(handler);
}

bool CKeyboardState::IsSharedHandler(const CKeyBinding* handler) const
{
    return std::find(mySharedHandlers.begin(), mySharedHandlers.end(), handler) != mySharedHandlers.end();
}

void CKeyboardState::ProcessKeyDowns()
{
    while (!myPendingDowns.empty())
    {
        const int key = myPendingDowns.front();
        myPendingDowns.pop_front();
        SetKeyFlag(key, 1);
        HandleKey(key, true);
    }
}

void CKeyboardState::ProcessKeyUps()
{
    while (!myPendingUps.empty())
    {
        const int key = myPendingUps.front();
        myPendingUps.pop_front();
        if (key == ReleaseAllKeys)
        {
            myKeyFlags.fill(0);
            continue;
        }
        // The flag clears only after the walk: a combination bound to the up of its keys is
        // judged while the released key still counts as held, so it can fire at all.
        HandleKey(key, false);
        SetKeyFlag(key, 0);
    }
}

void CKeyboardState::SetKeyFlag(int key, unsigned char held)
{
    if (key >= 0 && key < KeyCodeCount)
        myKeyFlags[key] = held;
}

bool CKeyboardState::Offer(CKeyBinding& element, int key, bool down) const
{
    if (down ? !element.FiresOnDown() : !element.FiresOnUp())
        return false;
    if (down)
        element.OnKeyDown(key);
    else
        element.OnKeyUp(key);
    return element.Consumes();
}

void CKeyboardState::HandleKey(int key, bool down)
{
    const auto entry = myBindings.find(key);
    if (entry == myBindings.end())
        return;
    // The lists are copied first: an action may run a script line that binds again, and a
    // handler may leave the list (a copied handler is asked only while it is still listed).
    const std::vector<CSharedPtr<CKeyBinding>> bindings(entry->second.begin(), entry->second.end());
    const std::vector<CKeyBinding*> handlers(mySharedHandlers.begin(), mySharedHandlers.end());
    size_t nextHandler = 0;
    // Offers the listed handlers whose priority value is at most the limit; true when one consumed.
    auto offerHandlers = [&](int limit)
    {
        for (; nextHandler < handlers.size(); ++nextHandler)
        {
            CKeyBinding* handler = handlers[nextHandler];
            if (!IsSharedHandler(handler))
                continue;
            if (handler->GetPriority() > limit)
                return false;
            if (Offer(*handler, key, down))
                return true;
        }
        return false;
    };
    for (const CSharedPtr<CKeyBinding>& binding : bindings)
    {
        if (offerHandlers(binding->GetPriority()) || Offer(*binding, key, down))
            return;
    }
    offerHandlers(std::numeric_limits<int>::max());
}

std::vector<CKeyBinding*> CKeyboardState::GetBindings(int key) const
{
    std::vector<CKeyBinding*> result;
    const auto entry = myBindings.find(key);
    if (entry != myBindings.end())
    {
        for (const CSharedPtr<CKeyBinding>& binding : entry->second)
            result.push_back(binding.Get());
    }
    return result;
}
} // namespace tulk
