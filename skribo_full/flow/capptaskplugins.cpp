/*
 * Holds the single plugin table as a function-local static, created on first call.
 */
#include "skribo_full/flow/capptaskplugins.h"

CAppTaskPlugins& GetAppTaskPlugins()
{
    static CAppTaskPlugins plugins;
    return plugins;
}
