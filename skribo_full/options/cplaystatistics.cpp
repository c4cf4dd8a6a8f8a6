/*
 * Returns one function-local static record, zero-initialised on first call.
 */
#include "skribo_full/options/cplaystatistics.h"

CPlayStatistics& GetSharedRecord20()
{
    static CPlayStatistics record;
    return record;
}
