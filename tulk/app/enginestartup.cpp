#include "tulk/app/enginestartup.h"

#include "tulk/app/cshutdownsequence.h"
#include "tulk/console/ccommandregistry.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/cframeevent.h"
#include "tulk/gfx/cgfxtesttask.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritedemotask.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/tasklibrary.h"
#include "tulk/util/clogger.h"
#include "tulk/util/crecordtable.h"
#include "tulk/util/random.h"

namespace tulk
{
namespace
{
void RegisterEngineShutdown()
{
    // The factory owns every task; deleting it first lets the tasks leave the kernel and
    // the dispatcher while both still exist.
    RegisterSingletonShutdown<CTaskFactory>(ShutdownStep::Tasks);
    RegisterSingletonShutdown<CScreenLayer>(ShutdownStep::ScreenLayer);
    RegisterSingletonShutdown<CSpriteFactory>(ShutdownStep::SpriteFactory);
    RegisterSingletonShutdown<CConsoleHolder>(ShutdownStep::ConsoleHolder);
    RegisterSingletonShutdown<CCommandRegistry>(ShutdownStep::CommandRegistry);
    RegisterSingletonShutdown<CTweenUpdater>(ShutdownStep::TweenUpdater);
    RegisterSingletonShutdown<CKernel>(ShutdownStep::Kernel);
    RegisterSingletonShutdown<CInputDispatcher>(ShutdownStep::InputDispatcher);
    RegisterSingletonShutdown<CGlobalTimer>(ShutdownStep::GlobalTimer);
    RegisterSingletonShutdown<CLogger>(ShutdownStep::Logger);
    RegisterSingletonShutdown<CFrameEventRegistry>(ShutdownStep::FrameSoundRegistry);
    RegisterSingletonShutdown<CTaskLibraries>(ShutdownStep::TaskLibraries);
    CShutdownSequence::GetSingleton().Register(ShutdownStep::RecordTable, [] { CRecordTable::Free(); });
    // Again in its own place, for a factory that a later step asked for anew.
    RegisterSingletonShutdown<CTaskFactory>(ShutdownStep::TaskFactory);
}
} // namespace

void RegisterEngineStartup()
{
    GetFrameEventRegistry(); // made with the creators of frame_rect and frame_sound
    RegisterTextSprite();
    GetTaskFactory(); // builds the kernel, with its paused interval scheduler
    RegisterTaskType<CGfxTestTask>("gfxtest");
    RegisterTaskType<CSpriteDemoTask>("spritedemo");
    RegisterSdlTaskLibrary();
    RegisterEngineShutdown();
    CRecordTable::Build();
    SeedRandom(GetTickCount());
    SetGameClockSource(CSharedPtr<CClockSource>(new CClockSource));
}
} // namespace tulk
