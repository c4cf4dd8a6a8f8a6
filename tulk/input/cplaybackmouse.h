#pragma once

#include "tulk/input/iinputrecording.h"
#include "tulk/kernel/cclocksource.h"

#include <deque>
#include <memory>
#include <string>

namespace tulk
{
/// The game clock during a replay: it shows the time its owner sets.
class CPlaybackClock : public CClockSource
{
public:
    uint32_t GetTime() const override { return myTime; }
    void SetTime(uint32_t time) { myTime = time; }

private:
    uint32_t myTime = 0;
};

/// Replays a stylus recording through the input dispatcher and drives the game clock from
/// it, so that time-dependent code sees the recorded timing. Recorded times count from the
/// recording's first line and are replayed from the moment the player is made: the clock
/// goes on from the game time it found and never runs backwards. Live input still arrives
/// during a replay. Deleting the player gives the game clock back to the tick count.
class CPlaybackMouse : public IInputRecording
{
public:
    /// One replayable event.
    class CPlayback : public CRecordedEvent
    {
    public:
        explicit CPlayback(const CRecordedEvent& event) : CRecordedEvent(event) {}
        /// Hands the event to the dispatcher; a move carries no relative motion.
        void DoTheMagic() const;
    };

    /// Reads the recording (a relative name is taken from the program folder; an unreadable
    /// file gives no events, with a warning), seeds the random generators from its first
    /// line and installs the playback clock. The tick source measures the replay's progress.
    explicit CPlaybackMouse(const std::string& fileName,
                            std::unique_ptr<CClockSource> tickSource = std::make_unique<CClockSource>());
    ~CPlaybackMouse() override;
    CPlaybackMouse(const CPlaybackMouse&) = delete;
    CPlaybackMouse& operator=(const CPlaybackMouse&) = delete;

    /// Replays every event that is due, then moves the game clock on, but never past the
    /// next event: events recorded closer together than the passes come one time per pass.
    void Update() override;

    size_t GetEventCount() const { return myEvents.size(); }

private:
    void Load(const std::string& fileName);
    /// The event's time from the recording's start; events stamped before it count as 0.
    uint32_t GetOffset(const CPlayback& event) const;

    std::deque<CPlayback> myEvents;
    /// The time on the recording's first line.
    uint32_t myRecordingStart = 0;
    /// Owned by its shared holders, this one and the game clock's.
    CPlaybackClock* myClock;
    CSharedPtr<CClockSource> myClockHolder;
    std::unique_ptr<CClockSource> myTickSource;
    /// The tick source's and the game clock's time when the player was made.
    uint32_t myTickStart;
    uint32_t myGameStart;
    /// How far the replay has got, in ms from its start.
    uint32_t myElapsed = 0;
};
} // namespace tulk
