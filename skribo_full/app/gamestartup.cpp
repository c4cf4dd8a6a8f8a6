#include "skribo_full/app/gamestartup.h"

#include "skribo_full/app/popupstartup.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/editor/ceditortask.h"
#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/capptaskwebscreens.h"
#include "skribo_full/flow/cgametask.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/map/cmaptask.h"
#include "skribo_full/map/cskribolevelmap.h"
#include "skribo_full/map/levellistupdate.h"
#include "skribo_full/menu/cgamemenu.h"
#include "skribo_full/menu/cskribomainmenutask.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/ccameraanimator.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/ctweencurve.h"
#include "skribo_full/share/cthumbnailcache.h"
#include "skribo_full/share/cwebapi.h"
#include "skribo_full/share/cwebinterface.h"
#include "skribo_full/share/levelpng.h"
#include "skribo_full/share/sharingstartup.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/app/cshutdownsequence.h"
#include "tulk/audio/musicvolumesetting.h"
#include "tulk/util/languagesetting.h"

void RegisterGameStartup(bool writesUnchangedPlayerFiles)
{
    // The audio task plays no music while the player has turned the music volume to 0.
    tulk::SetMusicVolumeSource([] { return GetGameOptions().GetGame().musicVolume; });
    // The application task, and the camera its constructor makes: from here on it exists.
    RegisterAppTaskFactory(CSkriboTaskManager::TypeName);
    GetCamera();
    // The level-list update builds every listed level's thumbnails first.
    GetAppTaskPlugins().updateLevelMap = UpdatePlayerLevelList;
    SetLevelThumbnailBuilder([] { CThumbnailCache::Build(GetLevelList()); });
    // The island map on its own, for looking at and editing it.
    RegisterMapTask();
    RegisterIslandMap();
    // The screens the application task switches between.
    RegisterMainMenuTask();
    RegisterGameTask();
    RegisterEditorTask();
    // The editor reads and writes level pictures through the sharing part's container.
    GetLevelPictureHooks().load = [](const std::string& file) { return LoadLevelPng(file); };
    GetLevelPictureHooks().save = [](const std::string& file, const tulk::CXmlNode& level, CPhysicsTask& task)
    { return SaveLevelPngOfDrawing(file, level, *task.CreateBallAndStarDrawings()); };
    // The running game's sessions open the in-game menu and show its button.
    RegisterGameMenus();
    GetAppTaskPlugins().resetCameraAnimator = [] { GetCameraAnimator().Reset(); };
    RegisterPopUps();
    // The login box and the upload form talk to the sharing service, which shows its steps on
    // the application task's pop-ups; the developer command builds the level list's thumbnails.
    RegisterSharing();
    SetDefaultWebInterfaceScreens(&GetAppTaskWebScreens());
    GetAppTaskPlugins().createThumbnails = [] { CThumbnailCache::Build(GetLevelList()); };
    // The options object exists from here on, with its defaults; the start-up reads
    // "gameoptions.xml" into it once this copy of the program holds its folder.
    GetGameOptions();
    // Levels read from here on know their cannons and scripted collisions.
    RegisterGameCollisionListeners();
    // The engine picks localised pictures by the player's language.
    tulk::SetLanguageSource([] { return GetGameOptions().GetGame().language; });

    tulk::CShutdownSequence& shutdown = tulk::CShutdownSequence::GetSingleton();
    // Running uploads end (or time out) before anything they log to goes away.
    shutdown.Register(tulk::ShutdownStep::Sharing,
                      []
                      {
                          CWebInterface::DeleteSingleton();
                          CWebApi::DeleteSingleton();
                      });
    tulk::RegisterSingletonShutdown<CGlobalCameraAnimator>(tulk::ShutdownStep::CameraAnimator);
    shutdown.Register(tulk::ShutdownStep::DefaultTweenCurve, [] { DeleteDefaultTweenCurve(); });
    tulk::RegisterSingletonShutdown<CCursorManager>(tulk::ShutdownStep::CursorManager);
    // Deleting the level list writes the player's copy, so an exit keeps the progress.
    shutdown.Register(tulk::ShutdownStep::LevelList,
                      [writesUnchangedPlayerFiles] { DeleteLevelList(!writesUnchangedPlayerFiles); });
}
