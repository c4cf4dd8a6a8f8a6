/*
 * Runs a prepared level for a set span of game time in fixed 17 ms frames without waiting, then
 * records where each body ended. With no recording, a CRunClock installs a playback game clock
 * that the loop advances. With a recording, a CPlaybackMouse replays input timed by a CFrameTicks
 * that reads the loop's tick counter. Each frame is timed and its contacts and completion noted.
 * ReadWorld fills in bodies and stars afterwards, and FormatRunReport turns the report into text.
 */
#include "skribo_full/play/headlessrun.h"

#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/kernel/cclocksource.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
// Both the tick counter and the run clock move by this each frame, so a 1000 ms run takes 59
// frames (elapsed 0, 17, ..., 986).
constexpr uint32_t FrameMs = 17;

/// The tick source a replay measures its progress by: the run's own frames.
class CFrameTicks : public tulk::CClockSource
{
public:
    explicit CFrameTicks(const uint32_t& ticks) : myTicks(ticks) {}
    uint32_t GetTime() const override { return myTicks; }

private:
    // A reference, so the counter must outlive this object; RunLevelHeadless's ticks does, since
    // replay is declared after it and destroyed first.
    const uint32_t& myTicks;
};

/// Installs a game clock that shows what the run sets; the tick source comes back afterwards,
/// never running backwards.
class CRunClock
{
public:
    // Starting from the current game time keeps game time from jumping back when the source is
    // swapped.
    CRunClock() : myClock(new tulk::CPlaybackClock), myHolder(myClock)
    {
        myClock->SetTime(tulk::GetGameTime());
        tulk::SetGameClockSource(myHolder);
    }
    ~CRunClock() { tulk::RestoreGameClockSource(myClock); }
    void Advance(uint32_t milliseconds) { myClock->SetTime(myClock->GetTime() + milliseconds); }

private:
    tulk::CPlaybackClock* myClock;
    tulk::CSharedPtr<tulk::CClockSource> myHolder;
};

// A body with no bridge gets an empty tag, which FormatRunReport prints as "-".
void ReadWorld(CPhysicsTask& task, CHeadlessRunReport& report)
{
    report.bodies.clear();
    for (const b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
    {
        if (body == task.GetGroundBody())
            continue;
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        const tulk::CVector2 centre = GetBodyPosition(body);
        report.bodies.push_back(
            {bridge ? bridge->GetTag() : std::string(), centre.x, centre.y, body->GetAngle()});
    }
    // Box2D puts each new body at the head of its list, so reversing gives creation order.
    std::reverse(report.bodies.begin(), report.bodies.end());
    report.starCount = static_cast<int>(task.GetCollectables().size());
    report.starsTaken =
        static_cast<int>(std::count_if(task.GetCollectables().begin(), task.GetCollectables().end(),
                                       [](const CCollectable& star) { return star.IsTaken(); }));
}
} // namespace

CHeadlessRunReport RunLevelHeadless(skribo::CSkriboGameplay& gameplay, uint32_t milliseconds,
                                    const std::string& recording)
{
    CHeadlessRunReport report;
    CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
    uint32_t ticks = 0;
    // An empty recording gets the run clock, any other gets the replay, so exactly one of the two
    // is set in the loop.
    std::unique_ptr<CRunClock> clock;
    std::unique_ptr<tulk::CPlaybackMouse> replay;
    if (recording.empty())
        clock = std::make_unique<CRunClock>();
    else
        replay = std::make_unique<tulk::CPlaybackMouse>(recording, std::make_unique<CFrameTicks>(ticks));
    skribo::CGameplayMouseListener pointer(gameplay);
    gameplay.RestartFrameClock();

    double totalUs = 0.0;
    for (uint32_t elapsed = 0; elapsed < milliseconds; elapsed += FrameMs)
    {
        // The counter moves before Update, so the replay sees this frame's end time, 17 on the
        // first frame.
        ticks += FrameMs;
        if (replay)
            replay->Update();
        else
            clock->Advance(FrameMs);
        // Only UpdateFrame is timed, on the steady clock, and the replay or clock step is left
        // out.
        const auto start = std::chrono::steady_clock::now();
        gameplay.UpdateFrame();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        totalUs += us;
        report.maxFrameUs = std::max(report.maxFrameUs, us);
        ++report.frames;
        report.contacts = task.GetWorld()->GetContactCount();
        report.maxContacts = std::max(report.maxContacts, report.contacts);
        // Only the first completion is kept, stamped with the end of that frame; completing while
        // elapsed is 34 gives 51 ms.
        if (!report.completed && task.IsLevelComplete())
        {
            report.completed = true;
            report.completedAtMs = elapsed + FrameMs;
        }
        // The statistics are taken first, so the frame on which work stopped is still counted.
        if (gameplay.CheckWorkStopped())
        {
            report.endedFor = task.GetWorkLedger().DescribeCause();
            break;
        }
    }
    // With milliseconds 0 no frame runs, and the mean stays 0 instead of dividing by zero.
    report.meanFrameUs = report.frames > 0 ? totalUs / report.frames : 0.0;
    ReadWorld(task, report);
    return report;
}

std::string FormatRunReport(const CHeadlessRunReport& report)
{
    std::string text;
    char line[256];
    for (const CBodyPlace& body : report.bodies)
    {
        std::snprintf(line, sizeof(line), "body %s %.3f %.3f %.3f\n",
                      body.tag.empty() ? "-" : body.tag.c_str(), body.x, body.y, body.angle);
        text += line;
    }
    std::snprintf(line, sizeof(line), "stars %d/%d\n", report.starsTaken, report.starCount);
    text += line;
    if (report.completed)
        std::snprintf(line, sizeof(line), "completed yes at %u ms\n", report.completedAtMs);
    else
        std::snprintf(line, sizeof(line), "completed no\n");
    text += line;
    std::snprintf(line, sizeof(line),
                  "frame cost: mean %.1f us, max %.1f us, contacts %d (max %d), frames %d\n",
                  report.meanFrameUs, report.maxFrameUs, report.contacts, report.maxContacts, report.frames);
    text += line;
    if (!report.endedFor.empty())
        text += "ended: its work asks for " + report.endedFor + "\n";
    return text;
}
