/*
 * Exposes cursor control as console commands. Init builds four command objects and a private
 * console that registers them by name; RunStatement sends a statement through that console and
 * logs error answers; Exit tears the console down before the commands. Each command reaches the
 * cursor through WithCursorHandler, which does nothing while the input dispatcher has no cursor
 * handler, so a command then succeeds silently. RegisterMouseTask makes the task available under
 * the name "mouse".
 */
#include "tulk/input/cmousetask.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <functional>
#include <iterator>

namespace tulk
{
namespace
{
// A name's index is its cursor id, the id the event task's cursor handler draws.
constexpr const char* CursorNames[] = {
    "cursor_none",
    "cursor_arrow",
    "cursor_cross",
    "cursor_text",
    "cursor_hand",
    "cursor_busy",
    "cursor_resize_horizontal",
    "cursor_resize_vertical",
    "cursor_resize_diagonal1",
    "cursor_resize_diagonal2",
};

/// Calls the action on the dispatcher's cursor handler while an event task provides one.
void WithCursorHandler(const std::function<void(ICursorHandler&)>& action)
{
    // The handler is looked up on every call rather than kept, so a command run while no event
    // task provides one is dropped without an error answer.
    if (ICursorHandler* handler = GetInputDispatcher().GetCursorHandler())
        action(*handler);
}

/// CursorHide and CursorShow: no arguments (any are ignored).
class CCursorVisibilityCommand : public CConsoleCommand
{
public:
    explicit CCursorVisibilityCommand(bool show) : myShow(show) {}
    std::string CallWithoutArguments() override
    {
        // One class serves both commands: the flag chosen in Init picks show or hide, and the
        // lambda captures this only to read it.
        WithCursorHandler([this](ICursorHandler& handler)
                          { myShow ? handler.ShowCursor() : handler.HideCursor(); });
        return std::string();
    }

private:
    bool myShow;
};

class CCursorChangeToCommand : public CConsoleCommand
{
public:
    std::string Call(CScriptArgumentList& arguments) override
    {
        // With no argument the command answers the missing-parameter error rather than choosing a
        // default cursor.
        if (arguments.empty())
            return CallWithoutArguments();
        if (!IsArgumentOfKind(arguments, 0, ScriptValueKind::String))
            return "[ERROR] Could not recognize your cursor type";
        // An unknown name yields id 0, so a mistyped name sets "cursor_none" instead of failing;
        // for example, "cursor_hand" gives 4.
        const int id = CursorNameToId(GetArgumentString(arguments, 0));
        WithCursorHandler([id](ICursorHandler& handler) { handler.SetCursor(id); });
        return std::string();
    }
    std::string CallWithoutArguments() override
    {
        return "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... "
               ")";
    }
};

class CCaptureInputCommand : public CConsoleCommand
{
public:
    std::string Call(CScriptArgumentList& arguments) override
    {
        if (arguments.empty() || !IsArgumentOfKind(arguments, 0, ScriptValueKind::Number))
            return CallWithoutArguments();
        // The number is truncated toward zero before the test, so 0.5 releases the grab while 1 or
        // -2 grabs it.
        const bool grab = static_cast<int>(GetArgumentNumber(arguments, 0)) != 0;
        WithCursorHandler([grab](ICursorHandler& handler) { handler.GrabInput(grab); });
        return std::string();
    }
    std::string CallWithoutArguments() override { return "[ERROR] Input need to be of number"; }
};
} // namespace

int CursorNameToId(const std::string& name)
{
    // This is a linear search over the ten names, and the index found is the id, so the array
    // order decides every id.
    for (int id = 0; id < static_cast<int>(std::size(CursorNames)); ++id)
    {
        if (name == CursorNames[id])
            return id;
    }
    // Unmatched text, the empty string included, falls back to 0, the same id as "cursor_none".
    return 0;
}

CMouseTask::CMouseTask() = default;
CMouseTask::~CMouseTask() = default;

bool CMouseTask::Init()
{
    myCursorHide = std::make_unique<CCursorVisibilityCommand>(false);
    myCursorShow = std::make_unique<CCursorVisibilityCommand>(true);
    myCursorChangeTo = std::make_unique<CCursorChangeToCommand>();
    myCaptureInput = std::make_unique<CCaptureInputCommand>();
    myConsole = std::make_unique<CConsole>();
    // The console receives plain pointers to the commands, while the unique_ptr members keep
    // ownership.
    myConsole->RegisterCommand("CursorHide", myCursorHide.get());
    myConsole->RegisterCommand("CursorShow", myCursorShow.get());
    myConsole->RegisterCommand("CursorChangeTo", myCursorChangeTo.get());
    myConsole->RegisterCommand("CaptureInput", myCaptureInput.get());
    // Nothing to do per pass: the kernel may keep the task paused from the start.
    return false;
}

void CMouseTask::Exit()
{
    // The console is reset first because it still lists the commands that are reset below.
    myConsole.reset();
    myCursorHide.reset();
    myCursorShow.reset();
    myCursorChangeTo.reset();
    myCaptureInput.reset();
}

bool CMouseTask::RunStatement(const std::string& statement)
{
    // Before Init or after Exit there is no console, so the statement is dropped but still
    // reported as handled.
    if (!myConsole)
        return true;
    const std::string answer = myConsole->RunStatement(statement, false);
    // Only answers marked as errors are logged; every other answer is discarded.
    if (StartsWith("[ERROR]", answer))
        LogLine(LogError, answer);
    return true;
}

void RegisterMouseTask()
{
    RegisterTaskType<CMouseTask>("mouse");
}
} // namespace tulk
