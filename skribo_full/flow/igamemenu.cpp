#include "skribo_full/flow/igamemenu.h"

namespace
{
CGameMenuFactory& Factory()
{
    static CGameMenuFactory factory;
    return factory;
}
} // namespace

void SetGameMenuFactory(CGameMenuFactory factory)
{
    Factory() = std::move(factory);
}

const CGameMenuFactory& GetGameMenuFactory()
{
    return Factory();
}
