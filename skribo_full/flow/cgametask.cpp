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
/// stands for when there is one; the names travel as arguments, never inside a script line,
/// so no character of them can change what runs.
void SwitchToEditor(const std::string& levelName, const std::string* standsFor)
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
    if (standsFor != nullptr)
        tulk::AddStringArgument(arguments, *standsFor);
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
    std::string levelName;
    if (arguments && !arguments->empty() &&
        tulk::IsArgumentOfKind(*arguments, 0, tulk::ScriptValueKind::String))
        levelName = tulk::GetArgumentString(*arguments, 0);
    myStandInLevel.clear();
    myStoodForLevel.clear();
    if (!levelName.empty() && arguments->size() > 2 &&
        tulk::IsArgumentOfKind(*arguments, 2, tulk::ScriptValueKind::String))
    {
        myStandInLevel = levelName;
        myStoodForLevel = tulk::GetArgumentString(*arguments, 2);
    }
    RemoveSession();
    mySession = std::make_unique<CSkriboGameSession>(levelName);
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
        const std::string levelName = mySession->GetEditLevelName();
        const bool standsIn = !myStandInLevel.empty() && levelName == myStandInLevel;
        const std::string standsFor = myStoodForLevel;
        RemoveSession();
        SwitchToEditor(levelName, standsIn ? &standsFor : nullptr);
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
