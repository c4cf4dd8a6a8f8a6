#pragma once

#include "tulk/console/cconsolecommand.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CConsole;
}
class IGameScriptOwner;

/// One game command: a usage text, the least number of arguments, the action with arguments
/// and, for commands that act without them too, the action without arguments. Missing
/// arguments and failed kind tests answer the usage text (or run the action without arguments).
class CGameCommand : public tulk::CConsoleCommand
{
public:
    using Action = std::function<std::string(IGameScriptOwner&, tulk::CScriptArgumentList&)>;
    using PlainAction = std::function<std::string(IGameScriptOwner&)>;
    /// The commands' own signal that their kind tests failed: answered like missing arguments.
    static const std::string WrongKind;

    /// Either action may be empty: without the action every call is a plain one; without the
    /// plain action a plain call answers the usage text.
    CGameCommand(IGameScriptOwner& owner, std::string usage, size_t minArguments, Action action,
                 PlainAction plainAction = {})
        : myOwner(owner), myUsage(std::move(usage)), myMinArguments(minArguments),
          myAction(std::move(action)), myPlainAction(std::move(plainAction))
    {
    }

    std::string Call(tulk::CScriptArgumentList& arguments) override;
    std::string CallWithoutArguments() override;

private:
    IGameScriptOwner& myOwner;
    std::string myUsage;
    size_t myMinArguments;
    Action myAction;
    PlainAction myPlainAction;
};

/// The game's script vocabulary bound to one owner: a private console holding the game
/// commands (`Game::Name( ... )` statements end here) and `Not`, and the three timer commands
/// of the program console (SetTimeout, SetTimeAt, ClearTimed).
///
/// The timer commands act on the newest command set still alive: each set joins a stack of
/// owners when made and leaves it when destroyed, so the one before takes over again, and while
/// no set is alive (no game runs) the timer commands answer an error instead of reaching a
/// destroyed owner.
class CGameCommands
{
public:
    explicit CGameCommands(IGameScriptOwner& owner);
    ~CGameCommands();
    CGameCommands(const CGameCommands&) = delete;
    CGameCommands& operator=(const CGameCommands&) = delete;

    /// Runs the statement on the private console and answers the result; logs a non-empty
    /// result ("Unknown command - " when no command had the name, else "Script returned: "),
    /// once a level for each command while a level's script runs, and not a refusal, which the
    /// bound that refused it logged.
    std::string RunScript(const std::string& statement);
    tulk::CConsole& GetConsole() { return *myConsole; }
    IGameScriptOwner& GetOwner() const { return myOwner; }

    /// Pops every cursor scripts pushed and left on the cursor manager.
    static void PopScriptCursors();
    static int GetScriptCursorCount();

private:
    IGameScriptOwner& myOwner;
    std::unique_ptr<tulk::CConsole> myConsole;
    std::vector<std::unique_ptr<tulk::CConsoleCommand>> myCommands;
};

/// Cursors the cursor stack may hold before a script's push is refused; the game's own
/// screens and tools push at most three.
constexpr size_t MaxPushedCursors = 32;
/// Constant forces (the level's rockets and those scripts add) the world may hold before a
/// script's is refused; the game's own levels have at most one.
constexpr size_t MaxConstantForces = 256;

/// The command objects of the private console for an owner, in their order, with their names
/// (gamecommandtable.cpp).
std::vector<std::pair<std::string, std::unique_ptr<tulk::CConsoleCommand>>>
MakeGameCommands(IGameScriptOwner& owner);
/// The cursor id of a script's cursor name ("cursor_draw_icon" ...); 0 for any other name.
int CursorIdFromName(const std::string& name);
/// The script-pushed cursor count, shared by MousePushCursor, MousePopCursor and PrepareLevel.
int& ScriptCursorCount();
