/*
 * Replays a loaded recording through the input dispatcher while a playback clock stands in for the
 * game clock. The constructor loads the events into a deque, notes the tick source and the game
 * time, and installs the shared playback clock. Each Update fires the events whose offset from the
 * recording start has been reached, then advances the clock by the tick time elapsed, capped at
 * the next event. The destructor hands the clock state back to the tick source only while the
 * playback clock is still the installed one.
 */
#include "tulk/input/cplaybackmouse.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"
#include "tulk/util/stringutils.h"

#include <algorithm>
#include <fstream>

namespace tulk
{
void CPlaybackMouse::CPlayback::DoTheMagic() const
{
    CInputDispatcher& dispatcher = GetInputDispatcher();
    switch (action)
    {
    case RecordedAction::Move:
        // Relative motion is passed as zero because a recording stores only absolute positions.
        dispatcher.MouseMove(x, y, 0, 0);
        break;
    case RecordedAction::Release:
        dispatcher.MouseButtonUp(static_cast<int>(mask));
        break;
    case RecordedAction::Press:
        dispatcher.MouseButtonDown(static_cast<int>(mask));
        break;
    }
}

CPlaybackMouse::CPlaybackMouse(const std::string& fileName, std::unique_ptr<CClockSource> tickSource)
    : myClock(new CPlaybackClock), myClockHolder(myClock), myTickSource(std::move(tickSource))
{
    Load(fileName);
    // Both starts are read before the playback clock is installed, so myGameStart is the real game
    // time and the clock resumes from it without a jump.
    myTickStart = myTickSource->GetTime();
    myGameStart = GetGameTime();
    myClock->SetTime(myGameStart);
    SetGameClockSource(myClockHolder);
}

CPlaybackMouse::~CPlaybackMouse()
{
    RestoreGameClockSource(myClock);
}

void CPlaybackMouse::Load(const std::string& fileName)
{
    std::ifstream file(ResolveProgramPath(fileName), std::ios::binary);
    std::string line;
    // An empty name is refused even if the resolved path would open.
    if (fileName.empty() || !file || !std::getline(file, line))
    {
        LogLine(LogWarning, "[WARNING] PlaybackInput: cannot read the recording '" + fileName + "'");
        return;
    }
    const bool hasStart = ParseRecordingStart(line, myRecordingStart);
    // Seeding with the start time repeats the random sequence that the recorder seeded from the
    // same number.
    if (hasStart)
        SeedRandom(myRecordingStart);
    // A missing start line counts as one flawed line; that line is not parsed again as an event,
    // so whatever it held is lost.
    int flawedLines = hasStart ? 0 : 1;
    while (std::getline(file, line))
    {
        if (Trim(line).empty())
            continue;
        CRecordedEvent event;
        const RecordedLineKind kind = ParseRecordedEvent(line, event);
        if (kind != RecordedLineKind::Event)
            ++flawedLines;
        // Incomplete events are kept with their missing values as 0; only lines with no readable
        // time or action are dropped.
        if (kind != RecordedLineKind::NotAnEvent)
            myEvents.emplace_back(event);
    }
    // Without a start line the replay counts from the first event.
    if (!hasStart && !myEvents.empty())
        myRecordingStart = myEvents.front().time;
    if (flawedLines > 0)
        LogLine(LogWarning, "[WARNING] PlaybackInput: " + std::to_string(flawedLines) + " line(s) of '" +
                                fileName + "' are not whole events: skipped, or missing values read as 0");
}

uint32_t CPlaybackMouse::GetOffset(const CPlayback& event) const
{
    // The subtraction is unsigned and then read as signed, so an event stamped 900 against a start
    // of 1000 gives -100, which is clamped to 0.
    const int32_t offset = static_cast<int32_t>(event.time - myRecordingStart);
    return offset < 0 ? 0 : static_cast<uint32_t>(offset);
}

void CPlaybackMouse::Update()
{
    // Several due events can fire in one pass, in file order.
    while (!myEvents.empty() && myElapsed >= GetOffset(myEvents.front()))
    {
        // The event is copied before pop_front, because a reference to the front would not survive
        // the pop.
        const CPlayback event = myEvents.front();
        myEvents.pop_front();
        event.DoTheMagic();
    }
    // Unsigned subtraction keeps the difference correct across a wrap of the tick count.
    uint32_t target = myTickSource->GetTime() - myTickStart;
    if (!myEvents.empty())
        target = std::min(target, GetOffset(myEvents.front()));
    // A recording whose times go backwards must not move the clock back with them.
    myElapsed = std::max(myElapsed, target);
    myClock->SetTime(myGameStart + myElapsed);
}
} // namespace tulk
