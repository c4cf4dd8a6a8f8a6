/*
 * Builds the application task's own console. The constructor wraps each command in a small class,
 * registers it by name, keeps it alive in myCommands, and then moves the variables from
 * MakeTaskManagerVariables into the console. Owner-bound commands pass their text arguments on to
 * the task manager. Plugin commands look up a function member of the app task plugins each time
 * they run. ApplyGameOptions turns the stored game options into script statements on the program
 * console, and GetPopupIndex maps a pop-up name to its kind for OpenPopUp.
 */
#include "skribo_full/flow/ctaskmanagercommands.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/options/coptions.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/util/clogger.h"

#include <array>
#include <functional>

namespace
{
using tulk::CScriptArgumentList;

/// The text of an argument, or an empty text when it is missing or not text.
std::string TextArgument(const CScriptArgumentList& arguments, size_t index)
{
    // The index check comes first, so a missing argument never reaches the kind test. For example,
    // OpenPopUp called with one argument gets empty texts for indices 1 and 2.
    if (index >= arguments.size() || !tulk::IsArgumentOfKind(arguments, index, tulk::ScriptValueKind::String))
        return std::string();
    return tulk::GetArgumentString(arguments, index);
}

/// Commands that only act when given arguments: `Name` and `Name()` do nothing.
class COwnerCommand : public tulk::CConsoleCommand
{
public:
    explicit COwnerCommand(CSkriboTaskManager& owner) : myOwner(owner) {}
    // Returning an empty text makes the bare command name do nothing for every subclass that does
    // not override this.
    std::string CallWithoutArguments() override { return std::string(); }

protected:
    CSkriboTaskManager& myOwner;
};

class CStartSubTaskCommand : public COwnerCommand
{
public:
    using COwnerCommand::COwnerCommand;
    std::string Call(CScriptArgumentList& arguments) override
    {
        // An empty argument list is ignored rather than passed on, so the task manager only sees
        // calls with at least one argument.
        if (!arguments.empty())
            myOwner.StartSubTaskFromArguments(arguments);
        return std::string();
    }
};

class COpenPopUpCommand : public COwnerCommand
{
public:
    using COwnerCommand::COwnerCommand;
    std::string Call(CScriptArgumentList& arguments) override
    {
        if (arguments.empty())
            return std::string();
        // A first argument that is not text, or an unknown name, becomes pop-up kind 0
        // (popup_login) through GetPopupIndex. Missing second and third arguments arrive as empty
        // texts.
        myOwner.OpenPopUp(GetPopupIndex(TextArgument(arguments, 0)), TextArgument(arguments, 1),
                          TextArgument(arguments, 2));
        return std::string();
    }
};

class CClosePopUpCommand : public COwnerCommand
{
public:
    using COwnerCommand::COwnerCommand;
    // Only the bare form is overridden here; a call with arguments goes to the inherited Call.
    std::string CallWithoutArguments() override
    {
        myOwner.ClosePopUp();
        return std::string();
    }
};

class CApplyGameOptionsCommand : public tulk::CConsoleCommand
{
public:
    std::string CallWithoutArguments() override
    {
        // The statements go to the program console rather than to this task's own console.
        ApplyGameOptions(GetGameOptions().GetGame(), tulk::GetProgramConsole());
        return std::string();
    }
};

/// A developer command whose work a later part of the game plugs in.
class CPluginCommand : public tulk::CConsoleCommand
{
public:
    // `work` points to a std::function member of CAppTaskPlugins, so the command reads whatever
    // function is stored there each time it runs, not one taken at registration.
    CPluginCommand(std::string name, std::function<void()> CAppTaskPlugins::*work)
        : myName(std::move(name)), myWork(work)
    {
    }
    std::string CallWithoutArguments() override
    {
        // The plugins object is read at call time. A member left empty logs a warning with the
        // command's name instead of being called.
        const std::function<void()>& work = GetAppTaskPlugins().*myWork;
        if (work)
            work();
        else
            tulk::LogLine(tulk::LogWarning, "[WARNING] " + myName + ": not available in this build");
        return std::string();
    }

private:
    std::string myName;
    std::function<void()> CAppTaskPlugins::*myWork;
};
} // namespace

CTaskManagerCommands::CTaskManagerCommands(CSkriboTaskManager& owner)
{
    // The console gets a raw pointer while myCommands keeps ownership. The pointer is taken before
    // the move, since `command` is empty afterwards.
    const auto add = [this](const char* name, std::unique_ptr<tulk::CConsoleCommand> command)
    {
        myConsole.RegisterCommand(name, command.get());
        myCommands.push_back(std::move(command));
    };
    add("StartSubTask", std::make_unique<CStartSubTaskCommand>(owner));
    add("DevCreateThumbnails",
        std::make_unique<CPluginCommand>("DevCreateThumbnails", &CAppTaskPlugins::createThumbnails));
    add("DevUpdateLevelMap",
        std::make_unique<CPluginCommand>("DevUpdateLevelMap", &CAppTaskPlugins::updateLevelMap));
    add("ApplyGameOptions", std::make_unique<CApplyGameOptionsCommand>());
    add("OpenPopUp", std::make_unique<COpenPopUpCommand>(owner));
    add("ClosePopUp", std::make_unique<CClosePopUpCommand>(owner));
    // The name is read before the move into the console, because `variable` is null afterwards.
    for (std::unique_ptr<tulk::CScriptVariable>& variable : MakeTaskManagerVariables(GetGameOptions()))
    {
        const std::string name = variable->GetName();
        myConsole.AddVariable(name, std::move(variable));
    }
}

CTaskManagerCommands::~CTaskManagerCommands() = default;

std::vector<std::unique_ptr<tulk::CScriptVariable>> MakeTaskManagerVariables(COptions& options)
{
    std::vector<std::unique_ptr<tulk::CScriptVariable>> variables;
    // Three debug flags come first, then the gameplay variables, with RunAutomatedTests last; this
    // fixes the registration order.
    for (DebugFlag flag : {DebugFlag::PhysicsShowCollisions, DebugFlag::PhysicsShowWireframeCollisions,
                           DebugFlag::ShowScriptedLinesInLog})
        variables.push_back(options.MakeDebugVariable(flag));
    for (std::unique_ptr<tulk::CScriptVariable>& variable : MakeGameplayVariables(options.GetGameplay()))
        variables.push_back(std::move(variable));
    variables.push_back(options.MakeDebugVariable(DebugFlag::RunAutomatedTests));
    return variables;
}

void ApplyGameOptions(const COptionsGame& game, tulk::CConsole& console)
{
    // Each option becomes one script statement whose argument is the value as FormatScriptText
    // renders it.
    console.RunStatement("Window::SetFullscreen(" + tulk::FormatScriptText(game.fullscreen) + ")");
    console.RunStatement("Audio::SetEffectVolume(" + tulk::FormatScriptText(game.soundFxVolume) + ")");
    console.RunStatement("Audio::SetMusicVolume(" + tulk::FormatScriptText(game.musicVolume) + ")");
    // The update downloader is only started when automatic updates are on; nothing here stops it
    // when they are off.
    if (game.automaticUpdates)
        console.RunStatement("StartTask( \"updatedownloader\", \"UpdateDownloader\" )");
}

int GetPopupIndex(const std::string& name)
{
    // An entry's position in this array is its pop-up kind, and matching is exact and
    // case-sensitive.
    static const std::array<const char*, 6> names = {"popup_login",  "popup_connecting", "popup_messagebox",
                                                     "popup_upload", "popup_timeplayed", "popup_confirm"};
    for (size_t kind = 0; kind < names.size(); ++kind)
    {
        if (name == names[kind])
            return int(kind);
    }
    // An unmatched name, including the empty text from a missing argument, falls back to kind 0,
    // the same as popup_login.
    return 0;
}
