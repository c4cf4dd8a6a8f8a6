#pragma once

#include "tulk/console/cconsole.h"
#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

namespace tulk
{
/// The task type "keyboard": answers `Bind`, `BindOnDown` and `BindOnUp` statements, which
/// attach console lines to keys and key combinations, and has the keyboard state handle its
/// queued keys once per pass.
class CKeyboardTask : public CTask
{
public:
    CKeyboardTask();
    ~CKeyboardTask() override;

    using CTask::Init;
    bool Init() override;
    void Update() override;
    /// Runs the statement in the task's console; an error answer is logged, since nothing
    /// else sees it.
    bool RunStatement(const std::string& statement) override;

    /// Null before Init.
    CConsole* GetConsole() const { return myConsole.get(); }

private:
    // The commands come first so that the console, which lists them, goes before them.
    std::unique_ptr<CConsoleCommand> myBind;
    std::unique_ptr<CConsoleCommand> myBindOnDown;
    std::unique_ptr<CConsoleCommand> myBindOnUp;
    std::unique_ptr<CConsole> myConsole;
};

/// Binds a console line to a key by the arguments of a bind statement: the key (a key name,
/// several names separated by blanks for a combination, or a key code as a number), the
/// line (text) and an optional priority (10 when absent). Answers an empty text when it
/// bound, else the error to answer; nothing is bound then.
std::string ParseBind(const CScriptArgumentList& arguments, bool firesOnDown, bool firesOnUp);

/// Registers the task type "keyboard".
void RegisterKeyboardTask();
} // namespace tulk
