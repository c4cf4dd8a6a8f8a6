/*
 * Links a task's lifetime to the kernel and provides the default ordering, Init and statement
 * handling.
 */
#include "tulk/kernel/ctask.h"

#include "tulk/kernel/ckernel.h"

namespace tulk
{
CTask::~CTask()
{
    CKernel::ForgetTask(this);
}

bool CTask::Less(const CTask& other) const
{
    // Tasks with an interval compare by interval alone and ignore priority.
    if (GetInterval() != 0)
        return GetInterval() < other.GetInterval();
    return GetPriority() < other.GetPriority();
}

bool CTask::Init(const CScriptArgumentList*)
{
    return Init();
}

bool CTask::RunStatement(const std::string&)
{
    return false;
}
} // namespace tulk
