/*
 * Tests the developer console window on the desktop: its layout, the statements entered on its
 * input line and run through the program console, and the history that Up and Down walk through.
 * DevConsoleTest supplies the desktop, typing, key presses and the console log sink whose lines
 * the window shows. Show creates the window and taps the input line so that keys reach it. The
 * history stays with CConsoleWindow when the window is hidden.
 */
#include "tulk/widgets/cconsolewindow.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/widgets/cconsoletextarea.h"
#include "tulk/widgets/cconsolewidget.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cwindowwidget.h"

#include "tests/tulk/widgets/devconsoletestsupport.h"

#include <ostream>

namespace tulk::test
{
namespace
{
class ConsoleWindowTest : public DevConsoleTest
{
protected:
    /// Shows the window and gives its input line the focus.
    void Show()
    {
        console.Create();
        ASSERT_TRUE(console.IsShown());
        // (20, 120) lies inside the input line's rect, 7..319 by 111..131, so the tap gives the
        // input line the keyboard.
        Tap(20, 120);
        ASSERT_EQ(GetKeyboardWidget(), console.GetInput());
    }
    /// Types each line and presses Return, as the developer enters statements.
    void Enter(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
        {
            Type(line);
            Key(KeyReturn);
        }
    }
    std::string InputText() const { return console.GetInput()->GetText(); }

    CConsoleWindow console;
};

TEST_F(ConsoleWindowTest, TheLogFillsTheWindowAboveTheInputLine)
{
    console.Create();
    CWindowWidget* window = console.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetName(), "Dev-tool");
    EXPECT_EQ(window->GetParent(), &GetDesktopWidget());
    EXPECT_EQ(window->GetRect(), CRect(7, 6, 312, 125));
    CConsoleWidget* log = console.GetConsoleWidget();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetParent(), window);
    EXPECT_EQ(log->GetRect(), CRect(7, 6, 312, 105));
    EXPECT_EQ(console.GetInput()->GetParent(), window);
    // The log's 105 and the input's 20 fill the window's height of 125, and the input starts where
    // the log ends, at 6 + 105 = 111.
    EXPECT_EQ(console.GetInput()->GetRect(), CRect(7, 111, 312, 20));

    // The log is drawn from the sink, in the console's font, at the size of the widget.
    CConsoleTextArea* area = log->GetTextArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetSource(), GetConsoleLogSink());
    EXPECT_EQ(area->GetImage()->GetWidth(), 312);
    EXPECT_EQ(area->GetImage()->GetHeight(), 105);
    ASSERT_NE(log->GetFont(), nullptr);
    EXPECT_EQ(GetConsoleLogSink()->GetFont(), log->GetFont());

    console.Create();
    EXPECT_EQ(console.GetWindow(), window) << "a shown console is not made twice";
    console.Hide();
    EXPECT_FALSE(console.IsShown());
    EXPECT_EQ(console.GetWindow(), nullptr);
    EXPECT_EQ(console.GetInput(), nullptr);
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    EXPECT_EQ(GetConsoleLogSink()->GetFont(), nullptr) << "the font went with the widget";
}

TEST_F(ConsoleWindowTest, ReturnRunsTheLineThroughTheProgramConsoleAndKeepsItInTheHistory)
{
    Show();
    Type("x = Not( 0 )");
    EXPECT_EQ(InputText(), "x = Not( 0 )");
    Key(KeyReturn);
    EXPECT_EQ(GetProgramConsole().GetVariableText("x"), "1");
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(console.GetHistory(), std::vector<std::string>({"x = Not( 0 )"}));
    EXPECT_EQ(console.GetHistoryPosition(), 0);
    // The echo reaches the log: the statement, then its answer.
    const std::vector<std::string> texts = SinkTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "x = Not( 0 )");
    EXPECT_EQ(texts.back(), "1");

    // Up brings back the last statement and Return enters it again; the next Return enters the now
    // empty line. Each Return sets the history position back to 0.
    Key(KeyUp);
    Key(KeyReturn);
    Key(KeyReturn);
    EXPECT_EQ(console.GetHistory(), std::vector<std::string>({"x = Not( 0 )", "x = Not( 0 )", ""}))
        << "an entry taken from the history and an empty line join it too";
    EXPECT_EQ(console.GetHistoryPosition(), 0);
}

struct HistoryCase
{
    const char* name;
    std::vector<std::string> entered;
    std::string typed;
    /// 'U' for Up, 'D' for Down.
    std::string keys;
    /// The input's text after each key.
    std::vector<std::string> shown;
    // The history after the walk. A typed line that differs from the newest entry joins the
    // history, as 'x' does, while one equal to the newest does not.
    std::vector<std::string> history;
};

void PrintTo(const HistoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConsoleHistory : public ConsoleWindowTest, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(ConsoleHistory, UpAndDownWalkTheEnteredLines)
{
    const HistoryCase& c = GetParam();
    Show();
    Enter(c.entered);
    Type(c.typed);
    std::vector<std::string> shown;
    // The input's text is read after every key, so shown holds one entry for each letter of keys.
    for (const char key : c.keys)
    {
        Key(key == 'U' ? KeyUp : KeyDown);
        shown.push_back(InputText());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(console.GetHistory(), c.history);
}

// Up on an empty input shows the newest line first: the line being typed is the one below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleHistory,
    ::testing::Values(
        HistoryCase{"NewestFirstAndTheOldestStays",
                    {"a", "b", "c"},
                    "",
                    "UUUU",
                    {"c", "b", "a", "a"},
                    {"a", "b", "c"}},
        HistoryCase{"DownPastTheNewestKeepsItAndUpShowsItAgain",
                    {"a", "b", "c"},
                    "",
                    "UUUDDDDU",
                    {"c", "b", "a", "b", "c", "c", "c", "c"},
                    {"a", "b", "c"}},
        HistoryCase{
            "TheTypedLineIsKept", {"a", "b"}, "x", "UUDDD", {"b", "a", "b", "x", "x"}, {"a", "b", "x"}},
        HistoryCase{
            "TheTypedLineEqualToTheNewestIsNotKeptTwice", {"a", "b"}, "b", "UU", {"b", "a"}, {"a", "b"}},
        HistoryCase{"NothingToWalk", {}, "", "UD", {"", ""}, {}},
        HistoryCase{"EmptyLinesAreEntries", {"a", ""}, "", "UU", {"", "a"}, {"a", ""}}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST_F(ConsoleWindowTest, TheHistoryOutlivesTheWindow)
{
    Show();
    Enter({"a", "b"});
    console.Hide();
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    // With no window these calls change nothing: the history is still a, b when the window comes
    // back, and Up shows b.
    console.OnHistoryUp();
    console.OnHistoryDown();
    console.OnReturn();
    Show();
    EXPECT_EQ(console.GetHistory(), std::vector<std::string>({"a", "b"}));
    Key(KeyUp);
    EXPECT_EQ(InputText(), "b");
}

TEST_F(ConsoleWindowTest, AWindowDeletedWithTheDesktopIsForgotten)
{
    Show();
    // The window goes with the desktop, and the console notices: it reports itself hidden and
    // drops its input, so the calls that follow enter nothing.
    CDesktopWidget::DeleteSingleton();
    EXPECT_FALSE(console.IsShown());
    EXPECT_EQ(console.GetInput(), nullptr);
    console.OnHistoryUp();
    console.OnReturn();
    EXPECT_TRUE(console.GetHistory().empty());
    // The desktop is given a size before the console is shown on it again, and afterwards it holds
    // just the one new window.
    GetDesktopWidget().Resize(800, 480);
    Show();
    EXPECT_EQ(GetDesktopWidget().GetChildren().size(), 1u);
}
} // namespace
} // namespace tulk::test
