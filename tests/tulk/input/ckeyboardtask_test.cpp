/*
 * Tests the keyboard task's console commands Bind, BindOnDown and BindOnUp. Each turns a key name,
 * a space-separated combination of names, or a key code into a binding that runs a statement. The
 * fixture starts a CKeyboardTask and runs statements through its console. It presses or releases a
 * key by queueing it with the dispatcher and then updating the task, and the Note statement
 * records into myNotes.
 */
#include "tests/tulk/input/inputtestsupport.h"
#include "tulk/input/ckeyboardtask.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
// The exact answer for a missing argument, a non-string statement, or an empty or blank key.
constexpr const char* BindUsage =
    "[ERROR] You cannot bind unless you give us something to bind to something\n";
constexpr int Escape = 27;
constexpr int LeftCtrl = 306;
constexpr int LetterX = 120;

class KeyboardTaskTest : public InputServicesTest
{
protected:
    KeyboardTaskTest() { myTask.Init(); }

    std::string Run(const std::string& statement) { return myTask.GetConsole()->RunStatement(statement); }

    void Press(int key)
    {
        GetInputDispatcher().KeyDown(key, 0);
        myTask.Update();
    }
    void Release(int key)
    {
        GetInputDispatcher().KeyUp(key, 0);
        myTask.Update();
    }

    static std::vector<CKeyBinding*> BindingsOf(int key)
    {
        return GetKeyboard().GetKeyboardState()->GetBindings(key);
    }

    CKeyboardTask myTask;
};

TEST_F(KeyboardTaskTest, BindRunsOnDownAndBindOnUpOnUp)
{
    EXPECT_EQ(Run("Bind( \"escape\", \"Note( down )\" )"), "");
    EXPECT_EQ(Run("BindOnDown( 27, \"Note( alsoDown )\" )"), "");
    EXPECT_EQ(Run("BindOnUp( \"escape\", \"Note( up )\" )"), "");
    ASSERT_EQ(BindingsOf(Escape).size(), 3u);
    // Bind without a priority uses 10.
    EXPECT_EQ(BindingsOf(Escape)[0]->GetPriority(), 10);

    Press(Escape);
    EXPECT_EQ(myNotes, (Calls{"alsoDown", "down"})) << "newest first; the up binding ignores downs";
    myNotes.clear();
    Release(Escape);
    EXPECT_EQ(myNotes, Calls{"up"});
}

TEST_F(KeyboardTaskTest, CombinationRunsOnceWhenCompleteAndHoldsBackLaterBindings)
{
    Run("Bind( \"left_ctrl x\", \"Note( combo )\" )");
    // The third argument, 20, puts the plain x binding after the combination, which has the
    // default priority of 10.
    Run("Bind( \"x\", \"Note( x )\", 20 )");
    Run("BindOnUp( \"x  left_ctrl\", \"Note( comboUp )\" )");

    Press(LetterX);
    // With only x held the combination is incomplete, so the x binding runs alone.
    EXPECT_EQ(myNotes, Calls{"x"});
    myNotes.clear();
    Press(LeftCtrl);
    EXPECT_EQ(myNotes, Calls{"combo"});
    myNotes.clear();
    Press(LetterX);
    EXPECT_EQ(myNotes, Calls{"combo"}) << "the combination consumes x while both are held";
    myNotes.clear();

    // The up-combination is judged while the released key still counts as held.
    Release(LeftCtrl);
    EXPECT_EQ(myNotes, Calls{"comboUp"});
    myNotes.clear();
    Release(LetterX);
    // Nothing fires on the release of x, because ctrl is already up and the combination is
    // incomplete. The double space between the names in that binding was accepted.
    EXPECT_TRUE(myNotes.empty());
}

TEST_F(KeyboardTaskTest, BadArgumentsAnswerAnErrorAndBindNothing)
{
    const struct
    {
        const char* statement;
        std::string answer;
    } cases[] = {
        {"Bind", BindUsage},
        {"BindOnUp", BindUsage},
        {"Bind( \"escape\" )", BindUsage},
        {"Bind( \"escape\", 5 )", BindUsage},
        {"Bind( \"\", \"Note( a )\" )", BindUsage},
        {"Bind( \"   \", \"Note( a )\" )", BindUsage},
        {"Bind( \"Escape\", \"Note( a )\" )", "[ERROR] There is no key named \"Escape\"\n"},
        {"Bind( \"left_ctrl y zz\", \"Note( a )\" )", "[ERROR] There is no key named \"zz\"\n"},
        {"Bind( 0, \"Note( a )\" )", "[ERROR] There is no key with the code 0\n"},
        {"Bind( 323, \"Note( a )\" )", "[ERROR] There is no key with the code 323\n"},
    };
    // Key names are case-sensitive, and the codes 0 and 323 are refused.
    for (const auto& entry : cases)
        EXPECT_EQ(Run(entry.statement), entry.answer) << entry.statement;
    EXPECT_TRUE(BindingsOf(0).empty());
    EXPECT_TRUE(BindingsOf(121).empty()) << "a combination with an unknown name binds none of its keys";
    EXPECT_TRUE(BindingsOf(Escape).empty());
}

TEST_F(KeyboardTaskTest, SharedHandlerOfEqualPriorityComesBeforeTheBinding)
{
    class CGuard : public CKeyBinding
    {
    public:
        // Priority 5 matches the bound statement's third argument. The guard's Execute returns
        // true, yet the bound statement still runs after it.
        explicit CGuard(Calls& notes) : myNotes(notes) { SetPriority(5); }
        bool Execute(int) override
        {
            myNotes.push_back("guard");
            return true;
        }

    private:
        Calls& myNotes;
    } guard(myNotes);
    GetKeyboard().GetKeyboardState()->AddSharedHandler(&guard);
    Run("Bind( \"return\", \"Note( bound )\", 5 )");
    Press(13);
    EXPECT_EQ(myNotes, (Calls{"guard", "bound"}));
    GetKeyboard().GetKeyboardState()->RemoveSharedHandler(&guard);
}

TEST_F(KeyboardTaskTest, StatementsThroughTheTaskNameBindAndLogErrors)
{
    CLogRecorder log;
    // Registers the task so StartTask can start it under the name "Keyboard". Statements prefixed
    // "Keyboard::" then reach its console, and their errors go to the log at LogError.
    RegisterKeyboardTask();
    GetProgramConsole().RunStatement("StartTask( \"keyboard\", \"Keyboard\" )");
    GetProgramConsole().RunStatement("Keyboard::Bind( \"escape\", \"Note( escape )\" )");
    GetProgramConsole().RunStatement("Keyboard::Bind( \"esc\", \"Note( never )\" )");
    EXPECT_EQ(log.myLines.back().text, "[ERROR] There is no key named \"esc\"\n");
    EXPECT_EQ(log.myLines.back().level, LogError);

    GetInputDispatcher().KeyDown(Escape, Escape);
    // One kernel pass lets the started task process the queued Escape.
    GetKernel().RunPass();
    EXPECT_EQ(myNotes, Calls{"escape"});
}
} // namespace
} // namespace tulk
