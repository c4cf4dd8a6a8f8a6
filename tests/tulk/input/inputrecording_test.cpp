/*
 * Tests that mouse input is recorded to a text file and played back from it, using a temporary
 * folder, a fake game clock that starts at 1000 and a log recorder. A recording's first line is
 * its start time, which also seeds the random generators. Each later line is "time kind
 * arguments": mm for a move, md for a press, mu for a release. The player reads the file when it
 * is built. It takes ownership of a tick source and drives the game clock from it. On each Update
 * it sends the events that are due through the input dispatcher, where a timed journal sees them.
 */
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/input/inputtestsupport.h"
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/input/crecordmouse.h"
#include "tulk/util/random.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
/// A dispatcher mouse listener that notes each call with the game time it came at.
class CTimedMouseJournal : public IMouseListener
{
public:
    // The journal registers itself with the dispatcher as it is built, so it hears every later
    // dispatched event, live or replayed.
    CTimedMouseJournal() { GetInputDispatcher().AddMouseListener(this); }
    void OnMouseMove(int x, int y) override { Note("mm " + std::to_string(x) + " " + std::to_string(y)); }
    void OnMouseMoveRel(int dx, int dy) override
    {
        // Zero relative motion is not noted, so a "rel" entry shows real relative motion; none of
        // the replay expectations holds one.
        if (dx != 0 || dy != 0)
            Note("rel");
    }
    void OnButtonDown(int mask) override { Note("md " + std::to_string(mask)); }
    void OnButtonUp(int mask) override { Note("mu " + std::to_string(mask)); }

    Calls myCalls;

private:
    // Each entry is prefixed with the game time at the moment of the call, so an entry such as
    // "1010 md 1" checks both the event and when it came.
    void Note(const std::string& what) { myCalls.push_back(std::to_string(GetGameTime()) + " " + what); }
};

/// A tick source the test moves; the player owns it, the test keeps a pointer.
CFakeClockSource* MakeTicks(std::unique_ptr<CClockSource>& owner, uint32_t start)
{
    // The raw pointer lets the test set myTime after ownership has moved into the player, and it
    // is valid only while that player lives.
    auto* ticks = new CFakeClockSource;
    ticks->myTime = start;
    owner.reset(ticks);
    return ticks;
}

class InputRecordingTest : public InputServicesTest
{
protected:
    InputRecordingTest() : myFolder(true) {}

    CTemporaryFolder myFolder;
    // This start time of 1000 becomes the first line of every recording made here and the seed
    // that Start uses.
    CFakeGameClock myClock{1000};
    CLogRecorder myLog;
};

TEST_F(InputRecordingTest, RecorderWritesTheStartAndOneLinePerMovePressAndRelease)
{
    std::unique_ptr<CRecordMouse> recorder = CRecordMouse::Start("rec.txt");
    ASSERT_NE(recorder, nullptr);
    // Reseeding with 1000 gives the same next value as the value drawn after Start, so Start
    // seeded with the game time.
    const double afterStart = RandomUnit();
    SeedRandom(1000);
    EXPECT_EQ(RandomUnit(), afterStart) << "the random generators start from the recording's start";

    myClock.Set(1010);
    GetInputDispatcher().MouseMove(5, 6, 0, 0);
    GetInputDispatcher().MouseButtonDown(1);
    myClock.Set(1020);
    // The relative motion (2, -14) is not written: a move line holds only the absolute position.
    GetInputDispatcher().MouseMove(7, -8, 2, -14);
    myClock.Set(1030);
    GetInputDispatcher().MouseButtonUp(1);
    // Once the recorder is destroyed it writes nothing more, so the move on the next line does not
    // show up in the file.
    recorder.reset();
    GetInputDispatcher().MouseMove(9, 9, 0, 0);
    EXPECT_EQ(CTemporaryFolder::Read(myFolder.Path("rec.txt")),
              "1000\n1010 mm 5 6\n1010 md 1\n1020 mm 7 -8\n1030 mu 1\n");
    EXPECT_TRUE(myLog.myLines.empty());
}

TEST_F(InputRecordingTest, RecorderOverwritesOnlyRecordings)
{
    // The first line of this file is not a number, so the file is not taken for a recording and is
    // left as it was.
    const std::string letter = myFolder.Write("letter.txt", "Dear reader,\n1 mm 2 3\n");
    const std::string old = myFolder.Write("old.txt", "5\n6 mm 1 2\n7 md 1\n\n");
    myFolder.Write("empty.txt", "");
    EXPECT_EQ(CRecordMouse::Start("letter.txt"), nullptr);
    EXPECT_EQ(CTemporaryFolder::Read(letter), "Dear reader,\n1 mm 2 3\n");
    ASSERT_EQ(myLog.myLines.size(), 1u);
    EXPECT_EQ(myLog.myLines[0].level, LogError);
    EXPECT_EQ(CRecordMouse::Start(""), nullptr);

    // A file shaped like a recording, blank line included, is overwritten with only the new start
    // line.
    EXPECT_NE(CRecordMouse::Start("old.txt"), nullptr);
    EXPECT_EQ(CTemporaryFolder::Read(old), "1000\n");
    EXPECT_NE(CRecordMouse::Start("empty.txt"), nullptr);
}

TEST(RecordedEventLine, ReadsWhatItCanAndSaysHowWholeTheLineWas)
{
    const struct
    {
        const char* line;
        RecordedLineKind kind;
        std::string reread; // the event written again
    } cases[] = {
        {"500 mm 12 -3", RecordedLineKind::Event, "500 mm 12 -3"},
        {"  500   md 4  extra\r", RecordedLineKind::Event, "500 md 4"},
        {"4294967295 mu 16", RecordedLineKind::Event, "4294967295 mu 16"},
        {"500 mm 7", RecordedLineKind::IncompleteEvent, "500 mm 0 0"},
        {"500 md", RecordedLineKind::IncompleteEvent, "500 md 0"},
        {"500 mu -1", RecordedLineKind::IncompleteEvent, "500 mu 0"},
        {"500 mm x 1", RecordedLineKind::IncompleteEvent, "500 mm 0 0"},
        {"500 mx 1", RecordedLineKind::NotAnEvent, ""},
        {"500", RecordedLineKind::NotAnEvent, ""},
        {"-5 md 1", RecordedLineKind::NotAnEvent, ""},
        {"4294967296 md 1", RecordedLineKind::NotAnEvent, ""},
        {"", RecordedLineKind::NotAnEvent, ""},
    };
    for (const auto& entry : cases)
    {
        CRecordedEvent event;
        EXPECT_EQ(ParseRecordedEvent(entry.line, event), entry.kind) << entry.line;
        // Only NotAnEvent leaves the event unchecked, because nothing usable was read from that
        // line.
        if (entry.kind != RecordedLineKind::NotAnEvent)
        {
            EXPECT_EQ(FormatRecordedEvent(event), entry.reread) << entry.line;
        }
    }
}

TEST_F(InputRecordingTest, PlayerReplaysRelativeToTheRecordingAndNeverPassesTheNextEvent)
{
    // Recorded on a clock far from this run's; the start is above 2^31.
    myFolder.Write("rec.txt", "3000000000\n3000000000 mm 1 2\n3000000000 md 1\n3000000100 mm 3 4\n"
                              "3000000100 mu 1\n3000000400 md 2\n");
    CTimedMouseJournal journal;
    std::unique_ptr<CClockSource> tickOwner;
    CFakeClockSource* ticks = MakeTicks(tickOwner, 700);
    auto player = std::make_unique<CPlaybackMouse>("rec.txt", std::move(tickOwner));
    // Six lines minus the start line give five events.
    EXPECT_EQ(player->GetEventCount(), 5u);
    EXPECT_EQ(GetGameTime(), 1000u) << "the game clock goes on from where it was";

    const struct
    {
        uint32_t tick;
        uint32_t gameTimeAfter;
        Calls replayed;
    } passes[] = {
        {700, 1000, {"1000 mm 1 2", "1000 md 1"}},
        {750, 1050, {}},
        {900, 1100, {}}, // held at the next event's time
        {900, 1200, {"1100 mm 3 4", "1100 mu 1"}},
        {1000, 1300, {}},
        {1400, 1400, {}},
        {1500, 1800, {"1400 md 2"}}, // with nothing left the clock follows the ticks
    };
    // In each pass the events due at the current game time are sent first, and then the clock
    // moves by the ticks passed, held at the next event's time.
    for (const auto& pass : passes)
    {
        journal.myCalls.clear();
        ticks->myTime = pass.tick;
        player->Update();
        EXPECT_EQ(journal.myCalls, pass.replayed) << "tick " << pass.tick;
        EXPECT_EQ(GetGameTime(), pass.gameTimeAfter) << "tick " << pass.tick;
    }
    EXPECT_TRUE(myLog.myLines.empty()) << "replayed moves are not errors";

    player.reset();
    EXPECT_GE(GetGameTime(), 1800u) << "the tick source is back and the clock did not run backwards";
}

TEST_F(InputRecordingTest, PlayerSeedsFromTheFirstLineAndSkipsWhatIsNoEvent)
{
    // The file holds a press with no argument, an unknown kind, a move with one coordinate and a
    // blank line.
    myFolder.Write("rec.txt", "12345\n12345 md\n12345 zz 1\n12345 mm 9\n\n");
    CTimedMouseJournal journal;
    std::unique_ptr<CClockSource> tickOwner;
    MakeTicks(tickOwner, 0);
    CPlaybackMouse player("rec.txt", std::move(tickOwner));
    const double afterLoad = RandomUnit();
    SeedRandom(12345);
    EXPECT_EQ(RandomUnit(), afterLoad);

    player.Update();
    // Incomplete lines are replayed with zero arguments, while the unknown kind and the blank line
    // are dropped.
    EXPECT_EQ(journal.myCalls, (Calls{"1000 md 0", "1000 mm 0 0"}));
    // All the skipped and incomplete lines together give exactly one warning.
    ASSERT_EQ(myLog.myLines.size(), 1u);
    EXPECT_EQ(myLog.myLines[0].level, LogWarning);
}

TEST_F(InputRecordingTest, UnreadableRecordingGivesAnEmptyPlayerThatFollowsTheTicks)
{
    std::unique_ptr<CClockSource> tickOwner;
    CFakeClockSource* ticks = MakeTicks(tickOwner, 50);
    CPlaybackMouse player("missing.txt", std::move(tickOwner));
    EXPECT_EQ(player.GetEventCount(), 0u);
    ASSERT_EQ(myLog.myLines.size(), 1u);
    ticks->myTime = 80;
    player.Update();
    // 1000 + (80 - 50): with no events, the game clock moves by exactly the ticks that have
    // passed.
    EXPECT_EQ(GetGameTime(), 1030u);
}

TEST_F(InputRecordingTest, RecordedInputReplaysAsItCame)
{
    std::unique_ptr<CRecordMouse> recorder = CRecordMouse::Start("rec.txt");
    myClock.Set(1200);
    GetInputDispatcher().MouseMove(10, 20, 0, 0);
    GetInputDispatcher().MouseButtonDown(1);
    myClock.Set(1250);
    GetInputDispatcher().MouseMove(30, 40, 20, 20);
    myClock.Set(1300);
    GetInputDispatcher().MouseButtonUp(1);
    recorder.reset();

    CTimedMouseJournal journal;
    std::unique_ptr<CClockSource> tickOwner;
    CFakeClockSource* ticks = MakeTicks(tickOwner, 0);
    CPlaybackMouse player("rec.txt", std::move(tickOwner));
    // Ticks up to 400 cover the last event, which is 300 after the player was built.
    for (uint32_t tick = 0; tick <= 400; tick += 10)
    {
        ticks->myTime = tick;
        player.Update();
    }
    // Recorded 200 ms after the start and replayed 200 ms after the player was made (at 1300).
    EXPECT_EQ(journal.myCalls, (Calls{"1500 mm 10 20", "1500 md 1", "1550 mm 30 40", "1600 mu 1"}));
}
} // namespace
} // namespace tulk
