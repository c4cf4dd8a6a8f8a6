/*
 * Runs the level editor as a task. Init builds a session from the script arguments, Update drives
 * it each frame and leaves for the menu or the game when it asks, RunStatement passes console
 * lines to it, and Exit drops it. Each way out resets the session before starting the next task,
 * because starting that task deletes this one.
 */
#include "skribo_full/editor/ceditortask.h"

#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/editor/cleveleditorsession.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/console/cscriptvalue.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

CEditorTask::CEditorTask() = default;

CEditorTask::~CEditorTask() = default;

bool CEditorTask::Init(const tulk::CScriptArgumentList* arguments)
{
    // Argument 0 names the level. When it is the editor's run file and argument 2 is given,
    // argument 2 is the level and the run file is kept as the edits file.
    std::string levelFile = tulk::FindTextArgument(arguments, 0).value_or(std::string());
    std::string editsFile;
    if (const std::optional<std::string> standsFor = tulk::FindTextArgument(arguments, 2);
        levelFile == CLevelEditor::RunFile && standsFor)
    {
        editsFile = levelFile;
        levelFile = *standsFor;
    }
    myMapLevel = tulk::FindTextArgument(arguments, 3).value_or(std::string());
    // The old session is dropped before the new one is built, so the two never exist together.
    mySession.reset();
    mySession = std::make_unique<CLevelEditorSession>(levelFile, editsFile);
    if (const std::optional<std::string> notice = tulk::FindTextArgument(arguments, 4))
        mySession->ShowNotice(*notice);
    return true;
}

void CEditorTask::Update()
{
    if (!mySession)
        return;
    mySession->Update();
    if (mySession->IsQuitRequested())
    {
        mySession.reset();
        // Deletes this task: nothing of it is touched after.
        tulk::GetProgramConsole().RunStatement("Game::StartSubTask( Menu )", false);
        return;
    }
    if (mySession->IsSwitchToGameRequested())
        SwitchToGame();
}

void CEditorTask::SwitchToGame()
{
    CLevelEditor& editor = mySession->GetEditor();
    auto* app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask(AppTaskName));
    if (app == nullptr || !editor.WriteEdits())
    {
        if (app == nullptr)
            tulk::LogLine(tulk::LogError, "[ERROR] Editor: no application task to play the level");
        // Clearing the request stops a failed switch from being tried again on every frame.
        mySession->ClearSwitchToGame();
        return;
    }
    // Copied before the reset, since the editor belongs to the session.
    const std::string levelFile = editor.GetLevelFileName();
    mySession.reset();
    // The names travel as arguments, never inside a script line, so no character of them can
    // change what runs. Deletes this task: nothing of it is touched after.
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, CLevelEditor::RunFile);
    // The game receives the layout Init reads back: run file at 0, level at 2, map level at 3.
    arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(arguments, levelFile);
    tulk::AddStringArgument(arguments, myMapLevel);
    app->StartSubTask("Game", &arguments);
}

void CEditorTask::Exit()
{
    mySession.reset();
}

bool CEditorTask::RunStatement(const std::string& statement)
{
    if (mySession)
        mySession->OnCommand(statement);
    return true;
}

void RegisterEditorTask()
{
    tulk::RegisterTaskType<CEditorTask>(CEditorTask::TypeName);
    // The task is registered both as a task type and as an application sub-task factory.
    GetAppTaskPlugins().subTasks[CEditorTask::SubTaskName] = [] { return std::make_unique<CEditorTask>(); };
}
