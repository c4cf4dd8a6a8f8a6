#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

class CTaskManagerCommands;
class IPopUpManager;

/// The application task (type "skribo", started as "Game"): the root of what the player
/// sees. It owns one screen at a time, the sub-task (main menu, running game or editor, made
/// through the creator table of CAppTaskPlugins), which is never in the kernel: this task
/// updates, pauses, resumes and ends it. Over it at most one pop-up manager, during whose
/// life the sub-task is paused and not updated. Statements for "Game" first meet the task's
/// own console (CTaskManagerCommands); what that does not answer goes on to the sub-task.
///
/// A sub-task may switch to another from inside its own calls (its Update, Init or
/// RunStatement): it is deleted there and then, so switching must be the last thing it does.
class CSkriboTaskManager : public tulk::CTask, public tulk::IWindowListener
{
public:
    static constexpr const char* TypeName = "skribo";

    /// Makes sure the camera exists.
    CSkriboTaskManager();
    /// Deletes the commands, the pop-up manager and the sub-task (whose Exit does not run).
    ~CSkriboTaskManager() override;

    /// Listens for dropped files, preloads the title images, starts the sub-task the first
    /// argument names (with the others) and builds the own console.
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    /// Updates the pop-up manager while there is one (deleting it, and resuming the sub-task,
    /// once it has finished), else the sub-task.
    void Update() override;
    /// With a sub-task, only ends it. Without, also deletes the own console and the cursor
    /// manager and unloads the title images.
    void Exit() override;
    void OnPause() override;
    void OnResume() override;
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    void OnResize(int, int) override {}
    void OnFocusChange(bool) override {}
    /// Opens the file in the editor.
    void OnFileDropped(const std::string& fileName) override;

    /// Ends and deletes the current sub-task (stopping the camera animations and resetting the
    /// cursors in between), then makes the one of that name, exactly with case, and runs its
    /// Init with the arguments (may be null). An unknown name is logged and leaves none.
    void StartSubTask(const std::string& name, const tulk::CScriptArgumentList* arguments);
    /// The name is the first argument when it is text (and is taken off the list); the rest
    /// goes to the sub-task, or no list at all when nothing is left.
    void StartSubTaskFromArguments(tulk::CScriptArgumentList& arguments);
    /// The first pop-up pauses the sub-task and makes the manager; a later one only switches
    /// the manager to the new pop-up.
    void OpenPopUp(int kind, const std::string& title, const std::string& text);
    void ClosePopUp();
    /// When nothing can be saved in the program folder, says so in a message box (and the log),
    /// since progress and options would be lost without a word. Init calls it, once per run.
    void WarnIfNothingCanBeSaved();

    /// None between an unknown name and the next switch.
    tulk::CTask* GetSubTask() const { return mySubTask.get(); }
    IPopUpManager* GetPopUpManager() const { return myPopUpManager.get(); }

private:
    void WriteMemoryDump() const;

    std::unique_ptr<tulk::CTask> mySubTask;
    std::unique_ptr<IPopUpManager> myPopUpManager;
    /// Made by Init.
    std::unique_ptr<CTaskManagerCommands> myCommands;
};

/// Registers the task type under the name ("skribo" at start-up); an existing entry stays.
void RegisterAppTaskFactory(const std::string& typeName);
