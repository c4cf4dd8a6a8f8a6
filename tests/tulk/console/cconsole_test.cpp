/*
 * Tests the console's statement runner with recording commands. Each command appends a text form
 * of its call to a shared vector; tests run statements and compare those calls, the answers,
 * variable texts and log lines. The global operator new and delete are replaced for the whole test
 * program, so a test can turn on counting and measure the bytes allocated while one statement
 * runs. Other tests install statement guards with SetStatementGuard to see every nested statement
 * the runner admits and every text copy it reports. They also check the nesting bound and that a
 * refusal ends the whole outermost line.
 */
#include "tulk/console/cconsole.h"

#include "tests/support/logcapture.h"
#include "tests/support/nestedtext.h"
#include "tulk/console/cstatementguard.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

// The bytes this test program allocates while a test counts them: what running a statement
// copies of its text shows in them.
namespace
{
// Grows only while ourCountingAllocations is true; the test zeroes it before turning counting on,
// so only the measured statement's allocations add up.
size_t ourAllocatedBytes = 0;
bool ourCountingAllocations = false;
} // namespace

// The replacements pair malloc with free by design; the compiler cannot tell.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (ourCountingAllocations)
        ourAllocatedBytes += size;
    // A zero-size request asks malloc for one byte so a non-null pointer comes back; a failed
    // malloc throws bad_alloc rather than returning null.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form ignores the size and frees like the unsized one, matching the malloc in operator
// new.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace tulk
{
namespace
{
/// Records each call as text: "Name(kinds and values)" or "Name" without arguments.
class CRecordingCommand : public CConsoleCommand
{
public:
    // Holds a reference to the caller's call list, which must outlive the command; both call forms
    // return myAnswer.
    CRecordingCommand(std::string name, std::vector<std::string>& calls, std::string answer = "")
        : myName(std::move(name)), myCalls(calls), myAnswer(std::move(answer))
    {
    }
    // Each argument is tagged "n:" if it is of the Number kind and "s:" otherwise. For example,
    // Foo( 12, baz ) records "Foo(n:12,s:baz)".
    std::string Call(CScriptArgumentList& arguments) override
    {
        std::string call = myName + "(";
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            call += i ? "," : "";
            call += IsArgumentOfKind(arguments, i, ScriptValueKind::Number) ? "n:" : "s:";
            call += GetArgumentString(arguments, i);
        }
        myCalls.push_back(call + ")");
        return myAnswer;
    }
    // Records the bare name with no parentheses; the runner uses this form for a name without an
    // argument list, as "quit" shows.
    std::string CallWithoutArguments() override
    {
        myCalls.push_back(myName);
        return myAnswer;
    }

private:
    std::string myName;
    std::vector<std::string>& myCalls;
    std::string myAnswer;
};

class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Foo, Quit and Bar answer nothing; One answers "1" and Word answers "hello", so nested
        // calls can feed both a number and text to an outer call.
        for (const char* name : {"Foo", "Quit", "Bar"})
            Add(name, "");
        Add("One", "1");
        Add("Word", "hello");
    }

    void Add(const std::string& name, const std::string& answer)
    {
        myCommands.push_back(std::make_unique<CRecordingCommand>(name, myCalls, answer));
        myConsole.RegisterCommand(name, myCommands.back().get());
    }

    // Declared before myConsole, so the console, which holds only raw pointers, is destroyed
    // before the commands it points to.
    std::vector<std::unique_ptr<CConsoleCommand>> myCommands;
    std::vector<std::string> myCalls;
    CConsole myConsole;
};

TEST_F(ConsoleTest, StatementsReachCommandsWithTypedArguments)
{
    struct Case
    {
        const char* statement;
        std::vector<std::string> calls;
    };
    // An unclosed "Foo(" runs as a bare call, "1e5" stays text, and the empty piece in "1,,2" is
    // dropped. Nested calls run first, and their answers become arguments, typed as numbers when
    // they read as one.
    const Case cases[] = {
        {"quit", {"Quit"}},
        {"QUIT", {"Quit"}},
        {"Foo()", {"Foo()"}},
        {"Foo(", {"Foo"}},
        {"Foo( 12, -3.5, baz )", {"Foo(n:12,n:-3.5,s:baz)"}},
        {"Foo( \"a, b\" )", {"Foo(s:a, b)"}},
        {"Foo( \"\" )", {"Foo(s:)"}},
        {"Foo( 1e5 )", {"Foo(s:1e5)"}},
        {"Foo(1,,2)", {"Foo(n:1,n:2)"}},
        {"Foo( One() )", {"One()", "Foo(n:1)"}},
        {"Foo( Word )", {"Word", "Foo(s:hello)"}},
        // Commas inside nested calls do not split the outer list; an empty answer is 0.
        {"Foo( Bar(1, 2), 3 )", {"Bar(n:1,n:2)", "Foo(n:0,n:3)"}},
        // A quoted piece is literal: the parenthesised command inside it never runs.
        {"Foo( \"(quit)\" )", {"Foo(s:(quit))"}},
        {"Foo( \"x; Quit()\" )", {"Foo(s:x; Quit())"}},
    };
    for (const Case& c : cases)
    {
        myCalls.clear();
        myConsole.RunStatement(c.statement);
        EXPECT_EQ(myCalls, c.calls) << c.statement;
    }
}

TEST_F(ConsoleTest, AssignmentsRunTheirRightSideOnce)
{
    EXPECT_EQ(myConsole.RunStatement("x = Foo( One() )"), "");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"One()", "Foo(n:1)"}));

    // The answer is the stored text. Variable names ignore case, a chain assigns every name, a
    // known name on the right copies its text, and an unknown word is stored as it is.
    EXPECT_EQ(myConsole.RunStatement("x = 5"), "5");
    EXPECT_EQ(myConsole.GetVariableText("X"), "5");
    EXPECT_EQ(myConsole.RunStatement("a = b = 7"), "7");
    EXPECT_EQ(myConsole.GetVariableText("a"), "7");
    EXPECT_EQ(myConsole.GetVariableText("b"), "7");
    EXPECT_EQ(myConsole.RunStatement("y = x"), "5");
    EXPECT_EQ(myConsole.RunStatement("z = nothing"), "nothing");
    EXPECT_EQ(myConsole.RunStatement("x ="), "");
    EXPECT_EQ(myConsole.GetVariableText("x"), "");

    myCalls.clear();
    EXPECT_EQ(myConsole.RunStatement("=Quit"), "");
    EXPECT_TRUE(myCalls.empty()); // names the variable "Quit", runs nothing
    // A quoted right side is stored with its quotes, and the command named inside never runs.
    EXPECT_EQ(myConsole.RunStatement("q = \"Quit()\""), "\"Quit()\"");
    EXPECT_TRUE(myCalls.empty());
}

TEST_F(ConsoleTest, BoundVariablesShowHowTheFieldTookTheValue)
{
    int field = 3;
    myConsole.AddVariable("gameplay_value",
                          std::make_unique<CScriptVariableRef<int>>("gameplay_value", &field));
    // The answer shows the field after conversion, not the text assigned: "12abc" gives 12, and
    // "word" has no leading number, so 12 stays.
    EXPECT_EQ(myConsole.RunStatement("GAMEPLAY_VALUE = 12abc"), "12");
    EXPECT_EQ(field, 12);
    EXPECT_EQ(myConsole.RunStatement("gameplay_value = word"), "12");
    EXPECT_EQ(myConsole.RunStatement("gameplay_value"), "12");
}

TEST_F(ConsoleTest, CompoundLinesAndComments)
{
    struct Case
    {
        const char* line;
        std::string result;
        std::vector<std::string> calls;
    };
    // Pieces split at ';' outside quotes, and "//" outside quotes ends the line. With two or more
    // pieces each result is followed by "\n", so "a = 1; One()" gives "1\n1\n"; one piece answers
    // without a newline.
    const Case cases[] = {
        {"quit // leave now", "", {"Quit"}},
        {"   // only a comment", "", {}},
        {"// Quit()", "", {}},
        {"", "", {}},
        {"a = 1; One()", "1\n1\n", {"One()"}},
        {"Foo(); Bar() // Quit", "\n\n", {"Foo()", "Bar()"}},
        {"Foo() // a; Quit()", "", {"Foo()"}},
        {"Foo( \";\" ); Bar( \"//\" ) // Quit; Quit", "\n\n", {"Foo(s:;)", "Bar(s://)"}},
        {"Foo( \"a//b\" )", "", {"Foo(s:a//b)"}},
        // A task console runs namespace calls itself; the first piece names the space.
        {"Game::Foo( 1 )::Bar", "", {"Foo(n:1)"}},
    };
    for (const Case& c : cases)
    {
        myCalls.clear();
        EXPECT_EQ(myConsole.RunStatement(c.line), c.result) << c.line;
        EXPECT_EQ(myCalls, c.calls) << c.line;
    }
}

TEST_F(ConsoleTest, CommandsAndVariablesByName)
{
    CRecordingCommand other("Other", myCalls);
    // Names ignore case by default, so "foo" replaces "Foo" and unregistering "Foo" removes it.
    myConsole.RegisterCommand("foo", &other);
    myConsole.RunStatement("FOO");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"Other"}));
    myConsole.UnregisterCommand("Foo");
    EXPECT_EQ(myConsole.FindCommand("foo"), nullptr);

    myConsole.AddVariable("v", std::make_unique<CScriptStringVariable>("v"));
    myConsole.FindVariable("V")->FromString("first");
    // Adding "V" replaces the variable stored as "v", so the text set before is gone.
    myConsole.AddVariable("V", std::make_unique<CScriptStringVariable>("V"));
    EXPECT_EQ(myConsole.GetVariableText("v"), "");
    myConsole.RemoveVariable("v");
    EXPECT_EQ(myConsole.FindVariable("v"), nullptr);

    myConsole.SetCaseSensitive(true);
    EXPECT_EQ(myConsole.FindCommand("quit"), nullptr); // stored upper-cased before
}

TEST_F(ConsoleTest, RunFileTakesRelativeNamesFromTheProgramFolder)
{
    const std::string saved = GetProgramFolder();
    SetProgramFolder(GetSystemTempPath());
    const std::string path = GetSystemTempPath() + "console_test_script.txt";
    // The file has a CRLF line, an empty line and a comment line; only the assignment and Foo( x )
    // run.
    std::ofstream(path) << "x = 1\r\n\n// Quit\nFoo( x )\n";
    EXPECT_EQ(myConsole.RunFile("console_test_script.txt"), "");
    EXPECT_EQ(myConsole.GetVariableText("x"), "1");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"Foo(n:1)"}));
    std::remove(path.c_str());

    myCalls.clear();
    // A missing file runs nothing; its answer is not checked here.
    myConsole.RunFile("no_such_script.txt");
    EXPECT_TRUE(myCalls.empty());
    SetProgramFolder(saved);
}

TEST_F(ConsoleTest, StatementsNestedPastTheBoundAreRefusedWholeWithOneWarning)
{
    // Depth counts the statement itself, each argument, right side and piece inside it: Foo
    // nested n deep round a literal holds n + 1 statements, one inside the other.
    const std::string deepest = Nest("Foo( ", "1", " )", MaxStatementDepth - 1);
    // MaxStatementDepth - 1 levels of Foo around a literal make MaxStatementDepth statements, the
    // most allowed, so every Foo runs.
    myConsole.RunStatement(deepest);
    EXPECT_EQ(myCalls.size(), size_t(MaxStatementDepth - 1));
    EXPECT_FALSE(WasStatementRefused());

    struct Case
    {
        const char* name;
        std::string statement;
    };
    // Each case passes the bound through a different path: deep calls, chained right sides,
    // assignments inside arguments, or one deep argument beside shallow ones.
    const Case cases[] = {
        {"one too deep", Nest("Foo( ", "1", " )", MaxStatementDepth)},
        {"calls 140000 deep", Nest("Foo( ", "1", " )", 140000)},
        {"right sides", Nest("a = ", "1", "", 50000)},
        {"right sides inside arguments", Nest("Foo( x = ", "One()", " )", 20000)},
        {"a refused argument among others", "Bar( Foo( 2 ), " + Nest("Foo( ", "1", " )", 40) + ", Quit() )"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        myCalls.clear();
        test::CLogCapture log;
        const std::string answer = myConsole.RunStatement(c.statement);
        EXPECT_TRUE(answer == "Error - statements nested more than 32 deep.") << answer.substr(0, 100);
        EXPECT_TRUE(WasStatementRefused());
        // The statements around the refused one run no command; the ones after it none at all.
        EXPECT_TRUE(myCalls.empty() || myCalls == std::vector<std::string>{"Foo(n:2)"}) << myCalls.size();
        ASSERT_EQ(log.myLines.size(), 1u);
        EXPECT_EQ(log.myLines[0].rfind("[WARNING] script: statements nested more than 32 deep; refused: ", 0),
                  0u);
        EXPECT_LE(log.myLines[0].size(), 400u) << "the statement is clipped in the line";
    }
    EXPECT_EQ(myConsole.GetVariableText("a"), "") << "no assignment of the chain ran";
    // The next statement starts afresh.
    myCalls.clear();
    EXPECT_EQ(myConsole.RunStatement("One()"), "1");
    EXPECT_FALSE(WasStatementRefused());
    // The depth counter and refused flag reset, so a refusal leaves nothing behind for the next
    // statement.
    EXPECT_EQ(GetStatementDepth(), 0);
}

TEST_F(ConsoleTest, DeepNestingCostsWorkAndMemoryInProportionToTheText)
{
    // Each statement is a range of the outermost one's copy: running one nested 100000 deep
    // copies its text about once and scans it a few times for each level up to the bound.
    for (const char* open : {"Foo( ", "Foo( Bar( 1, 2 ), "})
    {
        SCOPED_TRACE(open);
        // "Foo( " nesting 100000 deep is about 700000 characters, so the allocation bound is about
        // 1.4 million bytes plus 64 KiB.
        const std::string statement = Nest(open, "1", " )", 100000);
        const size_t scannedBefore = GetOutsideQuotesScanCount();
        ourAllocatedBytes = 0;
        // Counting runs only around RunStatement, so the test framework's own allocations are not
        // measured.
        ourCountingAllocations = true;
        myConsole.RunStatement(statement);
        ourCountingAllocations = false;
        EXPECT_LE(ourAllocatedBytes, 2 * statement.size() + 64 * 1024);
        EXPECT_LE(GetOutsideQuotesScanCount() - scannedBefore,
                  4 * (MaxStatementDepth + 1) * statement.size());
    }
}

/// Counts what it is asked about and refuses from a given statement on.
class CCountingGuard : public CStatementGuard
{
public:
    // Records each statement it is asked about and refuses once the count reaches refuseFrom: with
    // refuseFrom 4, the fourth statement offered is refused.
    bool Admit(std::string_view statement, std::string& answer) override
    {
        admitted.push_back(std::string(statement));
        if (admitted.size() < refuseFrom)
            return true;
        answer = "Error - refused by the guard.";
        return false;
    }
    std::vector<std::string> admitted;
    size_t refuseFrom = 1000;
};

TEST_F(ConsoleTest, TheGuardHearsOfEveryStatementAndItsRefusalEndsTheOutermost)
{
    CCountingGuard guard;
    SetStatementGuard(&guard);
    myConsole.RunStatement("Foo( One(), \"quoted()\", Bar( Word ) ); x = One()");
    // Order: the whole line, the first piece, each argument with its spaces and the call nested
    // inside it, then the second piece and its right side. The quoted "quoted()" is never offered.
    EXPECT_EQ(guard.admitted, (std::vector<std::string>{"Foo( One(), \"quoted()\", Bar( Word ) ); x = One()",
                                                        "Foo( One(), \"quoted()\", Bar( Word ) )", " One()",
                                                        " Bar( Word ) ", " Word ", " x = One()", "One()"}));

    myCalls.clear();
    guard.admitted.clear();
    // Admitted are the line, the first piece and " One()", which runs; " Bar( Word ) " is the
    // fourth and is refused. The line then ends with the guard's answer, and neither Quit runs.
    guard.refuseFrom = 4;
    EXPECT_EQ(myConsole.RunStatement("Foo( One(), Bar( Word ), Quit() ); Quit()"),
              "Error - refused by the guard.");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"One()"}));
    EXPECT_TRUE(WasStatementRefused());
    SetStatementGuard(nullptr);
}
/// Hears of the text statements make beyond their own and refuses from a size on.
class CCopyGuard : public CStatementGuard
{
public:
    // Records each copy's byte count and refuses once a copy reaches refuseFrom bytes.
    bool AdmitCopy(std::string_view, size_t bytes, std::string& answer) override
    {
        copies.push_back(bytes);
        if (bytes < refuseFrom)
            return true;
        answer = "Error - too much text.";
        return false;
    }
    std::vector<size_t> copies;
    size_t refuseFrom = 1000;
};

TEST_F(ConsoleTest, TheGuardHearsOfTheTextStatementsAnswerAndCopy)
{
    CCopyGuard guard;
    SetStatementGuard(&guard);
    myConsole.RunStatement("v = \"abcd\"");
    // The stored text keeps its quotes, so both the value and the answer are 6 bytes.
    EXPECT_EQ(guard.copies, (std::vector<size_t>{6, 6})) << "the text stored and the answer";
    guard.copies.clear();
    myConsole.RunStatement("v; Foo( v )");
    // The piece's answer; the argument's answer, its value and Foo's answer; the line's join.
    EXPECT_EQ(guard.copies, (std::vector<size_t>{6, 6, 4, 0, 8}));

    // Foo()'s empty answer is admitted, while v's 6-byte answer reaches the limit and is refused.
    guard.refuseFrom = 6;
    myCalls.clear();
    EXPECT_EQ(myConsole.RunStatement("Foo(); v; Quit()"), "Error - too much text.");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"Foo()"})) << "the pieces behind the refused one never run";
    EXPECT_TRUE(WasStatementRefused());
    SetStatementGuard(nullptr);
}
} // namespace
} // namespace tulk
