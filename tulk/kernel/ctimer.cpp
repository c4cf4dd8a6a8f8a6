#include "tulk/kernel/ctimer.h"

#include "tulk/kernel/cclocksource.h"
#include "tulk/xml/cxmlserializer.h"

namespace tulk
{
namespace
{
constexpr float SecondsPerMillisecond = 0.001f;
} // namespace

CTimer::CTimer() : myClock(&CGameClockTimer::GetSingleton()), myStart(GetGameTime()) {}

CTimer::CTimer(ClockTag) : myClock(this) {}

CTimer& CTimer::operator=(const CTimer& other)
{
    myStart = other.myStart;
    myPauseTime = other.myPauseTime;
    myPaused = other.myPaused;
    myMark = other.myMark;
    return *this;
}

CTimer CTimer::operator+(uint32_t milliseconds) const
{
    CTimer sum(*this);
    sum.AddOffset(milliseconds);
    return sum;
}

CTimer CTimer::operator+(const CTimer& other) const
{
    CTimer sum(*this);
    sum.AddTimer(other);
    return sum;
}

CTimer& CTimer::AddOffset(uint32_t milliseconds)
{
    myStart += milliseconds;
    myPauseTime -= milliseconds;
    return *this;
}

CTimer& CTimer::AddTimer(const CTimer& other)
{
    return AddOffset(other.GetTime());
}

// The start is compared as a signed 64-bit value: a timer set to more time than the game
// clock has run (the clock counts from program start) has its start before 0 and must
// still read the time it was set to.
uint32_t CTimer::GetTime() const
{
    if (myPaused)
        return myPauseTime < 0 ? 0 : static_cast<uint32_t>(myPauseTime);
    const int64_t now = myClock->GetTime();
    if (myStart > now)
        return 0;
    return static_cast<uint32_t>(now - myStart);
}

float CTimer::GetSeconds() const
{
    return static_cast<float>(GetTime()) * SecondsPerMillisecond;
}

uint32_t CTimer::GetTimeSinceMark() const
{
    return GetTime() - myMark;
}

float CTimer::GetSecondsSinceMark() const
{
    return static_cast<float>(GetTimeSinceMark()) * SecondsPerMillisecond;
}

uint32_t CTimer::SetMark()
{
    myMark = GetTime();
    return myMark;
}

void CTimer::Pause()
{
    if (myPaused)
        return;
    myPauseTime = GetTime();
    myPaused = true;
}

void CTimer::Resume()
{
    if (!myPaused)
        return;
    myPaused = false;
    // Signed: a pause time pushed below 0 by an offset resumes as a start still ahead.
    SetElapsed(myPauseTime);
}

void CTimer::Restart()
{
    myPauseTime = 0;
    myStart = myClock->GetTime();
    myMark = 0;
}

void CTimer::SetTime(uint32_t milliseconds)
{
    SetElapsed(milliseconds);
}

void CTimer::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        uint32_t time = GetTime();
        SerializeElement(serializer, "time", time);
        if (myPaused)
        {
            bool paused = true;
            SerializeElement(serializer, "pause", paused);
        }
        return;
    }
    // A "time" that does not read as a number keeps the time the timer has.
    uint32_t time = GetTime();
    if (serializer.HasChild("time"))
    {
        SerializeElement(serializer, "time", time);
        myStart = static_cast<int64_t>(myClock->GetTime()) - time;
    }
    SerializeElement(serializer, "pause", myPaused);
    if (myPaused)
        myPauseTime = static_cast<int64_t>(myClock->GetTime()) - myStart;
}

void CTimer::SetElapsed(int64_t milliseconds)
{
    myStart = static_cast<int64_t>(myClock->GetTime()) - milliseconds;
    myPauseTime = milliseconds;
}

uint32_t CGameClockTimer::GetTime() const
{
    return GetGameTime();
}

const CGameClockTimer& CGameClockTimer::GetSingleton()
{
    // Never destroyed: timers in static objects may still read it while the program exits.
    static const CGameClockTimer* timer = new CGameClockTimer;
    return *timer;
}
} // namespace tulk
