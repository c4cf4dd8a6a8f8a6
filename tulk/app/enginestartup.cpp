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
#include "tulk/input/ckeyboard.h"
#include "tulk/input/ckeyboardtask.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/input/cmousetask.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/kernel/cunittestregistry.h"
#include "tulk/kernel/cunittesttask.h"
#include "tulk/platform/cwaveplayer.h"
#include "tulk/platform/platformclock.h"
#include "tulk/sdl/tasklibrary.h"
#include "tulk/util/clogger.h"
#include "tulk/kernel/crecordtable.h"
#include "tulk/util/random.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ccheckboxwidget.h"
#include "tulk/widgets/cconsolelogsink.h"
#include "tulk/widgets/cconsolewidget.h"
#include "tulk/widgets/cdebugtask.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cuitask.h"
#include "tulk/widgets/cwidgetcontext.h"
#include "tulk/widgets/cwidgetdemotask.h"
#include "tulk/widgets/cwidgetfactory.h"
#include "tulk/widgets/cwindowwidget.h"

namespace tulk
{
namespace
{
/// The engine's widget classes after the console widget, in the start-up order.
void RegisterWidgetClasses()
{
    RegisterWidgetClass<CButtonWidget>("CButtonWidget");
    RegisterWidgetClass<CCheckboxWidget>("CCheckboxWidget");
    RegisterDesktopWidgetClass("CDesktopWidget");
    RegisterWidgetClass<CModifiedButtonWidget>("CModifiedButtonWidget");
    RegisterWidgetClass<CTextInputWidget>("CTextInputWidget");
    RegisterWidgetClass<CWidget>("CWidget");
    RegisterWidgetClass<CWindowWidget>("CWindowWidget");
}

void RegisterEngineShutdown()
{
    // The factory owns every task; deleting it first lets the tasks leave the kernel and
    // the dispatcher while both still exist.
    RegisterSingletonShutdown<CTaskFactory>(ShutdownStep::Tasks);
    RegisterSingletonShutdown<CWidgetContext>(ShutdownStep::WidgetContext);
    RegisterSingletonShutdown<CMouseListenerRegistry>(ShutdownStep::MouseListenerRegistry);
    RegisterSingletonShutdown<CScreenLayer>(ShutdownStep::ScreenLayer);
    RegisterSingletonShutdown<CSpriteFactory>(ShutdownStep::SpriteFactory);
    RegisterSingletonShutdown<CConsoleHolder>(ShutdownStep::ConsoleHolder);
    RegisterSingletonShutdown<CKeyboard>(ShutdownStep::Keyboard);
    RegisterSingletonShutdown<CDesktopWidget>(ShutdownStep::Desktop);
    // After the widgets, whose console views draw from it.
    CShutdownSequence::GetSingleton().Register(ShutdownStep::ConsoleLogSink, [] { RemoveConsoleLogSink(); });
    RegisterSingletonShutdown<CCommandRegistry>(ShutdownStep::CommandRegistry);
    RegisterSingletonShutdown<CWidgetFactory>(ShutdownStep::WidgetFactory);
    RegisterSingletonShutdown<CTweenUpdater>(ShutdownStep::TweenUpdater);
    // After the tasks, which stop their music on the way out.
    RegisterSingletonShutdown<CWavePlayer>(ShutdownStep::WavePlayer);
    RegisterSingletonShutdown<CKernel>(ShutdownStep::Kernel);
    RegisterSingletonShutdown<CInputDispatcher>(ShutdownStep::InputDispatcher);
    RegisterSingletonShutdown<CGlobalTimer>(ShutdownStep::GlobalTimer);
    RegisterSingletonShutdown<CLogger>(ShutdownStep::Logger);
    RegisterSingletonShutdown<CUnitTestRegistry>(ShutdownStep::UnitTestRegistry);
    RegisterSingletonShutdown<CFrameEventRegistry>(ShutdownStep::FrameSoundRegistry);
    RegisterSingletonShutdown<CTaskLibraries>(ShutdownStep::TaskLibraries);
    CShutdownSequence::GetSingleton().Register(ShutdownStep::RecordTable, [] { CRecordTable::Free(); });
    // Again in its own place, for a factory that a later step asked for anew.
    RegisterSingletonShutdown<CTaskFactory>(ShutdownStep::TaskFactory);
}
} // namespace

// One line per row of the start-up order; the rows of the game come from its own start-up.
void RegisterEngineStartup()
{
    GetFrameEventRegistry(); // made with the creators of frame_rect and frame_sound
    RegisterTextSprite();
    GetTaskFactory(); // builds the kernel, with its paused interval scheduler
    RegisterTaskType<CDebugTask>("debug");
    RegisterKeyboardTask();
    RegisterMouseTask();
    RegisterTaskType<CGfxTestTask>("gfxtest");
    RegisterTaskType<CUiTask>("ui");
    // From here on the developer console hears every line of the run.
    InstallConsoleLogSink();
    RegisterWidgetClass<CConsoleWidget>("CConsoleWidget");
    RegisterUnitTestTask();
    RegisterWidgetClasses();
    CRecordTable::Build();
    SeedRandom(GetTickCount());
    SetGameClockSource(CSharedPtr<CClockSource>(new CClockSource));
    // Not part of the fixed order: the demonstrations and the loaders of the task libraries.
    RegisterTaskType<CSpriteDemoTask>("spritedemo");
    RegisterTaskType<CWidgetDemoTask>("widgetdemo");
    RegisterSdlTaskLibrary();
    RegisterSdlMixerTaskLibrary();
    RegisterEngineShutdown();
}
} // namespace tulk
