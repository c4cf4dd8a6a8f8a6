#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/ckeybinding.h"
#include "tulk/kernel/ctask.h"
#include "tulk/input/keynames.h"
#include "tulk/widgets/cuipointerstate.h"

#include <array>

namespace tulk
{
/// Keeps the game's key bindings quiet while a widget holds the keyboard: a shared handler
/// of the keyboard state that does nothing itself and consumes every key, down and up, while
/// there is a keyboard widget, and a key whose last down the UI handed to a keyboard widget
/// even when that widget has gone since. The UI hands keys on as they come, the keyboard task
/// handles them at its next update: a widget that closes on its key (a menu on Escape) may be
/// gone by then, and the key must not reach the game's bindings all the same. Owned by the UI
/// task.
class CUiKeyGuard : public CKeyBinding
{
public:
    /// Ahead of the script bindings (priority 10).
    static constexpr int GuardPriority = 5;

    /// The UI is about to hand the key's down on: it is the keyboard widget's when there is one.
    void NoteKeyDown(int key);
    /// Notes the key the keyboard state asks about next.
    bool Execute(int key) override;
    bool FiresOnUp() const override { return true; }
    bool Consumes() const override;

private:
    std::array<bool, KeyCodeCount> myTakenKeys{};
    int myKey = -1;
};

/// The task type "ui": turns the dispatcher's keys, pointer moves and buttons into widget
/// events for the desktop, sizes the desktop and repeats held keys once per pass. Without
/// it no widget hears any input; it draws nothing (the widgets' sprites are drawn by the
/// graphics task). Its Exit deletes the desktop and every widget with it.
class CUiTask : public CTask, public IKeyListener, public IMouseListener, public IWindowListener
{
public:
    /// The desktop's size in screen pixels: larger than the 800 x 480 screen, so its clamping
    /// lets children reach past the screen's right and bottom edges.
    static constexpr int DesktopWidth = 1024;
    static constexpr int DesktopHeight = 768;

    CUiTask() = default;
    ~CUiTask() override;

    bool Init() override;
    void Update() override;
    void Exit() override;

    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int button) override;
    void OnButtonUp(int button) override;
    /// Resizes the desktop only while it follows the window size.
    void OnResize(int width, int height) override;
    /// A lost focus forgets every held key, so none repeats after the window comes back.
    void OnFocusChange(bool gained) override;

    CUiPointerState& GetPointerState() { return myPointerState; }
    /// Off unless asked for: the desktop keeps its design size whatever the window does.
    void SetFollowWindowSize(bool follow) { myFollowWindowSize = follow; }

private:
    void SendKey(int type, int key);
    void SendPointer(int type, int buttons);

    CUiKeyGuard myKeyGuard;
    CUiPointerState myPointerState;
    /// The screen size the dispatcher last announced.
    int myScreenWidth = 0;
    int myScreenHeight = 0;
    bool myFollowWindowSize = false;
    bool myListening = false;
};
} // namespace tulk
