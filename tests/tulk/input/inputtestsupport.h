/*
 * Shared support for input tests: a console command that journals its argument, a logger listener
 * that keeps the lines, and a base fixture. The fixture registers the command with the program
 * console and, when it is destroyed, deletes the input, console, kernel and logger singletons in a
 * fixed order, so each test starts from fresh services.
 */
#pragma once

#include "tulk/console/ccommandregistry.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/ckeyboard.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulk
{
using Calls = std::vector<std::string>;

/// `Note( word )` in the program console appends the word to a journal.
class CNoteCommand : public CConsoleCommand
{
public:
    explicit CNoteCommand(Calls& journal) : myJournal(journal) {}
    std::string Call(CScriptArgumentList& arguments) override
    {
        // The first argument is taken as a string, and a call without arguments notes an empty
        // string, so each call adds exactly one entry.
        myJournal.push_back(arguments.empty() ? std::string() : GetArgumentString(arguments, 0));
        return std::string();
    }
    std::string CallWithoutArguments() override { return std::string(); }

private:
    Calls& myJournal;
};

/// Keeps the log lines.
class CLogRecorder : public ILogListener
{
public:
    CLogRecorder() { GetLogger().AddListener(this); }
    ~CLogRecorder() override
    {
        // The logger may already have been deleted, for instance by the fixture's teardown, so the
        // listener detaches only if it still exists.
        if (CLogger::SingletonExists())
            GetLogger().RemoveListener(this);
    }
    void OnLogLine(const std::string& line, int level) override { myLines.push_back({line, level}); }

    struct CLine
    {
        std::string text;
        int level;
        bool operator==(const CLine& other) const { return text == other.text && level == other.level; }
    };
    std::vector<CLine> myLines;
};

/// Gives the program console a `Note` command and deletes the input services afterwards.
class InputServicesTest : public ::testing::Test
{
protected:
    InputServicesTest() : myNote(myNotes) { GetProgramConsole().RegisterCommand("Note", &myNote); }
    // This body runs after a derived fixture's members are gone, so a CLogRecorder member has
    // already detached; the logger is deleted last of all.
    ~InputServicesTest() override
    {
        CTaskFactory::DeleteSingleton();
        CMouseListenerRegistry::DeleteSingleton();
        CConsoleHolder::DeleteSingleton();
        CKeyboard::DeleteSingleton();
        CCommandRegistry::DeleteSingleton();
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    Calls myNotes;
    CNoteCommand myNote;
};
} // namespace tulk
