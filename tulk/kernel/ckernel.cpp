#include "tulk/kernel/ckernel.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/platformkeys.h"
#include "tulk/util/clogger.h"

#include <algorithm>

namespace tulk
{
namespace
{
void SleepOneMillisecond()
{
    Sleep(1);
}
} // namespace

/// Tells the kernel when the program gains or loses focus; owned by the kernel.
class CKernel::CFocusListener : public IWindowListener
{
public:
    explicit CFocusListener(CKernel& kernel) : myKernel(kernel) {}

    void OnResize(int, int) override {}
    void OnFocusChange(bool gained) override
    {
        myHasFocus = gained;
        if (gained)
            myKernel.OnFocusGained();
        else
            myKernel.OnFocusLost();
    }
    bool HasFocus() const { return myHasFocus; }

private:
    CKernel& myKernel;
    bool myHasFocus = true;
};

CKernel::CKernel()
    : myFocusListener(std::make_unique<CFocusListener>(*this)), myIdle(SleepOneMillisecond), myScheduler(*this)
{
    AddTask(&myScheduler);
    GetInputDispatcher().AddListener(myFocusListener.get());
}

CKernel::~CKernel()
{
    // The scheduler's own task destructor runs after this body; it must find nothing to do.
    myDestroying = true;
    myFocusListener.reset();
}

void CKernel::AddTask(CTask* task, const CScriptArgumentList* arguments)
{
    if (task->HasInterval())
    {
        if (task->Init())
            myScheduler.Schedule(task);
        else
            myScheduler.AddPausedTask(task);
        return;
    }
    const bool started = arguments != nullptr ? task->Init(arguments) : task->Init();
    if (started)
        InsertInRunList(task);
    else
        myPausedTasks.push_back(task);
}

void CKernel::StopTask(CTask* task)
{
    if (!task->IsDead())
        task->Exit();
    task->SetDead(true);
    if (task->HasInterval())
        myScheduler.RequestSweep();
    else
        mySweepRequested = true;
}

void CKernel::PauseTask(CTask* task)
{
    if (std::find(myRunList.begin(), myRunList.end(), task) == myRunList.end())
    {
        myScheduler.PauseTask(task);
        return;
    }
    task->OnPause();
    if (RemoveFromRunList(task))
        myPausedTasks.push_back(task);
}

void CKernel::ResumeTask(CTask* task)
{
    const auto paused = std::find(myPausedTasks.begin(), myPausedTasks.end(), task);
    if (paused == myPausedTasks.end())
    {
        myScheduler.ResumeTask(task);
        return;
    }
    myPausedTasks.erase(paused);
    if (task->IsDead())
        return;
    task->OnResume();
    InsertInRunList(task);
}

void CKernel::StopAllTasks()
{
    while (!myRunList.empty())
    {
        CTask* task = myRunList.front();
        StopTask(task);
        // Its Exit may have changed the list; the task leaves it wherever it now is.
        RemoveFromRunList(task);
    }
}

void CKernel::RemoveEverything()
{
    myStopAllRequested = true;
    GetLogger().WriteLine("RemoveEveryThing!!\n", LogNormal);
}

void CKernel::ResetIdleFunction()
{
    myIdle = SleepOneMillisecond;
}

int CKernel::Run()
{
    GXOpenInput();
    while (!myRunList.empty())
    {
        RunPass();
        myIdle();
    }
    StopAllTasks();
    SweepDeadTasks();
    GXCloseInput();
    return 0;
}

void CKernel::RunPass()
{
    if (mySweepRequested)
        SweepDeadTasks();
    UpdateRunList();
    if (myStopAllRequested)
        StopAllTasks();
    if (!myRunList.empty() && myFocusListener->HasFocus())
        RunDueTimedTasks();
}

void CKernel::OnFocusLost()
{
    if (!myPauseOnFocusLoss || myStopAllRequested)
        return;
    for (CTask* task : myRunList)
    {
        if (task->PausesOnFocusLoss())
            myFocusPausedTasks.push_back(task);
    }
    const std::list<CTask*> toPause = myFocusPausedTasks;
    for (CTask* task : toPause)
        PauseTask(task);
}

void CKernel::OnFocusGained()
{
    while (!myFocusPausedTasks.empty())
    {
        CTask* task = myFocusPausedTasks.front();
        myFocusPausedTasks.pop_front();
        ResumeTask(task);
    }
}

void CKernel::ForgetTask(CTask* task)
{
    if (!SingletonExists())
        return;
    CKernel& kernel = GetSingleton();
    if (kernel.myDestroying)
        return;
    kernel.RemoveFromRunList(task);
    kernel.myPausedTasks.remove(task);
    kernel.myFocusPausedTasks.remove(task);
    kernel.myUpdatedThisPass.erase(task);
    kernel.myScheduler.ForgetTask(task);
}

void CKernel::InsertInRunList(CTask* task)
{
    auto position = myRunList.begin();
    while (position != myRunList.end() && (*position)->Less(*task))
        ++position;
    myRunList.insert(position, task);
}

bool CKernel::RemoveFromRunList(const CTask* task)
{
    const auto found = std::find(myRunList.begin(), myRunList.end(), task);
    if (found == myRunList.end())
        return false;
    if (myWalking && found == myWalk)
    {
        myWalk = myRunList.erase(found);
        myWalkMoved = true;
    }
    else
    {
        myRunList.erase(found);
    }
    return true;
}

void CKernel::SweepDeadTasks()
{
    for (auto task = myRunList.begin(); task != myRunList.end();)
    {
        if ((*task)->IsDead())
            task = myRunList.erase(task);
        else
            ++task;
    }
    mySweepRequested = false;
}

// A task inserted behind the one being updated runs in this pass; one removed before its
// turn does not; the walk position moves on when its own task leaves the list. Once the program
// is asked to end, no task is updated again: whatever an update would build next (a map after a
// refused level, a menu, the editor) would only hold the end back.
void CKernel::UpdateRunList()
{
    myUpdatedThisPass.clear();
    myWalking = true;
    myWalk = myRunList.begin();
    while (myWalk != myRunList.end())
    {
        if (IsWorkStopRequested())
        {
            myStopAllRequested = true;
            break;
        }
        CTask* task = *myWalk;
        myWalkMoved = false;
        if (!task->IsDead() && myUpdatedThisPass.insert(task).second)
            task->Update();
        if (!myWalkMoved)
            ++myWalk;
    }
    myWalking = false;
}
} // namespace tulk
