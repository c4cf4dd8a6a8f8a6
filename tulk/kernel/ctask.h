#pragma once

#include "tulk/console/cscriptvalue.h"

#include <cstdint>
#include <string>

namespace tulk
{
/// Base of every task: the kernel calls Update once per pass of the main loop in ascending
/// priority, or at the task's interval when it has one. Tasks started by scripts belong to
/// the task factory; the kernel's lists hold plain pointers. Deleting a task takes it out of
/// the kernel's lists (its own Exit does not run).
class CTask
{
public:
    CTask() = default;
    explicit CTask(std::string name) : myName(std::move(name)) {}
    virtual ~CTask();
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    /// The run-list order: by interval when this task has one, else by priority.
    virtual bool Less(const CTask& other) const;
    /// With the arguments of a StartTask statement (null when it had none).
    virtual bool Init(const CScriptArgumentList* arguments);
    virtual bool Init() { return true; }
    virtual void Update() = 0;
    virtual void Exit() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void SetPriority(int priority) { myPriority = priority; }
    virtual int GetPriority() const { return myPriority; }
    virtual bool IsDead() const { return myDead; }
    virtual void SetDead(bool dead) { myDead = dead; }
    virtual std::string GetName() const { return myName; }
    virtual void SetName(const std::string& name) { myName = name; }
    /// A task that answers script statements runs this one in its own console.
    virtual bool RunStatement(const std::string& statement);
    virtual bool HasInterval() const { return myInterval != 0; }
    /// Milliseconds of game time between updates; 0 updates on every pass.
    virtual void SetInterval(uint32_t milliseconds) { myInterval = milliseconds; }
    virtual uint32_t GetInterval() const { return myInterval; }
    virtual bool PausesOnFocusLoss() const { return false; }

private:
    std::string myName = "AnonymousTask";
    /// Lower runs earlier.
    int myPriority = 10;
    bool myDead = false;
    uint32_t myInterval = 0;
};
} // namespace tulk
