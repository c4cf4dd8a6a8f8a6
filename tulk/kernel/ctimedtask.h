#pragma once

#include "tulk/kernel/ctimer.h"

#include <cstdint>

namespace tulk
{
/// Light periodic work: OnTimer is called once its own timer reaches the due time, by the
/// kernel after each pass while the program has focus. A new timed task stands paused at
/// time 0 until started. It belongs to its creator until it is killed; the next firing
/// walk then deletes it, and the creator must drop its pointer.
class CTimedTask
{
public:
    CTimedTask();
    virtual ~CTimedTask();
    CTimedTask(const CTimedTask&) = delete;
    CTimedTask& operator=(const CTimedTask&) = delete;

    virtual void OnTimer() = 0;
    /// From paused: the time restarts at 0 and runs; a running task is left alone.
    virtual void Start();
    virtual void Kill();
    virtual void Pause();
    virtual void Resume();
    /// Milliseconds of the task's own timer.
    virtual uint32_t GetTime() const { return myTimer.GetTime(); }

    void SetInterval(uint32_t milliseconds) { myInterval = milliseconds; }
    uint32_t GetInterval() const { return myInterval; }

private:
    friend void RunDueTimedTasks();

    CTimer myTimer;
    bool myPaused = true;
    uint32_t myInterval = 10;
    uint32_t myDueTime = 0;
    bool myFinished = false;
};

/// Fires every due timed task once, in creation order, and deletes the killed ones. A task
/// late by many intervals fires once, and its next due time counts from then (no catch-up).
/// Tasks created during the walk wait for the next walk; a task deleted during it is skipped.
void RunDueTimedTasks();
} // namespace tulk
