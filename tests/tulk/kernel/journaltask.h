#pragma once

#include "tulk/kernel/ctask.h"

#include <functional>
#include <string>
#include <vector>

namespace tulk
{
using TaskCalls = std::vector<std::string>;

/// A task that writes each call as "name:call" into a shared journal and runs optional
/// actions, so tests can change the kernel's lists from inside a task.
class CJournalTask : public CTask
{
public:
    CJournalTask(const std::string& name, TaskCalls& journal, int priority = 10)
        : CTask(name), myJournal(journal)
    {
        SetPriority(priority);
    }

    bool Init(const CScriptArgumentList* arguments) override
    {
        std::string call = "init";
        for (const auto& argument : *arguments)
            call += " " + argument->GetString();
        Log(call);
        return myInitResult;
    }
    bool Init() override
    {
        Log("init");
        return myInitResult;
    }
    void Update() override
    {
        Log("update");
        if (myOnUpdate)
            myOnUpdate();
    }
    void Exit() override { Log("exit"); }
    void OnPause() override { Log("pause"); }
    void OnResume() override { Log("resume"); }
    bool RunStatement(const std::string& statement) override
    {
        Log("statement " + statement);
        return myAnswersStatements;
    }
    bool PausesOnFocusLoss() const override { return myPausesOnFocusLoss; }

    bool myInitResult = true;
    bool myPausesOnFocusLoss = false;
    bool myAnswersStatements = true;
    std::function<void()> myOnUpdate;

private:
    void Log(const std::string& call) { myJournal.push_back(GetName() + ":" + call); }

    TaskCalls& myJournal;
};
} // namespace tulk
