#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tulk
{
/// What the work done for one untrusted owner (a level from elsewhere) may come to, whatever it
/// is made of: the backstop behind every bound that names one kind of thing (pictures, bodies,
/// statements, bytes read). Growth counts the heap's bytes in use above the lowest they were since
/// the owner began (GetHeapBytesInUse), so what the owner lets go of is not counted; the times
/// count the processor time of the thread doing the work, so a busy machine does not count (see
/// CWorkWindow for when that clock is read).
struct CWorkLimits
{
    /// Heap growth while the owner loads and plays, in bytes.
    int64_t heapGrowthBytes = 0;
    /// Processor time of one load, in nanoseconds.
    int64_t loadNanoseconds = 0;
    /// Processor time of one frame's work, in nanoseconds.
    int64_t frameNanoseconds = 0;
};

/// The limits every ledger is held to: the game's own, unless SetWorkLimits changed them.
const CWorkLimits& GetWorkLimits();
/// The game's own limits (see the definition for how they were chosen).
CWorkLimits GetDefaultWorkLimits();
/// Replaces the limits for the ledgers begun from now on (a test, a fuzz target measuring its
/// own slowness).
void SetWorkLimits(const CWorkLimits& limits);

/// The account of everything done for one owner, from its Begin to the next: the lowest the heap
/// was since, the most it grew, the slowest load and frame, and why its work was stopped, if it
/// was. Work is done for it inside a CWorkWindow. Kept by whatever holds the owner (a world holds
/// its level's; a reader of a level picture one of its own); used on the thread that does the work.
class CWorkLedger
{
public:
    enum class Cause
    {
        None,
        /// The heap grew past the limit.
        Memory,
        /// A load took longer than the limit.
        LoadTime,
        /// A frame's work took longer than the limit.
        FrameTime,
        /// The program was asked to end (RequestWorkStop).
        End,
    };

    /// Begun for no owner yet.
    CWorkLedger() { Begin(std::string()); }
    CWorkLedger(const CWorkLedger&) = delete;
    CWorkLedger& operator=(const CWorkLedger&) = delete;

    /// Starts the account afresh for an owner (`owner` names it in lines: "level 'x.xml'"), the
    /// heap as it is now its lowest, held to the current limits.
    void Begin(const std::string& owner);

    /// Why the owner's work was stopped; None while it goes on.
    Cause GetCause() const { return myCause; }
    bool IsStopped() const { return myCause != Cause::None; }
    /// What the owner's work passed, for its one line, naming the limit it was held to ("more
    /// than N MB of memory"); empty when nothing.
    std::string DescribeCause() const;
    const std::string& GetOwner() const { return myOwner; }
    /// The most the heap grew above its lowest while work was done for the owner, in bytes.
    int64_t GetPeakGrowth() const { return myPeakGrowth; }
    /// The processor time of its slowest load and of its slowest frame, in nanoseconds, bounded
    /// from above, as CWorkWindow reads the processor clock only where a limit can be near: a
    /// window that closed before its mark counts the wall time it lasted, a later one the wall
    /// time up to its mark and the processor time after it. Figures below a sixteenth of the
    /// limit may thus be wall time (a busy machine's included); near the limit they are the
    /// processor time, or at most the mark's wall time more.
    int64_t GetSlowestLoad() const { return mySlowestLoad; }
    int64_t GetSlowestFrame() const { return mySlowestFrame; }
    const CWorkLimits& GetLimits() const { return myLimits; }

private:
    friend class CWorkWindow;

    /// Counts the heap as it is now; stops the work past the limit.
    void MeasureHeap(int64_t bytes);
    /// Stops the work for memory when a block of `blockBytes` made now, on a heap of `bytes`,
    /// would take it past the limit; the growth figure stays what the heap really held.
    void MeasureBlock(int64_t bytes, int64_t blockBytes);
    void Stop(Cause cause);

    std::string myOwner;
    CWorkLimits myLimits;
    int64_t myLowest = 0;
    int64_t myPeakGrowth = 0;
    int64_t mySlowestLoad = 0;
    int64_t mySlowestFrame = 0;
    Cause myCause = Cause::None;
};

/// Work done for a ledger's owner while it lives, on the calling thread: a load or one frame.
/// Windows nest (a level's script that loads a level again, a frame inside a load); work inside
/// stops when any open window's ledger stops. A load inside windows of its own ledger is held to
/// the load's time alone: those windows do not count its time (a level that resets itself from
/// its script is loaded as any load is, not under the quarter second of the frame that asked).
/// When the window closes, its owner looks at the ledger and ends what it was doing in order: a
/// load is refused, a level is ended.
///
/// Its time costs a frame nothing it could see: the thread's processor clock is a system call
/// (the vDSO serves only the wall clocks), so a window reads the monotonic wall clock when it
/// opens, at consults and when it closes, and the processor clock only where a limit can be
/// near. A thread's processor time never exceeds the wall time it spent, so nothing more is read
/// until a consult finds the window's wall time past a sixteenth of its deadline: then the
/// processor clock is read once (the mark), and again only at consults past the deadline in wall
/// time and when the window closes. The window's processor time is counted as the wall time up
/// to the mark plus the processor time after it: exact on a quiet machine, and too long by no
/// more than the mark's wall time (about a sixteenth of the deadline where places of work ask
/// often) on a busy one. A window with no mark counts the wall time it lasted: only one in which
/// no place of work asked for most of its deadline can be stopped for a busy machine's time.
class CWorkWindow
{
public:
    enum class Kind
    {
        Load,
        Frame,
    };

    CWorkWindow(CWorkLedger& ledger, Kind kind);
    ~CWorkWindow();
    CWorkWindow(const CWorkWindow&) = delete;
    CWorkWindow& operator=(const CWorkWindow&) = delete;

    /// Measures the open windows of this thread and stops the work of any past its limits,
    /// or that a block of `blockBytes` about to be made would take past its memory limit; true
    /// when work must stop. IsWorkStopped's slow path.
    static bool CheckOpenWindows(int64_t blockBytes);
    static CWorkWindow* GetInnermost() { return ourInnermost; }

private:
    class CThreadClock;

    /// Checks this window's time at a consult; stops its ledger past its deadline. Not while a
    /// load of its ledger runs inside it.
    void MeasureTime(int64_t wallNow, CThreadClock& cpu);
    /// The windows outside this one that work for the same ledger.
    template <class Visit> void ForOuterOfSameLedger(Visit visit);
    /// The window counts on from where it was, leaving out what passed meanwhile: `wallSpent`
    /// of the wall clock and, when it has its mark, `cpuSpent` of the processor's.
    void LeaveOut(int64_t wallSpent, int64_t cpuSpent);
    /// Whether one of this thread's open windows has its mark.
    static bool AnyMarked();

    friend class CWorkPause;
    /// The processor time since the window opened, bounded from above as the class says.
    int64_t ElapsedBound(int64_t wallNow, int64_t cpuNow) const;
    void StopForTime();

    CWorkLedger& myLedger;
    Kind myKind;
    CWorkWindow* myOuter;
    int64_t myDeadline;
    int64_t myStartWall;
    /// The wall and processor clocks at the mark; none before it (myMarkWall < 0).
    int64_t myMarkWall = -1;
    int64_t myMarkCpu = 0;
    /// Loads of the same ledger open inside this window; for a load, the processor clock when
    /// it opened inside a window of its ledger that had its mark (none otherwise: < 0).
    int myLoadsInside = 0;
    int64_t myStartCpuForOuter = -1;
    static thread_local CWorkWindow* ourInnermost;
};

/// Whether the work being done must stop: true inside a window whose ledger (or an outer
/// window's) has passed a limit, or once the program was asked to end; false outside every
/// window. Ask it wherever work is made for an owner (an XML element, a stroke, a picture, a
/// body, a statement, a file read) and make nothing when it is true; the window's owner ends the
/// work once the window closes. Cheap: a thread-local read outside windows; inside, an atomic
/// read of the heap's count, and the wall clock (no system call) every few calls.
inline bool IsWorkStopped()
{
    return CWorkWindow::GetInnermost() && CWorkWindow::CheckOpenWindows(0);
}

/// IsWorkStopped, asked before one block of `bytesAboutToBeMade` is made for the work (a
/// picture, a resized or turned copy, an inflated buffer, a file read whole): true also when the
/// heap grown by that block would pass an open window's memory limit, whose ledger then stops for
/// memory. Make nothing then. A block that alone takes the heap past the limit is refused before
/// it exists: consults before and after it would only see it once it is held.
inline bool IsWorkStopped(int64_t bytesAboutToBeMade)
{
    return CWorkWindow::GetInnermost() && CWorkWindow::CheckOpenWindows(bytesAboutToBeMade);
}

/// While it lives, the time that passes is no owner's: the open windows of this thread leave it
/// out (a finished loading bar held on the screen for the player, a wait). Work made meanwhile
/// is still measured and stopped as ever.
class CWorkPause
{
public:
    CWorkPause();
    ~CWorkPause();
    CWorkPause(const CWorkPause&) = delete;
    CWorkPause& operator=(const CWorkPause&) = delete;

private:
    int64_t myStartWall;
    /// The processor clock when it began, when a window had its mark; none otherwise (< 0).
    int64_t myStartCpu = -1;
};

/// Asks every window open now or later to stop (the program is ending). Safe from any thread,
/// a signal's included.
void RequestWorkStop();
/// RequestWorkStop was called.
bool IsWorkStopRequested();
} // namespace tulk
