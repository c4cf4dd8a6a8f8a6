#include "tulk/console/cconsole.h"

#include "tulk/platform/platformpaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace tulk
{
namespace
{
/// Records each call as text: "Name(kinds and values)" or "Name" without arguments.
class CRecordingCommand : public CConsoleCommand
{
public:
    CRecordingCommand(std::string name, std::vector<std::string>& calls, std::string answer = "")
        : myName(std::move(name)), myCalls(calls), myAnswer(std::move(answer))
    {
    }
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
    EXPECT_EQ(myConsole.RunStatement("q = \"Quit()\""), "\"Quit()\"");
    EXPECT_TRUE(myCalls.empty());
}

TEST_F(ConsoleTest, BoundVariablesShowHowTheFieldTookTheValue)
{
    int field = 3;
    myConsole.AddVariable("gameplay_value",
                          std::make_unique<CScriptVariableRef<int>>("gameplay_value", &field));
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
    const Case cases[] = {
        {"quit // leave now", "", {"Quit"}},
        {"   // only a comment", "", {}},
        {"// Quit()", "", {}},
        {"", "", {}},
        {"a = 1; One()", "1\n1\n", {"One()"}},
        {"Foo(); Bar() // Quit", "\n\n", {"Foo()", "Bar()"}},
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
    myConsole.RegisterCommand("foo", &other);
    myConsole.RunStatement("FOO");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"Other"}));
    myConsole.UnregisterCommand("Foo");
    EXPECT_EQ(myConsole.FindCommand("foo"), nullptr);

    myConsole.AddVariable("v", std::make_unique<CScriptStringVariable>("v"));
    myConsole.FindVariable("V")->FromString("first");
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
    std::ofstream(path) << "x = 1\r\n\n// Quit\nFoo( x )\n";
    EXPECT_EQ(myConsole.RunFile("console_test_script.txt"), "");
    EXPECT_EQ(myConsole.GetVariableText("x"), "1");
    EXPECT_EQ(myCalls, (std::vector<std::string>{"Foo(n:1)"}));
    std::remove(path.c_str());

    myCalls.clear();
    myConsole.RunFile("no_such_script.txt");
    EXPECT_TRUE(myCalls.empty());
    SetProgramFolder(saved);
}
} // namespace
} // namespace tulk
