/*
 * Registers the base console commands (quit, load, taskload, starttask, pausetask, resumetask,
 * stoptask, not and setfocuslose) in the command registry's base namespace. Commands that take one
 * text argument share a single class that pairs a usage text with an action. The other commands
 * parse their own arguments and answer with a result or an error text instead of warning.
 * Registration is done at most once per registry.
 */
#include "tulk/console/basecommands.h"

#include "tulk/console/ccommandregistry.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"

#include <functional>

namespace tulk
{
namespace
{
bool FirstIsText(const CScriptArgumentList& arguments)
{
    // The list is checked for emptiness before the kind check, so an empty list is simply not
    // text.
    return !arguments.empty() && IsArgumentOfKind(arguments, 0, ScriptValueKind::String);
}

/// A command whose one text argument goes to an action: Load, TaskLoad and the task
/// controls. Anything else answers the usage text.
class CTextArgumentCommand : public CConsoleCommand
{
public:
    CTextArgumentCommand(std::string usage, std::function<void(const std::string&)> action)
        : myUsage(std::move(usage)), myAction(std::move(action))
    {
    }
    std::string Call(CScriptArgumentList& arguments) override
    {
        // Any first argument that is not text, such as a number, answers the usage text and runs
        // nothing.
        if (!FirstIsText(arguments))
            return myUsage;
        myAction(GetArgumentString(arguments, 0));
        return std::string();
    }
    std::string CallWithoutArguments() override { return myUsage; }

private:
    std::string myUsage;
    std::function<void(const std::string&)> myAction;
};

class CQuitCommand : public CConsoleCommand
{
public:
    std::string CallWithoutArguments() override
    {
        // The kernel is asked to remove every task. The answer text is returned before any task
        // has actually stopped.
        GetKernel().RemoveEverything();
        return "bye bye";
    }
};

/// StartTask( type [, name] [, priority] [, arguments for the task's Init...] )
class CStartTaskCommand : public CConsoleCommand
{
public:
    static constexpr int DefaultPriority = 100;

    std::string Call(CScriptArgumentList& arguments) override
    {
        if (!FirstIsText(arguments))
            return CallWithoutArguments();
        const std::string type = GetArgumentString(arguments, 0);
        // Arguments are consumed from the front, so each optional part is checked against whatever
        // is now first. For example, StartTask("audio", "Audio", 50, "x") gives type audio, name
        // Audio, priority 50 and leaves ("x") for the task.
        RemoveFirstArgument(arguments);
        std::string name = type;
        // Without a second text argument the task is named after its type, so StartTask("audio")
        // starts a task named audio.
        if (FirstIsText(arguments))
        {
            name = GetArgumentString(arguments, 0);
            RemoveFirstArgument(arguments);
        }
        int priority = DefaultPriority;
        if (!arguments.empty() && IsArgumentOfKind(arguments, 0, ScriptValueKind::Number))
        {
            // The priority is truncated toward zero, so 50.9 gives 50.
            priority = static_cast<int>(GetArgumentNumber(arguments, 0));
            RemoveFirstArgument(arguments);
        }
        // The list passed on holds only what follows the type, name and priority, and it may be
        // empty.
        if (GetTaskFactory().StartTask(type, name, priority, &arguments))
            return type + " started";
        return "failed to start " + type;
    }
    std::string CallWithoutArguments() override
    {
        return "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter.";
    }
};

class CNotCommand : public CConsoleCommand
{
public:
    std::string Call(CScriptArgumentList& arguments) override
    {
        if (arguments.empty())
            return CallWithoutArguments();
        // Any non-zero number gives "0", and only exactly 0 gives "1".
        if (IsArgumentOfKind(arguments, 0, ScriptValueKind::Number))
            return GetArgumentNumber(arguments, 0) == 0.0 ? "1" : "0";
        // A first argument that is not a number is read as text. Only the exact lower-case words
        // "true" and "false" are recognised.
        const std::string text = GetArgumentString(arguments, 0);
        if (text == "true")
            return "0";
        if (text == "false")
            return "1";
        return "Error - Couldn't figure out the whole thing";
    }
    std::string CallWithoutArguments() override
    {
        return "Error: Not( value ) requires at least one parameter.";
    }
};

class CSetFocusLoseCommand : public CConsoleCommand
{
public:
    std::string Call(CScriptArgumentList& arguments) override
    {
        if (arguments.empty())
            return CallWithoutArguments();
        // Any non-zero number turns pausing on focus loss on, and 0 turns it off.
        GetKernel().SetPauseOnFocusLoss(GetArgumentNumber(arguments, 0) != 0.0);
        return std::string();
    }
    std::string CallWithoutArguments() override
    {
        return "Error: SetFocusLose( boolean ) requires atleast one parameter.";
    }
};

void Register(const char* name, std::unique_ptr<CConsoleCommand> command)
{
    GetCommandRegistry().Register(BaseNamespaceName, name, std::move(command));
}

void RegisterTextCommand(const char* name, const char* usage, std::function<void(const std::string&)> action)
{
    Register(name, std::make_unique<CTextArgumentCommand>(usage, std::move(action)));
}
} // namespace

void RegisterBaseCommands()
{
    // An existing base namespace means the commands are already registered, so a second call
    // returns here instead of registering them twice.
    if (GetCommandRegistry().FindNamespace(BaseNamespaceName))
        return;
    Register("quit", std::make_unique<CQuitCommand>());
    RegisterTextCommand("load", "Error: Load() You need to give a filename as a parameter.",
                        [](const std::string& file) { GetProgramConsole().RunFile(file); });
    RegisterTextCommand("taskload", "Error: TaskLoad() You need to give a task library name as a parameter.",
                        [](const std::string& library) { LoadTaskLibrary(library); });
    Register("starttask", std::make_unique<CStartTaskCommand>());
    RegisterTextCommand("pausetask", "Error: PauseTask( taskname ) requires atleast one parameter.",
                        [](const std::string& task) { GetTaskFactory().PauseTask(task); });
    RegisterTextCommand("resumetask", "Error: ResumeTask( taskname ) requires atleast one parameter.",
                        [](const std::string& task) { GetTaskFactory().ResumeTask(task); });
    RegisterTextCommand("stoptask", "Error: StopTask( taskname ) requires atleast one parameter.",
                        [](const std::string& task) { GetTaskFactory().StopTask(task); });
    Register("not", std::make_unique<CNotCommand>());
    Register("setfocuslose", std::make_unique<CSetFocusLoseCommand>());
}
} // namespace tulk
