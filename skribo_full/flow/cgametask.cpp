#include "skribo_full/flow/cgametask.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/console/cscriptvalue.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

namespace
{
/// Opens the editor on the level through the application task, with the name of the level it
/// stands for (empty when none), the level the player is on, which a test play's end shows
/// on the map, and what the editor tells the author first (none when empty). They travel as
/// arguments, never inside a script line, so no character of them can change what runs.
void SwitchToEditor(const std::string& levelName, const std::string& standsFor, const std::string& mapLevel,
                    const std::string& notice)
{
    auto* app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask(CGameTask::AppTaskName));
    if (app == nullptr)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] Game: no application task to open the editor");
        return;
    }
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, levelName);
    arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(arguments, standsFor);
    tulk::AddStringArgument(arguments, mapLevel);
    if (!notice.empty())
        tulk::AddStringArgument(arguments, notice);
    app->StartSubTask("Editor", &arguments);
}
} // namespace

CGameTask::CGameTask() = default;

CGameTask::~CGameTask()
{
    RemoveSession();
}

bool CGameTask::Init(const tulk::CScriptArgumentList* arguments)
{
    const std::string levelName = tulk::FindTextArgument(arguments, 0).value_or(std::string());
    const std::optional<std::string> standsFor = tulk::FindTextArgument(arguments, 2);
    const bool standsIn = !levelName.empty() && standsFor;
    myStandInLevel = standsIn ? levelName : std::string();
    myStoodForLevel = standsFor.value_or(std::string());
    myMapLevel = tulk::FindTextArgument(arguments, 3).value_or(std::string());
    RemoveSession();
    mySession = std::make_unique<CSkriboGameSession>(levelName);
    if (standsIn)
        mySession->ShowOnMapAs(myStandInLevel, myMapLevel);
    return true;
}

void CGameTask::Update()
{
    if (!mySession)
        return;
    mySession->Update();
    if (mySession->IsQuitRequested())
    {
        RemoveSession();
        // Deletes this task: nothing of it is touched after.
        tulk::GetProgramConsole().RunStatement("Game::StartSubTask( Menu )", false);
        return;
    }
    if (mySession->IsEditRequested())
    {
        // A test play goes back as the edits it played, from the map its end showed too, as
        // long as no other level has been played since.
        const bool testPlay = !myStandInLevel.empty() && mySession->GetLevelName() == myStandInLevel;
        const std::string levelName = testPlay ? myStandInLevel : mySession->GetEditLevelName();
        const std::string standsFor = testPlay ? myStoodForLevel : std::string();
        const std::string mapLevel = testPlay ? myMapLevel : levelName;
        const std::string notice = mySession->GetEditNotice();
        RemoveSession();
        SwitchToEditor(levelName, standsFor, mapLevel, notice);
    }
}

void CGameTask::Exit()
{
    RemoveSession();
}

void CGameTask::OnPause()
{
    if (mySession)
        mySession->Pause();
}

void CGameTask::OnResume()
{
    if (mySession)
        mySession->Resume();
}

bool CGameTask::RunStatement(const std::string& statement)
{
    if (mySession)
        mySession->RunStatement(statement);
    return true;
}

void CGameTask::RemoveSession()
{
    if (!mySession)
        return;
    mySession->RemoveButtons();
    mySession.reset();
}

void RegisterGameTask()
{
    tulk::RegisterTaskType<CGameTask>(CGameTask::TypeName);
    GetAppTaskPlugins().subTasks[CGameTask::SubTaskName] = [] { return std::make_unique<CGameTask>(); };
}
