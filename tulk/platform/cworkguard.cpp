#include "tulk/platform/cworkguard.h"

#include "tulk/platform/heapusage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

// How the limits were chosen. They lie above the most that a level within every one of its
// named bounds may make the program do, so that such a level is never refused or ended by
// them, and the named bounds decide what a level may be. At its bounds each kind of thing
// takes, besides the program's own: its pictures 32 MB; its file's tree 7.5 MB while it loads;
// the tree of a file its script reads 1.5 MB and the file 1 MB; its bodies 2 MB, rope pieces
// 2 MB, stars, pins and force objects 1.5 MB, elements 1.5 MB; its script variables, timed
// scripts and a pass's text 3 MB; its contacts some 2 MB. Together at most some 45 MB (the level
// at every bound at once, tools/datagen/bound_levels.py, grows the heap by 40 MB; our largest
// level by less than 4 MB). 50 MB of growth lies a tenth above that, and keeps the program, which
// holds some 25 MB in a level, under 80 MB whatever a level does. That level loads in some 0.2 s
// of processor time on the machines we build on (a quarter of it the first touch of its
// pictures' memory), our own levels in some 10 ms; in a frame a level's work (its steps, scripts
// and recording; drawing is the game's) takes a few milliseconds, and painting all a level may
// paint at once (a stroke file a script loads) 0.12-0.19 s. 0.8 s for a load and half a second
// for a frame hold all of it on a machine twice as slow, and a level stopped at them is refused
// within a second and still answers Escape and SIGTERM in time. The sanitizer builds run the same
// work several times slower, so their times are longer by SanitizerSlowdown.

namespace tulk
{
namespace
{
constexpr int64_t MiB = 1024 * 1024;
constexpr int64_t Millisecond = 1000000;
constexpr int64_t HeapGrowthLimitBytes = 50 * MiB;
constexpr int64_t LoadLimitNanoseconds = 800 * Millisecond;
constexpr int64_t FrameLimitNanoseconds = 500 * Millisecond;
/// Consults between two readings of the clocks (the heap's count is read at each, one atomic
/// read): a window is measured at least every so many places of work, and always when it closes.
constexpr int ClockEveryConsults = 16;
/// A window's processor clock is first read (its mark) once its wall time passes this part of
/// its deadline: before that it cannot be near the deadline, and the wall time up to the mark,
/// counted in place of the processor time, is at most this part too long.
constexpr int64_t MarkPartsOfDeadline = 16;

#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t SanitizerSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int64_t SanitizerSlowdown = 10;
#else
constexpr int64_t SanitizerSlowdown = 1;
#endif
#else
constexpr int64_t SanitizerSlowdown = 1;
#endif

CWorkLimits& Limits()
{
    static CWorkLimits limits = GetDefaultWorkLimits();
    return limits;
}

std::atomic<bool> StopRequested{false};
thread_local int ClockCountdown = 0;

/// The monotonic wall clock, in nanoseconds: served by the vDSO, no system call.
int64_t WallNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Whole megabytes, or kilobytes below one.
std::string Bytes(int64_t bytes)
{
    if (bytes >= MiB)
        return std::to_string((bytes + MiB - 1) / MiB) + " MB";
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

std::string Seconds(int64_t nanoseconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f s", double(nanoseconds) / 1e9);
    return text;
}
} // namespace

thread_local CWorkWindow* CWorkWindow::ourInnermost = nullptr;

CWorkLimits GetDefaultWorkLimits()
{
    CWorkLimits limits;
    limits.heapGrowthBytes = HeapGrowthLimitBytes;
    limits.loadNanoseconds = LoadLimitNanoseconds * SanitizerSlowdown;
    limits.frameNanoseconds = FrameLimitNanoseconds * SanitizerSlowdown;
    return limits;
}

const CWorkLimits& GetWorkLimits()
{
    return Limits();
}

void SetWorkLimits(const CWorkLimits& limits)
{
    Limits() = limits;
}

void RequestWorkStop()
{
    StopRequested.store(true, std::memory_order_relaxed);
}

bool IsWorkStopRequested()
{
    return StopRequested.load(std::memory_order_relaxed);
}

void CWorkLedger::Begin(const std::string& owner)
{
    myOwner = owner;
    myLimits = GetWorkLimits();
    myLowest = GetHeapBytesInUse();
    myPeakGrowth = 0;
    mySlowestLoad = 0;
    mySlowestFrame = 0;
    myCause = Cause::None;
}

std::string CWorkLedger::DescribeCause() const
{
    switch (myCause)
    {
    case Cause::Memory:
        return "more than " + Bytes(myLimits.heapGrowthBytes) + " of memory";
    case Cause::LoadTime:
        return "a load of more than " + Seconds(myLimits.loadNanoseconds) + " of processor time";
    case Cause::FrameTime:
        return "a frame of more than " + Seconds(myLimits.frameNanoseconds) + " of processor time";
    case Cause::End:
        return "work after the program was asked to end";
    case Cause::None:
        break;
    }
    return std::string();
}

void CWorkLedger::MeasureHeap(int64_t bytes)
{
    if (bytes < myLowest)
    {
        myLowest = bytes;
        return;
    }
    const int64_t growth = bytes - myLowest;
    myPeakGrowth = std::max(myPeakGrowth, growth);
    if (growth > myLimits.heapGrowthBytes)
        Stop(Cause::Memory);
}

void CWorkLedger::MeasureBlock(int64_t bytes, int64_t blockBytes)
{
    // Compared so that no block size overflows.
    if (blockBytes > myLimits.heapGrowthBytes - (bytes - myLowest))
        Stop(Cause::Memory);
}

void CWorkLedger::Stop(Cause cause)
{
    // The first cause is the one the owner's line names.
    if (myCause == Cause::None)
        myCause = cause;
}

template <class Visit> void CWorkWindow::ForOuterOfSameLedger(Visit visit)
{
    for (CWorkWindow* window = myOuter; window; window = window->myOuter)
    {
        if (&window->myLedger == &myLedger)
            visit(*window);
    }
}

/// The calling thread's processor clock, read at most once however many windows ask for it.
class CWorkWindow::CThreadClock
{
public:
    int64_t Read()
    {
        if (myNow < 0)
            myNow = GetThreadCpuNanoseconds();
        return myNow;
    }

private:
    int64_t myNow = -1;
};

CWorkWindow::CWorkWindow(CWorkLedger& ledger, Kind kind)
    : myLedger(ledger), myKind(kind), myOuter(ourInnermost),
      myDeadline(kind == Kind::Load ? ledger.myLimits.loadNanoseconds : ledger.myLimits.frameNanoseconds),
      myStartWall(WallNanoseconds())
{
    if (myKind == Kind::Load)
        ForOuterOfSameLedger(
            [this](CWorkWindow& outer)
            {
                ++outer.myLoadsInside;
                // An outer window past its mark counts processor time, which the load's must leave
                // out; no window takes its mark while a load of its ledger runs inside it.
                if (outer.myMarkWall >= 0 && myStartCpuForOuter < 0)
                    myStartCpuForOuter = GetThreadCpuNanoseconds();
            });
    ourInnermost = this;
    myLedger.MeasureHeap(GetHeapBytesInUse());
}

CWorkWindow::~CWorkWindow()
{
    const int64_t wallNow = WallNanoseconds();
    // Before the mark the processor time is at most the wall time, which is all the window
    // knows; after it, one reading tells the window's time within the mark's part.
    const int64_t elapsed =
        myMarkWall < 0 ? wallNow - myStartWall : ElapsedBound(wallNow, GetThreadCpuNanoseconds());
    if (elapsed > myDeadline)
        StopForTime();
    int64_t& slowest = myKind == Kind::Load ? myLedger.mySlowestLoad : myLedger.mySlowestFrame;
    slowest = std::max(slowest, elapsed);
    myLedger.MeasureHeap(GetHeapBytesInUse());
    ourInnermost = myOuter;
    // The load's time was the load's: the windows outside it count on from where they were.
    if (myKind != Kind::Load)
        return;
    const int64_t wallSpent = wallNow - myStartWall;
    const int64_t cpuSpent = myStartCpuForOuter < 0 ? 0 : GetThreadCpuNanoseconds() - myStartCpuForOuter;
    ForOuterOfSameLedger(
        [wallSpent, cpuSpent](CWorkWindow& outer)
        {
            --outer.myLoadsInside;
            outer.LeaveOut(wallSpent, cpuSpent);
        });
}

void CWorkWindow::LeaveOut(int64_t wallSpent, int64_t cpuSpent)
{
    myStartWall += wallSpent;
    if (myMarkWall >= 0)
    {
        myMarkWall += wallSpent;
        myMarkCpu += cpuSpent;
    }
}

bool CWorkWindow::AnyMarked()
{
    for (const CWorkWindow* window = ourInnermost; window; window = window->myOuter)
        if (window->myMarkWall >= 0)
            return true;
    return false;
}

CWorkPause::CWorkPause()
    : myStartWall(WallNanoseconds()), myStartCpu(CWorkWindow::AnyMarked() ? GetThreadCpuNanoseconds() : -1)
{
}

CWorkPause::~CWorkPause()
{
    if (!CWorkWindow::GetInnermost())
        return;
    const int64_t wallSpent = WallNanoseconds() - myStartWall;
    const int64_t cpuSpent = myStartCpu < 0 ? 0 : GetThreadCpuNanoseconds() - myStartCpu;
    for (CWorkWindow* window = CWorkWindow::GetInnermost(); window; window = window->myOuter)
        window->LeaveOut(wallSpent, cpuSpent);
}

int64_t CWorkWindow::ElapsedBound(int64_t wallNow, int64_t cpuNow) const
{
    const int64_t bound = (myMarkWall - myStartWall) + (cpuNow - myMarkCpu);
    return std::min(bound, wallNow - myStartWall);
}

void CWorkWindow::StopForTime()
{
    myLedger.Stop(myKind == Kind::Load ? CWorkLedger::Cause::LoadTime : CWorkLedger::Cause::FrameTime);
}

void CWorkWindow::MeasureTime(int64_t wallNow, CThreadClock& cpu)
{
    if (myLoadsInside > 0)
        return;
    const int64_t wall = wallNow - myStartWall;
    if (myMarkWall < 0)
    {
        if (wall >= myDeadline / MarkPartsOfDeadline)
        {
            myMarkWall = wallNow;
            myMarkCpu = cpu.Read();
        }
        return;
    }
    if (wall > myDeadline && ElapsedBound(wallNow, cpu.Read()) > myDeadline)
        StopForTime();
}

bool CWorkWindow::CheckOpenWindows(int64_t blockBytes)
{
    const bool stopRequested = IsWorkStopRequested();
    const int64_t bytes = GetHeapBytesInUse();
    const bool readClock = --ClockCountdown <= 0;
    int64_t wallNow = 0;
    if (readClock)
    {
        ClockCountdown = ClockEveryConsults;
        wallNow = WallNanoseconds();
    }
    CThreadClock cpu;
    bool stopped = false;
    for (CWorkWindow* window = ourInnermost; window; window = window->myOuter)
    {
        CWorkLedger& ledger = window->myLedger;
        if (stopRequested)
            ledger.Stop(CWorkLedger::Cause::End);
        ledger.MeasureHeap(bytes);
        if (blockBytes > 0)
            ledger.MeasureBlock(bytes, blockBytes);
        if (readClock)
            window->MeasureTime(wallNow, cpu);
        stopped = stopped || ledger.IsStopped();
    }
    return stopped;
}
} // namespace tulk
