#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ctask.h"

#include <SDL.h>

namespace tulk
{
/// The task "event": once per pass it reads every pending SDL event and hands input and
/// window changes to the input dispatcher. A close request of the window (and SIGTERM, which
/// SDL turns into one) stops every task. While it runs it is the dispatcher's cursor handler.
class CEventTask : public CTask, public ICursorHandler
{
public:
    CEventTask() = default;
    ~CEventTask() override;

    using CTask::Init;
    bool Init() override;
    void Update() override;
    void Exit() override;

    /// Hands one event on; false when the rest of the queue must wait for the next update
    /// (after an activation change, so that paused tasks are paused before more input).
    bool HandleEvent(const SDL_Event& event);

    void ShowCursor() override;
    void HideCursor() override;
    /// Ids 1 to 9 show a built-in picture; 0 keeps the picture shown; others change nothing.
    void SetCursor(int cursorId) override;
    void GrabInput(bool grab) override;

    /// The key's character as listeners get it: its Unicode value from 1 to 127, else 0.
    static signed char KeyCharacter(const SDL_keysym& key);
    /// SDL buttons 1 to 5 as the masks 1, 2, 4, 8, 16; others 0.
    static int ButtonMask(Uint8 button);

private:
    void HandleActivation(const SDL_ActiveEvent& active);

    int myCursorId = 0;
    /// Owned; the picture shown since the last SetCursor that changed it.
    SDL_Cursor* myCursor = nullptr;
};
} // namespace tulk
