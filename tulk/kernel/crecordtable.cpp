/*
 * Fills the static record table with default records and releases its storage again.
 */
#include "tulk/kernel/crecordtable.h"

namespace tulk
{
void CRecordTable::Build()
{
    ourRecords.assign(RecordCount, CTableRecord());
}

void CRecordTable::Free()
{
    std::vector<CTableRecord>().swap(ourRecords);
}
} // namespace tulk
