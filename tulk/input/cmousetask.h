#pragma once

#include "tulk/console/cconsole.h"
#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

namespace tulk
{
/// The cursor id of a cursor name ("cursor_arrow" 1 ... "cursor_resize_diagonal2" 9); 0
/// ("cursor_none") for any other text. Exact match, case included.
int CursorNameToId(const std::string& name);

/// The task type "mouse": answers `CursorHide`, `CursorShow`, `CursorChangeTo` and
/// `CaptureInput` through the dispatcher's cursor handler, and does nothing per pass. Its
/// Init answers false, so the kernel keeps it paused; statements reach it all the same.
class CMouseTask : public CTask
{
public:
    CMouseTask();
    ~CMouseTask() override;

    using CTask::Init;
    bool Init() override;
    void Update() override {}
    void Exit() override;
    /// Runs the statement in the task's console (none before Init and after Exit); an error
    /// answer is logged, since nothing else sees it.
    bool RunStatement(const std::string& statement) override;

    /// Null before Init and after Exit.
    CConsole* GetConsole() const { return myConsole.get(); }

private:
    // The commands come first so that the console, which lists them, goes before them.
    std::unique_ptr<CConsoleCommand> myCursorHide;
    std::unique_ptr<CConsoleCommand> myCursorShow;
    std::unique_ptr<CConsoleCommand> myCursorChangeTo;
    std::unique_ptr<CConsoleCommand> myCaptureInput;
    std::unique_ptr<CConsole> myConsole;
};

/// Registers the task type "mouse".
void RegisterMouseTask();
} // namespace tulk
