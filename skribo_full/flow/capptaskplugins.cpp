#include "skribo_full/flow/capptaskplugins.h"

#include "tulk/kernel/ctask.h"

CAppTaskPlugins& GetAppTaskPlugins()
{
    static CAppTaskPlugins plugins;
    return plugins;
}
