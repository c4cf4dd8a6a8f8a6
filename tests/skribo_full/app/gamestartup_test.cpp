/*
 * Checks that RegisterGameStartup creates the camera singleton and records "task skribo" in the
 * registration journal. It also checks that the task factory then builds a CSkriboTaskManager
 * under that name, with the name "AnonymousTask" and priority 10.
 */
#include "skribo_full/app/gamestartup.h"

#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/registrationjournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
TEST(GameStartup, RegistersTheApplicationTaskAndMakesTheCamera)
{
    // The camera, the factory and the journal are cleared first, so state left by earlier tests
    // cannot make the checks pass.
    CCamera::DeleteSingleton();
    tulk::CTaskFactory::DeleteSingleton();
    tulk::ClearRegistrationJournal();
    RegisterGameStartup();
    EXPECT_TRUE(CCamera::SingletonExists());
    const std::vector<std::string>& journal = tulk::GetRegistrationJournal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "task skribo"), journal.end());
    const std::unique_ptr<tulk::CTask> task(tulk::GetTaskFactory().CreateTask("skribo"));
    EXPECT_NE(dynamic_cast<CSkriboTaskManager*>(task.get()), nullptr);
    EXPECT_EQ(task->GetName(), "AnonymousTask");
    EXPECT_EQ(task->GetPriority(), 10);
    tulk::CTaskFactory::DeleteSingleton();
}
} // namespace
