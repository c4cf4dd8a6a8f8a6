#pragma once

#include "tulk/kernel/cclocksource.h"

#include <cstdint>

namespace tulk
{
/// A game clock source that tests move by hand.
class CFakeClockSource : public CClockSource
{
public:
    uint32_t GetTime() const override { return myTime; }
    uint32_t myTime = 0;
};

/// Installs a fake clock source for its lifetime; the game clock then reads `Now()`.
class CFakeGameClock
{
public:
    explicit CFakeGameClock(uint32_t start = 0) : mySource(new CFakeClockSource)
    {
        mySource->myTime = start;
        SetGameClockSource(CSharedPtr<CClockSource>(mySource));
    }
    ~CFakeGameClock() { SetGameClockSource(CSharedPtr<CClockSource>()); }
    CFakeGameClock(const CFakeGameClock&) = delete;
    CFakeGameClock& operator=(const CFakeGameClock&) = delete;

    void Set(uint32_t time) { mySource->myTime = time; }
    void Advance(uint32_t milliseconds) { mySource->myTime += milliseconds; }
    uint32_t Now() const { return mySource->myTime; }

private:
    /// Owned by the game clock's shared holder.
    CFakeClockSource* mySource;
};
} // namespace tulk
