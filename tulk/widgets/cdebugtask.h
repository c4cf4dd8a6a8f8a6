#pragma once

#include "tulk/kernel/ctask.h"
#include "tulk/kernel/ctimer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tulk
{
class CConsole;
class CConsoleCommand;
class CConsoleWindow;
class CDraggableSprite;
class CTextSprite;
class IInputRecording;

/// The flag the command BanAsserts sets; the program shows no assert dialog, so nothing reads it.
bool AreAssertsBanned();
void SetAssertsBanned(bool banned);

/// The task type "debug", the developer's companion: a frame counter ("Fps: " and the frames
/// of the last second) in a box at the screen's top-left corner that the stylus can drag away,
/// and the commands ToggleConsole (the developer console window), BanAsserts, RecordInput and
/// PlaybackInput (the stylus recorder and player, updated on every pass).
class CDebugTask : public CTask
{
public:
    CDebugTask();
    ~CDebugTask() override;

    using CTask::Init;
    bool Init() override;
    void Update() override;
    void Exit() override;
    /// Runs the statement in the task's console; the answer is dropped (the commands log).
    bool RunStatement(const std::string& statement) override;

    /// Shows the console window when hidden, hides it when shown.
    void ToggleConsole();
    /// Ends the current recording or playback first; a recording the recorder refuses leaves none.
    void RecordInput(const std::string& fileName);
    void PlaybackInput(const std::string& fileName);

    /// None before the first ToggleConsole.
    CConsoleWindow* GetConsoleWindow() const { return myConsoleWindow.get(); }
    /// None before Init and after Exit.
    CTextSprite* GetFpsText() const { return myFpsText; }
    CDraggableSprite* GetDraggable() const { return myDraggable.get(); }
    IInputRecording* GetInputRecording() const { return myRecording.get(); }
    CConsole* GetConsole() const { return myConsole.get(); }

private:
    void BuildFpsDisplay();
    void Release();

    // The commands come first so that the console, which lists them, goes before them.
    std::unique_ptr<CConsoleCommand> myToggleConsole;
    std::unique_ptr<CConsoleCommand> myBanAsserts;
    std::unique_ptr<CConsoleCommand> myRecordInput;
    std::unique_ptr<CConsoleCommand> myPlaybackInput;
    std::unique_ptr<CConsole> myConsole;
    std::unique_ptr<CConsoleWindow> myConsoleWindow;
    /// Owned by the draggable.
    CTextSprite* myFpsText = nullptr;
    std::unique_ptr<CDraggableSprite> myDraggable;
    uint32_t myLastSecond = 0;
    uint32_t myFrames = 0;
    std::unique_ptr<IInputRecording> myRecording;
    /// Counts from the task's creation, on the game clock.
    CTimer myTimer;
};
} // namespace tulk
