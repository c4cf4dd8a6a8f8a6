#pragma once

#include "tulk/console/cconsole.h"
#include "tulk/console/cconsolecommand.h"
#include "tulk/kernel/ctask.h"
#include "tulk/sdl/windowparameters.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
/// The task "window": starts SDL's video, sets the mode of the program's one window and owns
/// its caption and icon. The mode is only ever set through the input dispatcher's
/// SetScreenSize, whose resize handlers (this task's among them) all hear every size change.
/// Has no per-frame work: it stays in the kernel's paused list. Its statements ("Window::")
/// are SetName, Resize, SetIcon and Fullscreen.
class CApplicationSDL : public CTask
{
public:
    CApplicationSDL();
    ~CApplicationSDL() override;

    /// Reads the window parameters, starts the video, chooses the flags and sets the first
    /// mode. When the video or that first mode cannot be had, the program is stopped with a
    /// non-zero exit status. Answers false: the task has nothing to update.
    bool Init(const CScriptArgumentList* arguments) override;
    /// False when the window exists already; else as Init without arguments.
    bool Init() override;
    void Update() override {}
    /// Runs the statement in the task's own console; the answer is dropped.
    bool RunStatement(const std::string& statement) override;

    /// Called by the resize handler: takes the size and sets the mode. A size SDL refuses
    /// keeps the previous mode, and the dispatcher is told the size that stayed.
    void OnResize(int width, int height);
    /// Loads a BMP icon of at most 32 x 32 pixels (relative names from the program folder);
    /// anything else is logged and the previous icon stays.
    void WindowSetIcon(const std::string& fileName);

    // The task's script commands; `arguments` is null for a call without parentheses.
    std::string SetNameCommand(const CScriptArgumentList* arguments);
    std::string ResizeCommand(const CScriptArgumentList* arguments);
    std::string SetIconCommand(const CScriptArgumentList* arguments);
    /// Arguments are ignored.
    std::string FullscreenCommand(const CScriptArgumentList* arguments);

    const CWindowParameters& GetParameters() const { return myParameters; }
    /// The screen surface of the current mode, none before the first one.
    SDL_Surface* GetScreen() const { return myScreen; }
    /// The console of the task's commands; none before Init.
    CConsole* GetConsole() const { return myConsole.get(); }

private:
    bool InitVideo();
    void CreateWindow();
    void LogVideoModes() const;
    /// Sets the mode of the current parameters; false when it could not be set.
    bool SetVideoMode();
    void RegisterCommands();

    std::unique_ptr<CConsole> myConsole;
    std::vector<std::unique_ptr<CConsoleCommand>> myCommands;
    SDL_Surface* myScreen = nullptr;
    Uint32 myVideoFlags = 0;
    CWindowParameters myParameters;
    /// Set while the dispatcher is told the size that stayed after a refused resize.
    bool myRestoringSize = false;
};
} // namespace tulk
