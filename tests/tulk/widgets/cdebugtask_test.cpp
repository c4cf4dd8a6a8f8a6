/*
 * Drives the debug task through the task factory the way a script line would, and checks what each
 * statement does to the assert ban, the input recording slot, the console window and the frame
 * counter. The fixture extends DevConsoleTest's setup by clearing the assert ban and starting the
 * task, so each test finds a fresh task by name. CLogJournal catches log lines and CMoveJournal
 * catches dispatched mouse moves; each must be live before the call it observes. The last test
 * stops the task and then keeps using its pointer to show that every getter returns null.
 */
#include "tulk/widgets/cdebugtask.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/input/cdraggablesprite.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/input/crecordmouse.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/widgets/cconsolewindow.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cwindowwidget.h"

#include "tests/tulk/widgets/devconsoletestsupport.h"

namespace tulk::test
{
namespace
{
// Expected text of the single level-3 log line that a BanAsserts statement with unusable arguments
// produces; tests compare the whole line, so its wording must match exactly.
const char* const BanAssertsUsage =
    "BanAsserts - command, need atleast on parameter. 1 = ban assert dialog box, 0 "
    "= allow assert dialog box.";
const char* const RecordInputUsage =
    "RecordInput -command, requires atleast one parameter, the file recording is saved to.";
// Shares its wording with RecordInputUsage apart from the command name; a PlaybackInput without a
// file name logs it at level 3.
const char* const PlaybackInputUsage =
    "PlaybackInput -command, requires atleast one parameter, the file recording is saved to.";

/// Keeps the log lines, without their line ends, with their levels.
class CLogJournal : public ILogListener
{
public:
    // Registering in the constructor keeps only lines logged while the journal lives; tests build
    // a new one per case so each statement's lines stay apart.
    CLogJournal() { GetLogger().AddListener(this); }
    ~CLogJournal() override
    {
        // Removal is skipped once the logger singleton is gone, so destroying the journal after
        // the logger does not go through GetLogger.
        if (CLogger::SingletonExists())
            GetLogger().RemoveListener(this);
    }
    void OnLogLine(const std::string& line, int level) override
    {
        std::string text = line;
        // Strips every trailing newline and carriage return, so "x\r\n" is kept as "x"; a line
        // made only of line ends becomes empty.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Stored as level, space, text, so a usage line at level 3 becomes "3 " followed by the
        // usage text, the form the tests compare against.
        lines.push_back(std::to_string(level) + " " + text);
    }
    std::vector<std::string> lines;
};

/// Notes the moves that reach the dispatcher.
class CMoveJournal : public IMouseListener
{
public:
    // Only absolute moves are kept, as "x y"; relative moves and buttons are ignored, so the
    // journal lists just the positions that reached the dispatcher.
    void OnMouseMove(int x, int y) override { moves.push_back(std::to_string(x) + " " + std::to_string(y)); }
    void OnMouseMoveRel(int, int) override {}
    void OnButtonDown(int) override {}
    void OnButtonUp(int) override {}
    std::vector<std::string> moves;
};

/// The task "debug" started by the factory under the name "Debug" at game time 5000.
class DebugTaskTest : public DevConsoleTest
{
protected:
    void SetUp() override
    {
        DevConsoleTest::SetUp();
        SetAssertsBanned(false);
        // If the factory refuses the task, the assertion ends SetUp, so no test body runs with a
        // null task.
        ASSERT_TRUE(GetTaskFactory().StartTask("debug", "Debug", 10, nullptr));
        // The factory returns a base task pointer; the cast checks that "debug" really builds a
        // CDebugTask.
        task = dynamic_cast<CDebugTask*>(GetTaskFactory().FindTask("Debug"));
        ASSERT_NE(task, nullptr);
    }

    /// The statement addressed to the task, as a script line "Debug::statement" gives it.
    static bool Call(const std::string& statement) { return GetTaskFactory().CallTask("Debug", statement); }
    // Reads what the counter sprite shows now; it stays empty until the first full second has
    // passed.
    std::string FpsText() const { return task->GetFpsText()->GetText(); }

    CDebugTask* task = nullptr;
};

// Each row sets the ban, runs one statement and checks the ban and the log. Numbers are truncated
// toward zero, so 0.5 and -0.9 clear the ban while 2, -1 and the large value set it. A string sets
// the ban and still logs the usage. Without parentheses the ban is kept and the usage logged;
// empty parentheses keep it silently.
TEST_F(DebugTaskTest, BanAssertsTakesANumberTruncatedTowardZero)
{
    const struct
    {
        const char* statement;
        bool before;
        bool after;
        bool usage;
    } cases[] = {
        {"BanAsserts( 0 )", true, false, false},
        {"BanAsserts( 0.5 )", true, false, false},
        {"BanAsserts( -0.9 )", true, false, false},
        {"BanAsserts( 2 )", false, true, false},
        {"BanAsserts( -1 )", false, true, false},
        {"BanAsserts( 99999999999 )", false, true, false},
        {"BanAsserts( \"text\" )", false, true, true},
        {"BanAsserts", false, false, true},
        {"BanAsserts", true, true, true},
        {"BanAsserts()", true, true, false},
        {"BanAsserts()", false, false, false},
    };
    for (const auto& c : cases)
    {
        // Setting the flag before each row keeps rows independent; rows with equal before and
        // after show a statement leaving the flag alone.
        SetAssertsBanned(c.before);
        CLogJournal log;
        // Call returns true even when the task rejects the arguments.
        EXPECT_TRUE(Call(c.statement)) << c.statement;
        EXPECT_EQ(AreAssertsBanned(), c.after) << c.statement;
        EXPECT_EQ(log.lines, c.usage ? std::vector<std::string>({"3 " + std::string(BanAssertsUsage)})
                                     : std::vector<std::string>())
            << c.statement;
    }
}

// A playback is started first. Each rejected command (no parentheses, empty parentheses, or a
// number in place of a file name) logs one usage line and leaves that same recording object in
// place.
TEST_F(DebugTaskTest, RecordingCommandsWithoutAFileNameOnlyLogTheirUsage)
{
    // The same layout the recorder writes, as parsed further down: a start value on its own line,
    // then one timed entry moving the mouse to 5, 6.
    folder->Write("old.txt", "700\n700 mm 5 6\n");
    Call("PlaybackInput( \"old.txt\" )");
    IInputRecording* const playing = task->GetInputRecording();
    ASSERT_NE(playing, nullptr);
    const struct
    {
        const char* statement;
        const char* usage;
    } cases[] = {
        {"RecordInput", RecordInputUsage},       {"RecordInput()", RecordInputUsage},
        {"RecordInput( 5 )", RecordInputUsage},  {"PlaybackInput", PlaybackInputUsage},
        {"PlaybackInput()", PlaybackInputUsage}, {"PlaybackInput( 5 )", PlaybackInputUsage},
    };
    for (const auto& c : cases)
    {
        CLogJournal log;
        EXPECT_TRUE(Call(c.statement)) << c.statement;
        EXPECT_EQ(log.lines, std::vector<std::string>({"3 " + std::string(c.usage)})) << c.statement;
        // Pointer equality shows that no new recording object was created.
        EXPECT_EQ(task->GetInputRecording(), playing) << c.statement;
    }
}

TEST_F(DebugTaskTest, APlaybackIsReplayedByTheTaskAndARecordingReplacesIt)
{
    CMoveJournal moves;
    // Registered before playback so the replayed move is seen; it is removed at the end because
    // the listener is a local.
    GetInputDispatcher().AddMouseListener(&moves);
    folder->Write("old.txt", "700\n700 mm 5 6\n");
    Call("PlaybackInput( \"old.txt\" )");
    ASSERT_NE(dynamic_cast<CPlaybackMouse*>(task->GetInputRecording()), nullptr);
    // One Update replays the entry whose time equals the start value.
    task->Update();
    EXPECT_EQ(moves.moves, std::vector<std::string>({"5 6"}));

    Call("RecordInput( \"new.txt\" )");
    EXPECT_NE(dynamic_cast<CRecordMouse*>(task->GetInputRecording()), nullptr);
    // Reaches the recorder through the dispatcher; the file is read right after with no Update, so
    // the recorder has already written the entry.
    GetInputDispatcher().MouseMove(7, 8, 0, 0);
    // Stamped with the running clock the player gave back, so the times are not fixed.
    std::istringstream recorded(CTemporaryFolder::Read(folder->Path("new.txt")));
    uint64_t start = 0, time = 0;
    std::string move;
    // Start value, then the entry's time, then the rest of the line, which keeps its leading
    // space.
    ASSERT_TRUE(recorded >> start >> time && std::getline(recorded, move));
    EXPECT_GE(time, start);
    EXPECT_EQ(move, " mm 7 8");
    // Only one entry: the move replayed before the recorder existed is not in the file.
    EXPECT_FALSE(std::getline(recorded, move));
    GetInputDispatcher().RemoveMouseListener(&moves);
}

// The first toggle creates the window and puts it on the desktop; later toggles only show or hide
// that same object, and arguments of any number or type are ignored.
TEST_F(DebugTaskTest, ToggleConsoleShowsAndHidesTheWindowWhateverItsArguments)
{
    EXPECT_EQ(task->GetConsoleWindow(), nullptr);
    Call("ToggleConsole");
    ASSERT_NE(task->GetConsoleWindow(), nullptr);
    EXPECT_TRUE(task->GetConsoleWindow()->IsShown());
    EXPECT_EQ(GetDesktopWidget().GetChildren().size(), 1u);
    Call("ToggleConsole( 1, \"x\" )");
    EXPECT_FALSE(task->GetConsoleWindow()->IsShown());
    // Hiding takes the window off the desktop's children as well as clearing its shown state.
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    Call("ToggleConsole()");
    EXPECT_TRUE(task->GetConsoleWindow()->IsShown());
}

TEST_F(DebugTaskTest, AStatementTypedIntoTheConsoleMayHideIt)
{
    Call("ToggleConsole");
    CConsoleWindow* console = task->GetConsoleWindow();
    // The tap gives the keyboard to the console's input, which the assertion checks before
    // anything is typed.
    Tap(20, 120);
    ASSERT_EQ(GetKeyboardWidget(), console->GetInput());
    Type("Debug::ToggleConsole");
    // Return runs the typed line, which hides this same console while it is still handling the
    // key.
    Key(KeyReturn);
    EXPECT_FALSE(console->IsShown());
    EXPECT_EQ(console->GetHistory(), std::vector<std::string>({"Debug::ToggleConsole"}));
    // Up on the hidden console and showing it again leave the history holding only the one line
    // that was run.
    Key(KeyUp);
    Call("ToggleConsole");
    EXPECT_EQ(console->GetHistory(), std::vector<std::string>({"Debug::ToggleConsole"}));
}

// StopTask typed into the console ends the task that owns it while that console is handling the
// key; afterwards no window, desktop child or keyboard widget remains.
TEST_F(DebugTaskTest, AStatementTypedIntoTheConsoleMayEndTheTaskThatOwnsIt)
{
    Call("ToggleConsole");
    Tap(20, 120);
    Type("StopTask( Debug )");
    Key(KeyReturn);
    EXPECT_EQ(task->GetConsoleWindow(), nullptr);
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    EXPECT_EQ(GetKeyboardWidget(), nullptr);
}

// The task's next Update acts on a close request by hiding the console. A window shown again has
// no pending request, so a later Update leaves it shown.
TEST_F(DebugTaskTest, AWindowAskedToCloseIsHiddenOnTheNextPass)
{
    Call("ToggleConsole");
    task->GetConsoleWindow()->GetWindow()->SetCloseRequested(true);
    task->Update();
    EXPECT_FALSE(task->GetConsoleWindow()->IsShown());
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    // This pass runs with the window already hidden and must not act on the old request again.
    task->Update();
    Call("ToggleConsole");
    EXPECT_TRUE(task->GetConsoleWindow()->IsShown());
    task->Update();
    EXPECT_TRUE(task->GetConsoleWindow()->IsShown()) << "a new window is not asked to close";
}

// The text changes once per game-clock second, counted from creation at 5000, and then shows that
// second's frame count. With 25 frames, frame k is at 5000 + k * 1000 / 25 = 5000 + 40k, so frame
// 25 lands exactly on 6000.
TEST_F(DebugTaskTest, TheCounterShowsTheFramesOfEachSecondFromTheTasksCreation)
{
    const struct
    {
        uint32_t frames;
        const char* text;
    } seconds[] = {{30, "Fps: 30"}, {25, "Fps: 25"}, {1, "Fps: 1"}};
    uint32_t start = 5000;
    EXPECT_EQ(FpsText(), "");
    for (const auto& second : seconds)
    {
        for (uint32_t frame = 1; frame <= second.frames; ++frame)
        {
            // Integer division: for 30 frames, frame 1 is at 5033 and frame 30 at 6000, so the
            // last frame of each second falls on its boundary.
            clock->Set(start + frame * 1000 / second.frames);
            task->Update();
            if (frame < second.frames)
            {
                // The finished count must not show before the second's last frame.
                ASSERT_NE(FpsText(), second.text) << "frame " << frame;
            }
        }
        EXPECT_EQ(FpsText(), second.text);
        start += 1000;
    }
}

// The counter is a 75 x 20 sprite at the origin on the screen layer with z -6. Pressing inside it
// and moving drags it by the pointer's offset.
TEST_F(DebugTaskTest, TheCounterStandsAtTheTopLeftAndCanBeDraggedAway)
{
    CTextSprite* text = task->GetFpsText();
    EXPECT_EQ(text->GetRect(), CRect(0, 0, 75, 20));
    EXPECT_EQ(text->GetZ(), -6);
    EXPECT_EQ(text->GetParent(), GetScreenLayer());
    GetMouseListenerRegistry();
    GetInputDispatcher().MouseMove(10, 10, 0, 0);
    GetInputDispatcher().MouseButtonDown(1);
    GetInputDispatcher().MouseMove(110, 60, 0, 0);
    GetInputDispatcher().MouseButtonUp(1);
    // Between press and release the pointer moved by 100, 50, so the corner moves from 0, 0 to
    // 100, 50 and the size is kept.
    EXPECT_EQ(text->GetRect(), CRect(100, 50, 75, 20));
}

// Stopping through the factory releases the window, counter sprite, draggable, recording and
// console, and empties the desktop and the drawn layer. Statements sent afterwards still return
// true but change nothing.
TEST_F(DebugTaskTest, ExitReleasesEverythingAndLaterStatementsDoNothing)
{
    Call("ToggleConsole");
    folder->Write("old.txt", "700\n700 mm 5 6\n");
    Call("PlaybackInput( \"old.txt\" )");
    // Shows the task had drawn something, so the empty layer checked later comes from the stop.
    ASSERT_FALSE(drawn->GetVisibleChildren().empty());
    GetTaskFactory().StopTask("Debug");
    EXPECT_EQ(task->GetConsoleWindow(), nullptr);
    EXPECT_EQ(task->GetFpsText(), nullptr);
    EXPECT_EQ(task->GetDraggable(), nullptr);
    EXPECT_EQ(task->GetInputRecording(), nullptr);
    EXPECT_EQ(task->GetConsole(), nullptr);
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    EXPECT_TRUE(drawn->GetVisibleChildren().empty());

    EXPECT_TRUE(Call("ToggleConsole"));
    EXPECT_TRUE(Call("BanAsserts( 1 )"));
    EXPECT_EQ(task->GetConsoleWindow(), nullptr);
    // The ban cleared in SetUp stays cleared, because the stopped task ignores BanAsserts.
    EXPECT_FALSE(AreAssertsBanned());
}
} // namespace
} // namespace tulk::test
