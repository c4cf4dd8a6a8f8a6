/*
 * Advances the tweens by a copy of the global timer that stays paused outside Init..Exit, then
 * updates the screen layer; Exit also deletes that layer.
 */
#include "tulk/gfx/cgfxtask.h"

#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/kernel/cglobaltimer.h"

namespace tulk
{
CGfxTask::CGfxTask() : myTimer(GetGlobalTimer())
{
    myTimer.Pause();
}

bool CGfxTask::Init()
{
    myTimer.Restart();
    myTimer.Resume();
    return true;
}

void CGfxTask::Update()
{
    GetTweenUpdater().Update(myTimer.GetTime());
    GetScreenLayer()->Update();
}

void CGfxTask::Exit()
{
    myTimer.Pause();
    CScreenLayer::DeleteSingleton();
}
} // namespace tulk
