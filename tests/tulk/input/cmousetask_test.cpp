/*
 * Tests CMouseTask's cursor commands, which run through the task's console and are passed to the
 * ICursorHandler set on the input dispatcher. A fake handler records each call, so a test compares
 * both the answer text and the handler's calls for each statement. With no handler set, the
 * commands do nothing and answer with an empty string.
 */
#include "tests/tulk/input/inputtestsupport.h"
#include "tulk/input/cmousetask.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
/// Stands in for the event task's cursor handler.
class CFakeCursorHandler : public ICursorHandler
{
public:
    void ShowCursor() override { myCalls.push_back("show"); }
    void HideCursor() override { myCalls.push_back("hide"); }
    void SetCursor(int id) override { myCalls.push_back("set " + std::to_string(id)); }
    void GrabInput(bool grab) override { myCalls.push_back(grab ? "grab" : "release"); }

    Calls myCalls;
};

constexpr const char* NeedsCursor =
    "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... )";
constexpr const char* UnknownCursorType = "[ERROR] Could not recognize your cursor type";
constexpr const char* NeedsNumber = "[ERROR] Input need to be of number";

class MouseTaskTest : public InputServicesTest
{
protected:
    MouseTaskTest() { EXPECT_FALSE(myTask.Init()) << "the task waits paused from the start"; }

    std::string Run(const std::string& statement) { return myTask.GetConsole()->RunStatement(statement); }

    CMouseTask myTask;
    CFakeCursorHandler myHandler;
};

TEST_F(MouseTaskTest, CursorNamesGiveTheirIdsAndAnythingElseZero)
{
    const struct
    {
        const char* name;
        int id;
    } cases[] = {
        {"cursor_none", 0},
        {"cursor_arrow", 1},
        {"cursor_hand", 4},
        {"cursor_resize_diagonal2", 9},
        {"hand", 0},
        {"Cursor_Hand", 0},
        {"", 0},
    };
    // Names must match exactly, so a bare "hand", different capitals and the empty string all give
    // 0.
    for (const auto& entry : cases)
        EXPECT_EQ(CursorNameToId(entry.name), entry.id) << entry.name;
}

TEST_F(MouseTaskTest, CommandsAnswerAndReachTheCursorHandler)
{
    GetInputDispatcher().SetCursorHandler(&myHandler);
    const struct
    {
        const char* statement;
        std::string answer;
        Calls calls;
    } cases[] = {
        {"CursorHide", "", {"hide"}},
        {"CursorShow( 1, 2 )", "", {"show"}},
        {"CursorChangeTo( \"cursor_hand\" )", "", {"set 4"}},
        {"CursorChangeTo( \"hand\" )", "", {"set 0"}},
        {"CursorChangeTo( 4 )", UnknownCursorType, {}},
        {"CursorChangeTo", NeedsCursor, {}},
        {"CursorChangeTo()", NeedsCursor, {}},
        {"CaptureInput( 0.5 )", "", {"release"}},
        {"CaptureInput( 2 )", "", {"grab"}},
        {"CaptureInput( \"yes\" )", NeedsNumber, {}},
        {"CaptureInput", NeedsNumber, {}},
        {"CaptureInput()", NeedsNumber, {}},
    };
    for (const auto& entry : cases)
    {
        myHandler.myCalls.clear();
        EXPECT_EQ(Run(entry.statement), entry.answer) << entry.statement;
        EXPECT_EQ(myHandler.myCalls, entry.calls) << entry.statement;
    }
    // The handler is a fixture member, so it is unset before the test ends.
    GetInputDispatcher().SetCursorHandler(nullptr);
}

TEST_F(MouseTaskTest, WithoutAnEventTaskCommandsDoNothingAndSucceed)
{
    for (const char* statement :
         {"CursorHide", "CursorShow", "CursorChangeTo( \"cursor_arrow\" )", "CaptureInput( 1 )"})
        EXPECT_EQ(Run(statement), "") << statement;
    EXPECT_TRUE(myHandler.myCalls.empty());
}

TEST_F(MouseTaskTest, StatementsToTheTaskLogErrorsAndAStoppedTaskIgnoresThem)
{
    CLogRecorder log;
    GetInputDispatcher().SetCursorHandler(&myHandler);
    // RunStatement on the task returns true even when the statement fails. The error goes to the
    // log at LogError, with a newline added.
    EXPECT_TRUE(myTask.RunStatement("CursorChangeTo( 3 )"));
    ASSERT_EQ(log.myLines.size(), 1u);
    EXPECT_EQ(log.myLines[0].text, std::string(UnknownCursorType) + "\n");
    EXPECT_EQ(log.myLines[0].level, LogError);

    myTask.Exit();
    // After Exit the task still accepts statements but runs none of them.
    EXPECT_TRUE(myTask.RunStatement("CursorHide"));
    EXPECT_TRUE(myHandler.myCalls.empty());
    GetInputDispatcher().SetCursorHandler(nullptr);
}
} // namespace
} // namespace tulk
