/*
 * Shows the sharing service's pop-ups on the application task named "Game". Each call looks that
 * task up again and forwards to its OpenPopUp, which gets the index of a pop-up named by string,
 * or to its ClosePopUp. When the lookup fails, the call logs a warning and shows nothing.
 */
#include "skribo_full/flow/capptaskwebscreens.h"

#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/flow/ctaskmanagercommands.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

namespace
{
CSkriboTaskManager* FindAppTask()
{
    // The dynamic_cast gives null both when no task has that name and when the task found is not a
    // CSkriboTaskManager, so both cases take the warning path.
    auto* task =
        dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask(CAppTaskWebScreens::TaskName));
    if (!task)
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] level sharing: no application task '") +
                                            CAppTaskWebScreens::TaskName + "' to show its pop-ups");
    return task;
}
} // namespace

void CAppTaskWebScreens::OpenConnecting(const std::string& title, const std::string& detail)
{
    if (CSkriboTaskManager* task = FindAppTask())
        task->OpenPopUp(GetPopupIndex("popup_connecting"), title, detail);
}

void CAppTaskWebScreens::OpenMessageBox(const std::string& message, const std::string& closeStatement)
{
    if (CSkriboTaskManager* task = FindAppTask())
        task->OpenPopUp(GetPopupIndex("popup_messagebox"), message, closeStatement);
}

void CAppTaskWebScreens::ClosePopUp()
{
    if (CSkriboTaskManager* task = FindAppTask())
        task->ClosePopUp();
}

CAppTaskWebScreens& GetAppTaskWebScreens()
{
    static CAppTaskWebScreens screens;
    return screens;
}
