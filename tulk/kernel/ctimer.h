#pragma once

#include <cstdint>

namespace tulk
{
class CXmlSerializer;

/// A pausable millisecond stopwatch measured against the game clock; it carries one mark
/// for lap times. Operations call each other virtually, so a subclass that overrides
/// GetTime changes every derived value.
class CTimer
{
public:
    /// Reads 0 now and runs with the game clock.
    CTimer();
    /// Copies every field, so the copy shares the original's clock and state.
    CTimer(const CTimer& other) = default;
    virtual ~CTimer() = default;

    /// Takes over the other timer's state and keeps this timer's own clock.
    virtual CTimer& operator=(const CTimer& other);
    CTimer operator+(uint32_t milliseconds) const;
    CTimer operator+(const CTimer& other) const;
    CTimer& operator+=(uint32_t milliseconds) { return AddOffset(milliseconds); }
    CTimer& operator+=(const CTimer& other) { return AddTimer(other); }

    /// Makes the elapsed time that much smaller, paused or running; it never reads below 0.
    virtual CTimer& AddOffset(uint32_t milliseconds);
    virtual CTimer& AddTimer(const CTimer& other);

    virtual uint32_t GetTime() const;
    virtual float GetSeconds() const;
    virtual uint32_t GetTimeSinceMark() const;
    virtual float GetSecondsSinceMark() const;
    /// Remembers the current time as the mark and returns it.
    virtual uint32_t SetMark();

    virtual void Pause();
    virtual void Resume();
    /// Back to 0 with no mark; a paused timer stays paused.
    virtual void Restart();
    /// The timer reads the given time at once; its state does not change.
    virtual void SetTime(uint32_t milliseconds);
    virtual bool IsPaused() const { return myPaused; }
    /// Child "time" (the elapsed time) and, only while paused, "pause" (1). Reading sets what
    /// the file holds and leaves the rest; the timer then reads the stored time.
    virtual void Serialize(CXmlSerializer& serializer);

protected:
    struct ClockTag
    {
    };
    /// For the game-clock timer only: a timer that is its own clock.
    explicit CTimer(ClockTag);

private:
    void SetElapsed(int64_t milliseconds);

    const CTimer* myClock;
    /// Clock time at which the elapsed time was zero; may lie before 0 or after now.
    int64_t myStart = 0;
    /// The elapsed time held while paused; negative after an offset larger than it.
    int64_t myPauseTime = 0;
    bool myPaused = false;
    uint32_t myMark = 0;
};

/// The one timer every other timer measures against: its time is the game clock itself.
class CGameClockTimer : public CTimer
{
public:
    uint32_t GetTime() const override;

    static const CGameClockTimer& GetSingleton();

private:
    CGameClockTimer() : CTimer(ClockTag{}) {}
};
} // namespace tulk
