/*
 * Keeps the replacement gameplay core factory in a function-local static, which
 * SetGameplayCoreFactory overwrites and GetGameplayCoreFactory returns.
 */
#include "skribo_full/flow/igameplaycore.h"

#include "skribo_full/play/cplaybackbase.h"

namespace
{
GameplayCoreFactory& Factory()
{
    static GameplayCoreFactory factory;
    return factory;
}
} // namespace

void SetGameplayCoreFactory(GameplayCoreFactory factory)
{
    Factory() = std::move(factory);
}

const GameplayCoreFactory& GetGameplayCoreFactory()
{
    return Factory();
}
