/*
 * Holds one sub-task screen and at most one pop-up manager over it, and routes the kernel's calls
 * between them. Init copies the start arguments and picks the sub-task from the plugins' creator
 * table by the first text argument, then builds the own console. Update drives the pop-up while it
 * lives, with the sub-task paused, and the sub-task otherwise. Statements meet the own console
 * first, Esc and Enter go to an open pop-up next, and the rest reach the sub-task.
 */
#include "skribo_full/flow/cskribotaskmanager.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/ctaskmanagercommands.h"
#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlnodepool.h"

namespace
{
/// A copy of the list, each value keeping its kind.
tulk::CScriptArgumentList CopyArguments(const tulk::CScriptArgumentList& arguments)
{
    tulk::CScriptArgumentList copy;
    for (const std::unique_ptr<tulk::CScriptValue>& argument : arguments)
    {
        // Any value that is not a string is copied as a number.
        if (argument->IsKind(tulk::ScriptValueKind::String))
            copy.push_back(std::make_unique<tulk::CScriptString>(argument->GetString()));
        else
            copy.push_back(std::make_unique<tulk::CScriptNumber>(argument->GetNumber()));
    }
    return copy;
}
} // namespace

CSkriboTaskManager::CSkriboTaskManager()
{
    GetCamera();
}

CSkriboTaskManager::~CSkriboTaskManager()
{
    myCommands.reset();
    myPopUpManager.reset();
    mySubTask.reset();
    // The window-listener base leaves the input dispatcher.
}

bool CSkriboTaskManager::Init(const tulk::CScriptArgumentList* arguments)
{
    tulk::GetInputDispatcher().AddListener(this);
    PreloadTitleImages();
    tulk::CScriptArgumentList subTaskArguments;
    // The list is copied because StartSubTaskFromArguments takes the name off it, and the caller's
    // list is const.
    if (arguments)
        subTaskArguments = CopyArguments(*arguments);
    StartSubTaskFromArguments(subTaskArguments);
    // Made after the sub-task starts, so statements run during that sub-task's Init skip the own
    // console and go straight to the sub-task.
    myCommands = std::make_unique<CTaskManagerCommands>(*this);
    WarnIfNothingCanBeSaved();
    return true;
}

void CSkriboTaskManager::Update()
{
    if (myPopUpManager)
    {
        if (myPopUpManager->IsFinished())
        {
            myPopUpManager.reset();
            if (mySubTask)
                mySubTask->OnResume();
        }
        else
            myPopUpManager->Update();
        // The sub-task gets no Update in any frame the pop-up manager was present, even the one in
        // which it finished and the sub-task was resumed.
        return;
    }
    if (mySubTask)
        mySubTask->Update();
}

void CSkriboTaskManager::Exit()
{
    tulk::GetInputDispatcher().RemoveListener(this);
    if (mySubTask)
    {
        mySubTask->Exit();
        return;
    }
    myCommands.reset();
    CCursorManager::DeleteSingleton();
    tulk::LogLine(tulk::LogSuccess, "Unloading fade images");
    UnloadTitleImages();
}

void CSkriboTaskManager::OnPause()
{
    if (mySubTask)
        mySubTask->OnPause();
}

void CSkriboTaskManager::OnResume()
{
    if (mySubTask)
        mySubTask->OnResume();
}

bool CSkriboTaskManager::RunStatement(const std::string& statement)
{
    if (myCommands)
    {
        const std::string result = myCommands->RunStatement(statement);
        const bool isKey = statement == "EscPressed()" || statement == "EnterPressed()";
        // The dump is written after the own console has run the statement, and the statement then
        // still goes on to the sub-task.
        if (statement == "DebugMemoryDump()")
            WriteMemoryDump();
        else if (isKey && myPopUpManager)
        {
            // With a pop-up open, Esc and Enter stop here and never reach the sub-task.
            if (statement == "EscPressed()")
                myPopUpManager->Close();
            else
                myPopUpManager->OnEnter();
            return true;
        }
        else if (result.empty())
            return true;
    }
    if (mySubTask)
        return mySubTask->RunStatement(statement);
    // With no sub-task, any statement the own console passes on still counts as handled.
    return true;
}

void CSkriboTaskManager::OnFileDropped(const std::string& fileName)
{
    tulk::LogLine(tulk::LogSuccess, "Drag-n-dropped: " + fileName);
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, fileName);
    StartSubTask("Editor", &arguments);
}

void CSkriboTaskManager::StartSubTask(const std::string& name, const tulk::CScriptArgumentList* arguments)
{
    if (mySubTask)
        mySubTask->Exit();
    const CAppTaskPlugins& plugins = GetAppTaskPlugins();
    if (plugins.resetCameraAnimator)
        plugins.resetCameraAnimator();
    GetCamera().ResetCameraTransform();
    GetCursorManager().Reset();
    mySubTask.reset();
    // A program asked to end opens no new screen on its way out.
    if (tulk::IsWorkStopRequested())
        return;
    // The lookup is by exact name; an empty name, when the first start argument was not text,
    // finds a creator only if the table has one under the empty string.
    const auto creator = plugins.subTasks.find(name);
    // The old sub-task is already deleted, so a failed lookup leaves none until the next switch.
    if (creator == plugins.subTasks.end() || !creator->second)
    {
        tulk::LogLine(tulk::LogError, "CSkriboTaskManager - couldnt create new task called: " + name);
        return;
    }
    mySubTask = creator->second();
    // The new sub-task may switch again from inside its Init: nothing of it is touched after.
    if (tulk::CTask* subTask = mySubTask.get())
        subTask->Init(arguments);
}

void CSkriboTaskManager::StartSubTaskFromArguments(tulk::CScriptArgumentList& arguments)
{
    std::string name;
    // Only a text first argument names the sub-task; otherwise the name stays empty and every
    // argument passes on.
    if (!arguments.empty() && tulk::IsArgumentOfKind(arguments, 0, tulk::ScriptValueKind::String))
    {
        name = tulk::GetArgumentString(arguments, 0);
        tulk::RemoveFirstArgument(arguments);
    }
    StartSubTask(name, arguments.empty() ? nullptr : &arguments);
}

void CSkriboTaskManager::OpenPopUp(int kind, const std::string& title, const std::string& text)
{
    if (!myPopUpManager)
    {
        const CAppTaskPlugins& plugins = GetAppTaskPlugins();
        if (!plugins.makePopUpManager)
        {
            tulk::LogLine(tulk::LogWarning, "[WARNING] OpenPopUp: no pop-up windows in this build");
            return;
        }
        // Paused before the manager exists, so the sub-task is already still when the pop-up is
        // built.
        if (mySubTask)
            mySubTask->OnPause();
        myPopUpManager = plugins.makePopUpManager();
        // A factory that returns nothing undoes the pause, and no pop-up opens.
        if (!myPopUpManager)
        {
            if (mySubTask)
                mySubTask->OnResume();
            return;
        }
    }
    // An existing manager is reused without pausing the sub-task again.
    myPopUpManager->Open(kind, title, text);
}

void CSkriboTaskManager::ClosePopUp()
{
    if (myPopUpManager)
        myPopUpManager->Close();
}

void CSkriboTaskManager::WarnIfNothingCanBeSaved()
{
    if (tulk::CanWriteInFolder(tulk::GetProgramFolder()))
        return;
    tulk::LogLine(tulk::LogError, "[ERROR] nothing can be saved in the program folder '" +
                                      tulk::GetProgramFolder() + "': progress and options will be lost");
    // Init calls this after starting the sub-task, so that sub-task is paused while the box shows.
    OpenPopUp(GetPopupIndex("popup_messagebox"),
              "Nothing can be saved in the game's folder: your progress and options will be lost.",
              "Game::ClosePopUp()");
}

void CSkriboTaskManager::WriteMemoryDump() const
{
    const tulk::CXmlNodePool& pool = tulk::CXmlNodePool::GetInstance();
    // The logger is left at this level after the dump.
    tulk::GetLogger().SetLevel(tulk::LogSuccess);
    tulk::GetLogger() << "CMemoryPool Dump: " << static_cast<unsigned long>(pool.GetChunkCount()) << " / "
                      << static_cast<unsigned long>(pool.GetLiveCount()) << tulk::Write;
}

void RegisterAppTaskFactory(const std::string& typeName)
{
    tulk::RegisterTaskType<CSkriboTaskManager>(typeName);
}
