/*
 * Installs the application task's pop-up manager factory, so each call builds a CPopUpManager over
 * GetPopUpWebInterface().
 */
#include "skribo_full/app/popupstartup.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/popup/cpopupmanager.h"
#include "skribo_full/popup/ipopupwebinterface.h"

void RegisterPopUps()
{
    GetAppTaskPlugins().makePopUpManager = []
    { return std::make_unique<CPopUpManager>(GetPopUpWebInterface()); };
}
