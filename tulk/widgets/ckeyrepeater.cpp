/*
 * Keeps one optional slot per key code with its press time and character, plus a count of filled
 * slots. The desktop feeds key-downs and key-ups, and Update resends held keys once the delays
 * have passed.
 */
#include "tulk/widgets/ckeyrepeater.h"

#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidget.h"

namespace tulk
{
CKeyRepeater::CKeyRepeater() : mySlots(KeyCount) {}

void CKeyRepeater::OnKeyDown(int key, signed char character)
{
    if (!HasSlot(key))
        return;
    std::optional<CHeldKey>& slot = mySlots[size_t(key)];
    // A key-down for a key already held only refreshes its time and character, so the count stays
    // one per key.
    if (!slot)
        ++myHeldCount;
    slot = CHeldKey{myTimer.GetTime(), character};
}

void CKeyRepeater::OnKeyUp(int key)
{
    if (!HasSlot(key) || !mySlots[size_t(key)])
        return;
    mySlots[size_t(key)].reset();
    --myHeldCount;
}

void CKeyRepeater::ReleaseAll()
{
    for (std::optional<CHeldKey>& slot : mySlots)
        slot.reset();
    myHeldCount = 0;
}

bool CKeyRepeater::IsHeld(int key) const
{
    return HasSlot(key) && mySlots[size_t(key)].has_value();
}

void CKeyRepeater::Update()
{
    if (myHeldCount < 1)
        return;
    const uint32_t now = myTimer.GetTime();
    // A pass 25 ms after the last is skipped and one 26 ms after fires, so held keys repeat at
    // most once per 26 ms.
    if (now - myLastPass <= RepeatIntervalMs)
        return;
    myLastPass = now;
    const CLifeToken::CWatch watch = myLifeToken.Watch();
    for (int key = 0; key < KeyCount; ++key)
    {
        const std::optional<CHeldKey>& slot = mySlots[size_t(key)];
        if (!slot || now - slot->pressTime <= FirstDelayMs)
            continue;
        CWidget* receiver = GetKeyboardWidget();
        if (receiver == nullptr)
            continue;
        CInputEvent repeat = CInputEvent::MakeKey(EventKeyDown, key, slot->character);
        receiver->OnKeyEvent(repeat);
        // A key handler may close the screen and with it the desktop that owns this repeater.
        if (!watch.IsAlive())
            return;
    }
}
} // namespace tulk
