#pragma once

#include "tulk/kernel/ctask.h"
#include "tulk/util/csingleton.h"

#include <map>
#include <memory>
#include <string>

namespace tulk
{
/// Makes tasks of one class for the task factory; one creator per registered type name.
class CTaskCreator
{
public:
    virtual ~CTaskCreator() = default;
    /// A new task built with its class's default constructor; the caller owns it.
    virtual CTask* Create() const = 0;
};

/// The creator of task class T.
template <class T> class CTaskCreatorOf : public CTaskCreator
{
public:
    CTask* Create() const override { return new T; }
};

/// Scripts name tasks by type ("ui", "game") and running tasks by name ("Game"): the
/// factory creates tasks by type name, owns every task it started, hands them to the
/// kernel, and reaches them by name to pause, resume, stop or give them statements.
/// Type and task names are case-sensitive.
///
/// Deleting the factory deletes its tasks (in ascending name order); shut-down must do so
/// while the kernel and the input dispatcher still exist, since tasks leave both.
class CTaskFactory : public CSingleton<CTaskFactory>
{
public:
    ~CTaskFactory() override;

    /// An earlier creator under the same type name stays; answers whether this one was taken.
    bool RegisterCreator(const std::string& typeName, std::unique_ptr<CTaskCreator> creator);
    /// A new task of that type (owned by the caller), or null when no creator has the name.
    CTask* CreateTask(const std::string& typeName) const;

    /// Creates, names and records a task, then hands it to the kernel, whose Init call gets
    /// the arguments (may be null). False, with an error line, for an unknown type or a
    /// task name already in use; a task whose Init fails still counts as started.
    bool StartTask(const std::string& typeName, const std::string& taskName, int priority,
                   const CScriptArgumentList* arguments);
    void PauseTask(const std::string& taskName);
    void ResumeTask(const std::string& taskName);
    /// A stopped task stays recorded: its name stays taken and statements still reach it.
    void StopTask(const std::string& taskName);
    /// Hands the statement (the text behind "Name::") to the task; answers what the task's
    /// RunStatement answered, or false with an error line when no task has the name.
    bool CallTask(const std::string& taskName, const std::string& statement);

    /// The live task of that name, or null; owned by the factory.
    CTask* FindTask(const std::string& taskName) const;

private:
    friend class CSingleton<CTaskFactory>;
    CTaskFactory();

    std::map<std::string, std::unique_ptr<CTaskCreator>> myCreators;
    std::map<std::string, std::unique_ptr<CTask>> myTasks;
};

/// The task factory, created on first use (it creates the kernel).
inline CTaskFactory& GetTaskFactory()
{
    return CTaskFactory::GetSingleton();
}

/// Registers task class T under the type name.
template <class T> bool RegisterTaskType(const std::string& typeName)
{
    return GetTaskFactory().RegisterCreator(typeName, std::make_unique<CTaskCreatorOf<T>>());
}
} // namespace tulk
