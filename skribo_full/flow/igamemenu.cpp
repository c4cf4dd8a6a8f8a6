/*
 * Holds the single menu factory table, created on first use.
 */
#include "skribo_full/flow/igamemenu.h"

CGameMenuFactory& GetGameMenuFactory()
{
    static CGameMenuFactory factory;
    return factory;
}
