#pragma once

#include "tulk/kernel/ctask.h"

#include <cstdint>
#include <list>

namespace tulk
{
class CKernel;

/// The kernel's task "TimedTasks": runs the tasks that have an update interval, each one
/// interval of game time after the last. A task that fell behind is updated again in the
/// same pass until it has caught up, its due time advancing by whole intervals. Owned by
/// the kernel; it never owns the tasks it runs.
class CIntervalScheduler : public CTask
{
public:
    explicit CIntervalScheduler(CKernel& kernel);

    using CTask::Init;
    /// Fails while nothing is scheduled, so the scheduler waits paused until its first task.
    bool Init() override { return !myWakeList.empty(); }
    void Update() override;
    /// Stops every scheduled task.
    void Exit() override;

    /// The task runs first one interval from now.
    void Schedule(CTask* task);
    void PauseTask(CTask* task);
    /// For a task whose Init failed: it waits paused until resumed.
    void AddPausedTask(CTask* task) { myPausedTasks.push_back(task); }
    /// A stopped task is dropped, never scheduled again.
    void ResumeTask(CTask* task);
    void RequestSweep() { mySweepRequested = true; }
    /// Drops every reference to a task that is being deleted.
    void ForgetTask(const CTask* task);

private:
    struct CWakeEntry
    {
        CTask* task;
        uint32_t dueTime;
        uint64_t serial;
    };

    void SortWakeList();
    void Sweep();

    CKernel& myKernel;
    /// Ascending due time; entries with equal due times keep their order.
    std::list<CWakeEntry> myWakeList;
    std::list<CTask*> myPausedTasks;
    bool mySweepRequested = false;
    uint64_t myNextSerial = 0;
};
} // namespace tulk
