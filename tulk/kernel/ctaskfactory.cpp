/*
 * Owns the tasks that scripts start by name, and the creators that build them by type name.
 * StartTask builds a task through its type's creator, names it, stores it under that name and
 * hands it to the kernel. PauseTask, ResumeTask, StopTask and CallTask look the task up by name
 * and forward the call to the kernel or the task, logging an error when the name is unknown.
 * Destroying the factory deletes every owned task, and each task's destructor takes it out of the
 * kernel's lists.
 */
#include "tulk/kernel/ctaskfactory.h"

#include "tulk/kernel/ckernel.h"
#include "tulk/util/clogger.h"
#include "tulk/util/registrationjournal.h"

namespace tulk
{
CTaskFactory::CTaskFactory()
{
    // Makes sure the kernel singleton exists before any task can be started.
    GetKernel();
}

CTaskFactory::~CTaskFactory()
{
    while (!myTasks.empty())
    {
        // Out of the map first: a task's destructor may still look tasks up by name.
        std::unique_ptr<CTask> task = std::move(myTasks.begin()->second);
        myTasks.erase(myTasks.begin());
        // The task's destructor calls CKernel::ForgetTask, which drops it from the run, paused and
        // scheduler lists.
        task.reset();
    }
    // Creators are cleared only after every task is gone.
    myCreators.clear();
}

bool CTaskFactory::RegisterCreator(const std::string& typeName, std::unique_ptr<CTaskCreator> creator)
{
    // If the type name is already registered, the first creator stays in place and false is
    // returned.
    if (!myCreators.emplace(typeName, std::move(creator)).second)
        return false;
    NoteRegistration("task " + typeName);
    return true;
}

CTask* CTaskFactory::CreateTask(const std::string& typeName) const
{
    const auto creator = myCreators.find(typeName);
    // An unknown type name yields null.
    return creator == myCreators.end() ? nullptr : creator->second->Create();
}

bool CTaskFactory::StartTask(const std::string& typeName, const std::string& taskName, int priority,
                             const CScriptArgumentList* arguments)
{
    if (myCreators.count(typeName) == 0)
    {
        GetLogger().Printf("[ERROR] Trying to start a task %s that doesn't exist.\n", typeName.c_str());
        return false;
    }
    // A second task under a taken name could be reached by no one and freed by no one.
    if (myTasks.count(taskName) != 0)
    {
        GetLogger().Printf(
            "[ERROR] Trying to start a task %s as %s, but a task of that name already exists.\n",
            typeName.c_str(), taskName.c_str());
        return false;
    }
    CTask* task = CreateTask(typeName);
    task->SetPriority(priority);
    task->SetName(taskName);
    // The factory owns the task before the kernel sees it, so a task whose Init fails stays owned
    // and reachable by name.
    myTasks.emplace(taskName, std::unique_ptr<CTask>(task));
    // Runs Init now; on failure the task waits paused in the kernel until ResumeTask.
    GetKernel().AddTask(task, arguments);
    return true;
}

void CTaskFactory::PauseTask(const std::string& taskName)
{
    if (CTask* task = FindTask(taskName))
        GetKernel().PauseTask(task);
    else
        GetLogger().Printf("[ERROR] Trying to pause a task %s that doesn't exist.\n", taskName.c_str());
}

void CTaskFactory::ResumeTask(const std::string& taskName)
{
    if (CTask* task = FindTask(taskName))
        GetKernel().ResumeTask(task);
    else
        GetLogger().Printf("[ERROR] Trying to resume a task %s that doesn't exist.\n", taskName.c_str());
}

void CTaskFactory::StopTask(const std::string& taskName)
{
    // No line end: the text begins whatever line the log delivers next.
    GetLogger().Printf("CTaskFactory::StopTask() called");
    if (CTask* task = FindTask(taskName))
        GetKernel().StopTask(task);
    else
        GetLogger().Printf("[ERROR] Trying to stop a task %s that doesn't exist.\n", taskName.c_str());
}

bool CTaskFactory::CallTask(const std::string& taskName, const std::string& statement)
{
    // The task's answer is returned unchanged; the base CTask answers false.
    if (CTask* task = FindTask(taskName))
        return task->RunStatement(statement);
    GetLogger().Printf("[ERROR] Sorry the namespace or task %s doesn't exist.\n", taskName.c_str());
    return false;
}

CTask* CTaskFactory::FindTask(const std::string& taskName) const
{
    const auto task = myTasks.find(taskName);
    return task == myTasks.end() ? nullptr : task->second.get();
}
} // namespace tulk
