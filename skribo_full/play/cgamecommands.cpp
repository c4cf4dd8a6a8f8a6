/*
 * Implements script dispatch for game commands, the program console's timer commands and the count
 * of cursors that scripts pushed. CGameCommand::Call runs its action; too few arguments or the
 * WrongKind answer send the call to the plain action, or to the usage text. Each CGameCommands
 * fills a private console from MakeGameCommands, borrows the program console's Not and registers
 * the shared timer commands. It then joins a stack of live sets. The first set also installs the
 * level-script game handler, which forwards each statement to whichever set is newest. Destruction
 * removes the set from the stack wherever it sits.
 */
#include "skribo_full/play/cgamecommands.h"

#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/igamescriptowner.h"
#include "skribo_full/world/cscriptedevents.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/console/cechoconsole.h"
#include "tulk/console/cstatementguard.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <algorithm>
#include <cmath>
#include <limits>

using tulk::CScriptArgumentList;
using tulk::ScriptValueKind;

namespace
{
/// The command sets alive, newest last: the timer commands and headless level scripts reach
/// the last.
std::vector<CGameCommands*>& CommandStack()
{
    // A function-local static, built on first call, so it exists before the first set's
    // constructor pushes to it.
    static std::vector<CGameCommands*> sets;
    return sets;
}

constexpr const char* NoGameError = "Error: no game is running.";

/// A script time in milliseconds as the queue keeps it: clamped into the unsigned range
/// before the conversion, which would otherwise be undefined for large or odd values.
uint32_t ClampMilliseconds(double milliseconds)
{
    // Written as a negated comparison so that NaN, zero and negatives all give 0.
    if (!(milliseconds > 0.0))
        return 0;
    // For example, 5e9 gives 4294967295.
    if (milliseconds >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    // The fraction is truncated: 1500.7 gives 1500.
    return static_cast<uint32_t>(milliseconds);
}

/// Runs a timed script's text at once, with the rights of the script that asked for it.
void RunNow(const std::string& script)
{
    RunScriptWithRights(script, IsRunningLevelScript());
}

/// SetTimeout, SetTimeAt and ClearTimed of the program console.
class CTimerCommand : public tulk::CConsoleCommand
{
public:
    enum class Kind
    {
        Timeout,
        TimeAt,
        Clear,
    };

    explicit CTimerCommand(Kind kind) : myKind(kind) {}

    std::string Call(CScriptArgumentList& arguments) override
    {
        // Clear ignores any arguments and clears through the plain path.
        if (myKind == Kind::Clear)
            return CallWithoutArguments();
        // A wrong count or wrong kinds send Timeout and TimeAt to the plain path, which for them
        // only answers the usage error.
        if (arguments.size() < 2 || !tulk::IsArgumentOfKind(arguments, 0, ScriptValueKind::String) ||
            !tulk::IsArgumentOfKind(arguments, 1, ScriptValueKind::Number))
            return CallWithoutArguments();
        CScriptedEvents* events = FindEvents();
        if (!events)
            return NoGameError;
        const std::string script = tulk::GetArgumentString(arguments, 0);
        const double time = tulk::GetArgumentNumber(arguments, 1);
        // A time of zero, a negative time or NaN runs the script at once instead of queueing it.
        if (!(time > 0.0))
        {
            RunNow(script);
            return std::string();
        }
        const uint32_t milliseconds = ClampMilliseconds(time);
        // SetTimeout delays from now. SetTimeAt names a level time: at level time 3000, asking for
        // 5000 queues with a delay of 2000, while asking for 2000 queues nothing and still answers
        // success.
        if (myKind == Kind::Timeout)
            events->AddTimedScript(script, milliseconds);
        else if (milliseconds >= events->GetLevelTime())
            events->AddTimedScript(script, milliseconds - events->GetLevelTime());
        return std::string();
    }

    std::string CallWithoutArguments() override
    {
        switch (myKind)
        {
        case Kind::Timeout:
            return "Error: SetTimeout( script, time ) requires atleast two parameter.";
        case Kind::TimeAt:
            return "Error: SetTimeAt( script, time ) requires atleast two parameter.";
        // Falls out of the switch to clear the queue.
        case Kind::Clear:
            break;
        }
        CScriptedEvents* events = FindEvents();
        if (!events)
            return NoGameError;
        events->ClearTimed();
        return std::string();
    }

private:
    static CScriptedEvents* FindEvents()
    {
        // back() is the newest live set.
        return CommandStack().empty() ? nullptr : CommandStack().back()->GetOwner().GetScriptedEvents();
    }

    Kind myKind;
};

/// Made once and kept for the program's life: the program console holds plain pointers.
void RegisterTimerCommands()
{
    // Every CGameCommands calls this, but the objects are built once, so each call registers the
    // same three addresses.
    static CTimerCommand timeout(CTimerCommand::Kind::Timeout);
    static CTimerCommand timeAt(CTimerCommand::Kind::TimeAt);
    static CTimerCommand clear(CTimerCommand::Kind::Clear);
    tulk::CConsole& console = tulk::GetProgramConsole();
    console.RegisterCommand("SetTimeout", &timeout);
    console.RegisterCommand("SetTimeAt", &timeAt);
    console.RegisterCommand("ClearTimed", &clear);
}
} // namespace

const std::string CGameCommand::WrongKind = "\x01wrong kind";

std::string CGameCommand::Call(CScriptArgumentList& arguments)
{
    // With an empty action every call is plain. With a minimum of 2 and one argument given, the
    // call is also plain.
    if (!myAction || arguments.size() < myMinArguments)
        return CallWithoutArguments();
    const std::string result = myAction(myOwner, arguments);
    // WrongKind is matched by whole-string equality and turned into the plain answer.
    return result == WrongKind ? CallWithoutArguments() : result;
}

std::string CGameCommand::CallWithoutArguments()
{
    return myPlainAction ? myPlainAction(myOwner) : myUsage;
}

CGameCommands::CGameCommands(IGameScriptOwner& owner)
    : myOwner(owner), myConsole(std::make_unique<tulk::CEchoConsole>())
{
    for (auto& [name, command] : MakeGameCommands(owner))
    {
        myConsole->RegisterCommand(name, command.get());
        myCommands.push_back(std::move(command));
    }
    // Not stays owned by the program console; it is not added to myCommands.
    if (tulk::CConsoleCommand* notCommand = tulk::GetProgramConsole().FindCommand("Not"))
        myConsole->RegisterCommand("Not", notCommand);
    RegisterTimerCommands();
    // The handler is installed only when the first set is made. It looks up the newest set on
    // every call, so it keeps working as sets come and go, and it answers NoGameError when none is
    // alive.
    if (CommandStack().empty())
    {
        SetLevelScriptGameHandler(
            [](const std::string& statement) {
                return CommandStack().empty() ? std::string(NoGameError)
                                              : CommandStack().back()->RunScript(statement);
            });
    }
    CommandStack().push_back(this);
}

CGameCommands::~CGameCommands()
{
    std::vector<CGameCommands*>& sets = CommandStack();
    // Erase-remove drops this set wherever it sits, so sets need not be destroyed in reverse order
    // of creation.
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

std::string CGameCommands::RunScript(const std::string& statement)
{
    if (GetGameOptions().GetDebugFlag(DebugFlag::ShowScriptedLinesInLog))
        tulk::LogLine(tulk::LogSuccess, statement);
    const std::string result = myConsole->RunStatement(statement);
    // A refusal was logged where the bound refused it.
    if (result.empty() || tulk::WasStatementRefused())
        return result;
    // A result equal to the statement itself is taken to mean that no command matched.
    const std::string line = result == statement ? "Unknown command - " + tulk::ClipStatementForLog(statement)
                                                 : "Script returned: " + tulk::ClipStatementForLog(result);
    // A level's script that asks every step logs each command's failure once a level.
    LogScriptFailure("answer of " + tulk::ToUpper(myConsole->GetCommandName(statement)), tulk::LogError,
                     line);
    return result;
}

void CGameCommands::PopScriptCursors()
{
    while (ScriptCursorCount() > 0)
    {
        // The count is decremented before each pop so that it never exceeds the pushes still on
        // the manager; only script pushes are popped.
        --ScriptCursorCount();
        GetCursorManager().PopCursor();
    }
}

int CGameCommands::GetScriptCursorCount()
{
    return ScriptCursorCount();
}

int& ScriptCursorCount()
{
    // One count shared by all command sets.
    static int count = 0;
    return count;
}

int CursorIdFromName(const std::string& name)
{
    static const char* const names[] = {"cursor_normal_arrow", "cursor_draw_icon", "cursor_kickball_icon",
                                        "cursor_cantkickball_icon", "cursor_hidden_cursor"};
    // The array index is the cursor id, from NormalArrow (0) to Hidden (4). Any other name gives
    // 0, the normal arrow.
    for (int id = 0; id < 5; ++id)
    {
        if (name == names[id])
            return id;
    }
    return 0;
}
