/*
 * Keeps interval tasks in a wake list sorted by due game time and, on each update, runs every task
 * whose due time has passed, then moves its due time on by its interval. Schedule, PauseTask and
 * ResumeTask move tasks between the wake list and the paused list. The kernel's StopTask only
 * marks a task dead and requests a sweep, which the next Update performs. Each entry carries a
 * serial, so it can be found again after a task's update has reshuffled the list.
 */
#include "tulk/kernel/cintervalscheduler.h"

#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/ckernel.h"

#include <algorithm>

namespace tulk
{
namespace
{
constexpr int SchedulerPriority = 100;
} // namespace

CIntervalScheduler::CIntervalScheduler(CKernel& kernel) : CTask("TimedTasks"), myKernel(kernel)
{
    // The scheduler has no interval, so the kernel orders it by this priority: after tasks left at
    // the default of 10.
    SetPriority(SchedulerPriority);
}

void CIntervalScheduler::Update()
{
    if (mySweepRequested)
        Sweep();
    while (!myWakeList.empty())
    {
        // A copy, because the task's update may erase the front entry.
        const CWakeEntry first = myWakeList.front();
        if (first.task->IsDead())
        {
            myWakeList.pop_front();
            continue;
        }
        // A task runs only once game time is past its due time: scheduled at 1000 with interval
        // 50, it is due at 1050 and first runs at 1051.
        if (GetGameTime() <= first.dueTime)
            return;
        first.task->Update();
        // The update may have paused, stopped or deleted the task, or scheduled others.
        const auto entry = std::find_if(myWakeList.begin(), myWakeList.end(),
                                        [&first](const CWakeEntry& e) { return e.serial == first.serial; });
        // The update removed this entry, for instance by pausing the task.
        if (entry == myWakeList.end())
            continue;
        if (first.task->IsDead())
        {
            myWakeList.erase(entry);
            continue;
        }
        // An interval set to 0 meanwhile still advances, so the catch-up always ends.
        entry->dueTime += std::max<uint32_t>(first.task->GetInterval(), 1);
        // Catch-up example: due 1050, interval 50, time 1120. It runs, is due at 1100, runs again,
        // is due at 1150, and the loop returns.
        SortWakeList();
    }
}

void CIntervalScheduler::Exit()
{
    while (!myWakeList.empty())
    {
        const uint64_t serial = myWakeList.front().serial;
        // Removal goes by serial, so each round drops one entry even if stopping the task changed
        // the list.
        myKernel.StopTask(myWakeList.front().task);
        myWakeList.remove_if([serial](const CWakeEntry& e) { return e.serial == serial; });
    }
}

void CIntervalScheduler::Schedule(CTask* task)
{
    // While the list is empty the scheduler sits paused in the kernel, so the first task wakes it.
    if (myWakeList.empty())
        myKernel.ResumeTask(this);
    myWakeList.push_back({task, GetGameTime() + task->GetInterval(), myNextSerial++});
    SortWakeList();
}

void CIntervalScheduler::PauseTask(CTask* task)
{
    const auto entry = std::find_if(myWakeList.begin(), myWakeList.end(),
                                    [task](const CWakeEntry& e) { return e.task == task; });
    if (entry == myWakeList.end())
        return;
    task->OnPause();
    // Every entry of the task leaves the wake list; the paused list then holds it once.
    myWakeList.remove_if([task](const CWakeEntry& e) { return e.task == task; });
    myPausedTasks.push_back(task);
}

void CIntervalScheduler::ResumeTask(CTask* task)
{
    const auto paused = std::find(myPausedTasks.begin(), myPausedTasks.end(), task);
    if (paused == myPausedTasks.end())
        return;
    myPausedTasks.erase(paused);
    // A task stopped while paused is dropped here and not scheduled again.
    if (task->IsDead())
        return;
    task->OnResume();
    Schedule(task);
}

void CIntervalScheduler::ForgetTask(const CTask* task)
{
    myWakeList.remove_if([task](const CWakeEntry& e) { return e.task == task; });
    myPausedTasks.remove(const_cast<CTask*>(task));
}

void CIntervalScheduler::SortWakeList()
{
    // std::list::sort is stable: equal due times keep their order.
    myWakeList.sort([](const CWakeEntry& a, const CWakeEntry& b) { return a.dueTime < b.dueTime; });
}

void CIntervalScheduler::Sweep()
{
    myWakeList.remove_if([](const CWakeEntry& e) { return e.task->IsDead(); });
    mySweepRequested = false;
}
} // namespace tulk
