#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

namespace tulk
{
class CConsole;
}

/// The main menu: the sub-task "Menu" of the application task, also a task type of its own
/// ("menu"). It shows the logo when asked, then the main menu over its scene and the screens
/// reached from it (how to play, options, languages, credits). A choice that leaves the menu
/// becomes one console line; the next update tears the menu down and runs that line last,
/// since running it normally deletes this task (the application task switches screens).
class CSkriboMainMenuTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "menu";
    static constexpr const char* SubTaskName = "Menu";

    class CSkriboMainMenuTaskImpl;

    /// `lineConsole` runs the line of a leaving choice; the program console when none. Not
    /// owned; it must outlive the task.
    explicit CSkriboMainMenuTask(tulk::CConsole* lineConsole = nullptr);
    /// Takes the menu's widgets and sprites down, when it still shows.
    ~CSkriboMainMenuTask() override;

    /// A first argument that is a number other than 0 shows the logo first; anything else
    /// goes straight to the main menu. A menu already shown is replaced.
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    /// Updates the menu; after a leaving choice takes it down and runs the choice's line.
    void Update() override;
    /// Takes the menu down, widgets included.
    void Exit() override;
    void OnPause() override {}
    void OnResume() override {}
    /// "EscPressed()" ends the logo; every statement counts as handled.
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    /// None before Init and once the menu was left.
    CSkriboMainMenuTaskImpl* GetImpl() const { return myImpl.get(); }

private:
    std::unique_ptr<CSkriboMainMenuTaskImpl> myImpl;
    tulk::CConsole* myLineConsole;
};

/// Makes the main menu known: the task type "menu" and the application task's sub-task
/// "Menu". An existing entry of either stays.
void RegisterMainMenuTask();
