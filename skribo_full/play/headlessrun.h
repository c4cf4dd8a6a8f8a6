#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skribo
{
class CSkriboGameplay;
}

/// Where a body ended a headless run: its tag, centre of mass (world units) and angle (radians).
struct CBodyPlace
{
    std::string tag;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

/// What a headless run of a level found.
struct CHeadlessRunReport
{
    std::vector<CBodyPlace> bodies;
    int starsTaken = 0;
    int starCount = 0;
    bool completed = false;
    /// Game time from the start of the run at which the level completed, ms.
    uint32_t completedAtMs = 0;
    int frames = 0;
    /// The cost of UpdateFrame, microseconds.
    double meanFrameUs = 0.0;
    double maxFrameUs = 0.0;
    /// Contacts of the world after the last frame, and the most seen after any frame.
    int contacts = 0;
    int maxContacts = 0;
    /// The run ended early as the game ends the level: its work passed the backstop (what it
    /// asked for, "more than 50 MB of memory"); empty when it ran its time.
    std::string endedFor;
};

/// Plays the gameplay core's prepared level headless for `milliseconds` of game time in 17 ms
/// frames on a clock of its own, nothing slept: the game clock is the run's, so the world runs
/// exactly as it would in real time. A level whose work passes the backstop is ended there, as
/// the game ends it. With a recording (the engine's input recording, a relative
/// name taken from the program folder) its pointer events reach the game through the input
/// dispatcher as the running game forwards them. The run's clock goes when it ends.
CHeadlessRunReport RunLevelHeadless(skribo::CSkriboGameplay& gameplay, uint32_t milliseconds,
                                    const std::string& recording = std::string());

/// The report as the levelcheck tool prints it: one line per body ("body <tag> x y angle"),
/// then "stars <taken>/<count>", "completed <yes at N ms|no>",
/// "frame cost: mean <us> us, max <us> us, contacts <n> (max <m>), frames <f>" and, for a run
/// ended early, "ended: its work asks for <what>".
std::string FormatRunReport(const CHeadlessRunReport& report);
