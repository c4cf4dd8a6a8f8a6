#include "tulk/gfx/cgfxtasksdl.h"

#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/util/clogger.h"
#include "tulk/util/languagesetting.h"

namespace tulk
{
namespace
{
/// The language whose loading picture is "loading-ru.png".
constexpr int RussianLanguage = 5;

/// Keeps the screen rectangle at the window's size.
class CScreenRectHandler : public IResizeHandler
{
public:
    explicit CScreenRectHandler(CRect& rect) : myRect(rect) {}
    void OnResize(int width, int height) override
    {
        myRect.w = width;
        myRect.h = height;
    }

private:
    CRect& myRect;
};

/// Hands the new screen surface to the task after every mode change.
class CVideoSurfaceHandler : public IResizeHandler
{
public:
    explicit CVideoSurfaceHandler(CGfxTaskSDL& task) : myTask(task) {}
    void OnResize(int, int) override { myTask.TakeVideoSurface(); }

private:
    CGfxTaskSDL& myTask;
};
} // namespace

CGfxTaskSDL::CGfxTaskSDL() = default;

CGfxTaskSDL::~CGfxTaskSDL()
{
    StopPacingMainLoop();
    RemoveResizeHandlers();
    ReleaseGraphics();
}

bool CGfxTaskSDL::Init()
{
    // Sprites draw over a full repaint every frame; saved backgrounds would only cost time.
    CSprite::SetBackgroundBuffers(false);
    ReleaseGraphics();
    myFactory = std::make_unique<CGfxFactorySDL>();
    Gfx::SetFactory(myFactory.get());
    myScreen = std::make_unique<CGfxScreenSDL>();
    Gfx::SetScreen(myScreen.get());

    RemoveResizeHandlers();
    CInputDispatcher& dispatcher = GetInputDispatcher();
    dispatcher.AddResizeHandler(CInputDispatcher::MakeListenerKey(&ourScreenRect),
                                new CScreenRectHandler(ourScreenRect));
    dispatcher.AddResizeHandler(CInputDispatcher::MakeListenerKey(this), new CVideoSurfaceHandler(*this));
    TakeVideoSurface();
    ourScreenRect = myVideoSurface ? CRect(0, 0, myVideoSurface->w, myVideoSurface->h) : CRect();
    if (!myVideoSurface)
        LogLine(LogWarning, "[WARNING] gfx: no window to draw into; start the window task first");

    GetScreenLayer()->SetContainer(std::make_unique<CLayerImpl>());
    LoadLoadingImages();
    // One pause a pass, to the next frame: every wake-up costs, and a pass sooner than the
    // next frame would only find nothing to show.
    GetKernel().SetIdleFunction([] { GetDisplayPanel().WaitForFrame(); });
    myPacesMainLoop = true;
    return CGfxTask::Init();
}

void CGfxTaskSDL::TakeVideoSurface()
{
    myVideoSurface = GetDisplayPanel().GetScreenSurface();
    if (myScreen)
        myScreen->SetVideoSurface(myVideoSurface);
}

void CGfxTaskSDL::LoadLoadingImages()
{
    CGfxSurface* bar = Gfx::LoadImage("data/gfx/etc/bar.png", Gfx::ColorKey);
    const char* pictureName =
        GetLanguageSetting() == RussianLanguage ? "data/gfx/etc/loading-ru.png" : "data/gfx/etc/loading.png";
    CGfxSurface* picture = Gfx::LoadImage(pictureName, Gfx::ColorKey);
    myScreen->SetLoadingImages(picture, bar);
}

void CGfxTaskSDL::Update()
{
    if (!myScreen)
        return;
    if (myScreen->IsFadeActive())
        ShowFadeFrame();
    else
    {
        CGfxTask::Update();
        myScreen->Flip();
    }
    myLastFrameTime = myFrameTimer.GetTime();
}

void CGfxTaskSDL::ShowFadeFrame()
{
    // Tweens and sprites stand still: the last frame is shown, darkened, until the fade ends.
    if (!myScreen->GetFadeSnapshot())
        myScreen->SetFadeSnapshot(myScreen->Clone());
    if (!myScreen->GetFadeOverlay())
        myScreen->SetFadeOverlay(
            Gfx::NewBufferQuiet(ourScreenRect.w, ourScreenRect.h, myScreen->GetFadeAlpha()));
    myScreen->GetFadeSnapshot()->Blit(myScreen.get());
    myScreen->GetFadeOverlay()->Blit(myScreen.get());
    myScreen->AddDirtyRect(myScreen->GetScreenRect());
    myScreen->Flip();
}

void CGfxTaskSDL::Exit()
{
    CGfxTask::Exit();
    StopPacingMainLoop();
    RemoveResizeHandlers();
    // A resize handler may have asked for the screen layer again meanwhile.
    CScreenLayer::DeleteSingleton();
}

void CGfxTaskSDL::StopPacingMainLoop()
{
    if (myPacesMainLoop && CKernel::SingletonExists())
        GetKernel().ResetIdleFunction();
    myPacesMainLoop = false;
}

void CGfxTaskSDL::RemoveResizeHandlers()
{
    if (!CInputDispatcher::SingletonExists())
        return;
    GetInputDispatcher().RemoveKeyedListener(this);
    GetInputDispatcher().RemoveKeyedListener(&ourScreenRect);
}

void CGfxTaskSDL::ReleaseGraphics()
{
    // The screen layer draws on the screen: it goes first.
    CScreenLayer::DeleteSingleton();
    if (Gfx::GetScreen() == myScreen.get())
        Gfx::SetScreen(nullptr);
    if (Gfx::GetFactory() == myFactory.get())
        Gfx::SetFactory(nullptr);
    myScreen.reset();
    myFactory.reset();
    myVideoSurface = nullptr;
}

void RegisterGfxTaskType()
{
    RegisterTaskType<CGfxTaskSDL>("gfx");
}
} // namespace tulk
