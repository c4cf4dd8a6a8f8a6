/*
 * Keeps every live timed task in one walk-safe list: constructors append to it and destructors
 * remove from it. RunDueTimedTasks walks that list, firing the tasks that are due and deleting the
 * killed ones.
 */
#include "tulk/kernel/ctimedtask.h"

#include "tulk/util/cwalksafelist.h"

namespace tulk
{
namespace
{
CWalkSafeList<CTimedTask*>& GetTimedTasks()
{
    // Never destroyed: static objects may still delete their timed tasks at program exit.
    static auto* tasks = new CWalkSafeList<CTimedTask*>;
    return *tasks;
}
} // namespace

CTimedTask::CTimedTask()
{
    // Restart and then Pause hold the timer at 0, so GetTime reads 0 until Start runs it.
    myTimer.Restart();
    myTimer.Pause();
    GetTimedTasks().Append(this);
}

CTimedTask::~CTimedTask()
{
    GetTimedTasks().Remove(this);
}

void CTimedTask::Start()
{
    if (!myPaused)
        return;
    myPaused = false;
    myTimer.Restart();
    myTimer.Resume();
}

void CTimedTask::Kill()
{
    myPaused = true;
    myFinished = true;
}

void CTimedTask::Pause()
{
    myPaused = true;
    myTimer.Pause();
}

void CTimedTask::Resume()
{
    myPaused = false;
    myTimer.Resume();
}

void RunDueTimedTasks()
{
    CWalkSafeList<CTimedTask*>& tasks = GetTimedTasks();
    tasks.ForEach(
        [&tasks](CTimedTask* task)
        {
            if (task->myFinished)
            {
                delete task;
                return;
            }
            if (task->GetTime() < task->myDueTime)
                return;
            task->OnTimer();
            // Its owner may have deleted it from inside the call.
            if (tasks.WasVisitedRemoved())
                return;
            // Example: with interval 10, a task fired late at 37 is next due at 47, not 40.
            task->myDueTime = task->GetTime() + task->myInterval;
            // A Kill called from inside OnTimer takes effect here, in the same walk.
            if (task->myFinished)
                delete task;
        });
}
} // namespace tulk
