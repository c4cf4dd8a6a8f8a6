#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/clifetoken.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tulk
{
/// Repeats held keys to the keyboard widget: a key held longer than the first delay is sent
/// again as a key-down at every pass that comes more than the repeat interval after the last
/// one, straight to the keyboard widget (not routed, and not seen by the repeater again).
/// Owned by the desktop; measured on the game clock.
class CKeyRepeater
{
public:
    /// One slot per key code the dispatcher can deliver (SDL key symbols 0 to 323).
    static constexpr int KeyCount = 324;
    static constexpr uint32_t RepeatIntervalMs = 25;
    static constexpr uint32_t FirstDelayMs = 650;

    CKeyRepeater();

    /// Starts (or restarts) the key's hold with its character; codes without a slot are not held.
    void OnKeyDown(int key, signed char character);
    void OnKeyUp(int key);
    /// Forgets every held key: after the window lost focus no key-up may ever arrive for them.
    void ReleaseAll();
    /// Called once per pass of the main loop by the UI task.
    void Update();
    bool IsHeld(int key) const;

private:
    struct CHeldKey
    {
        uint32_t pressTime = 0;
        signed char character = 0;
    };

    static bool HasSlot(int key) { return key >= 0 && key < KeyCount; }

    CLifeToken myLifeToken;
    std::vector<std::optional<CHeldKey>> mySlots;
    CTimer myTimer;
    uint32_t myLastPass = 0;
    /// The number of filled slots, so a pass with nothing held costs nothing.
    int myHeldCount = 0;
};
} // namespace tulk
