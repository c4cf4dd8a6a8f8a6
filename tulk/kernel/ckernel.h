#pragma once

#include "tulk/kernel/cintervalscheduler.h"
#include "tulk/kernel/ctask.h"
#include "tulk/util/csingleton.h"

#include <functional>
#include <list>
#include <memory>
#include <unordered_set>

namespace tulk
{
/// Runs the tasks: the main loop updates every running task once per pass in ascending
/// priority (a new task before older ones of equal priority), then fires the due timed
/// tasks while the program has focus, then idles 1 ms. The loop ends when no task runs; once
/// the program is asked to end (RequestWorkStop: SIGTERM, SIGINT) no task is updated again and
/// every one is stopped at the end of the pass, as RemoveEverything does.
///
/// A started task is in exactly one of: the run list, the paused list (paused, or its Init
/// failed), or the interval scheduler's lists. A stopped task is dead: it gets no further
/// update, leaves the run list at the next sweep, and is never resumed.
class CKernel : public CSingleton<CKernel>
{
public:
    ~CKernel() override;

    /// Init runs now (with the arguments unless the task has an interval); a task whose
    /// Init fails waits paused and runs once resumed, without a second Init.
    void AddTask(CTask* task, const CScriptArgumentList* arguments = nullptr);
    /// Runs the task's Exit unless it is dead already, and marks it dead.
    void StopTask(CTask* task);
    void PauseTask(CTask* task);
    void ResumeTask(CTask* task);
    /// Stops every task of the run list now; paused tasks are left alone.
    void StopAllTasks();
    /// Stops everything at the end of the current pass, and at the end of every later one.
    void RemoveEverything();

    /// The main loop; returns 0 when no task is left running.
    int Run();
    /// One pass of the main loop, without the idle wait.
    void RunPass();
    /// What the loop does between passes: sleeps 1 ms unless replaced (tests advance a
    /// fake clock here; the graphics task sleeps until the next frame is due).
    void SetIdleFunction(std::function<void()> idle) { myIdle = std::move(idle); }
    /// Back to sleeping 1 ms between passes.
    void ResetIdleFunction();

    void OnFocusLost();
    void OnFocusGained();
    void SetPauseOnFocusLoss(bool pause) { myPauseOnFocusLoss = pause; }
    bool GetPauseOnFocusLoss() const { return myPauseOnFocusLoss; }

    const std::list<CTask*>& GetRunList() const { return myRunList; }

    /// Called by a task's destructor: drops every reference to it. Builds no kernel.
    static void ForgetTask(CTask* task);

private:
    friend class CSingleton<CKernel>;
    class CFocusListener;

    CKernel();

    void InsertInRunList(CTask* task);
    bool RemoveFromRunList(const CTask* task);
    void SweepDeadTasks();
    void UpdateRunList();

    std::list<CTask*> myRunList;
    std::list<CTask*> myPausedTasks;
    std::list<CTask*> myFocusPausedTasks;
    std::unique_ptr<CFocusListener> myFocusListener;
    bool mySweepRequested = false;
    bool myStopAllRequested = false;
    bool myPauseOnFocusLoss = true;
    bool myDestroying = false;
    std::function<void()> myIdle;

    // The pass in progress: the walk position (moved on when its task leaves the run list)
    // and the tasks already updated, so a task paused and resumed mid-pass runs only once.
    bool myWalking = false;
    bool myWalkMoved = false;
    std::list<CTask*>::iterator myWalk;
    std::unordered_set<const CTask*> myUpdatedThisPass;

    CIntervalScheduler myScheduler;
};

/// The kernel, created on first use.
inline CKernel& GetKernel()
{
    return CKernel::GetSingleton();
}
} // namespace tulk
