#pragma once

#include "tulk/kernel/ctimer.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace tulk
{
/// One slot of the start-up record table: two texts, fourteen words (the eighth, ninth and
/// tenth start at -1), a timer, two more words and a list.
struct CTableRecord
{
    std::string first;
    std::string second;
    int32_t words[10] = {0, 0, 0, 0, 0, 0, 0, -1, -1, -1};
    int32_t moreWords[4] = {};
    CTimer timer;
    int32_t lastWords[2] = {};
    std::list<int32_t> entries;
};

/// The table of 200 records that start-up builds and exit frees. Nothing reads it; it is
/// kept because the start-up order builds it between the path separator and the seeds.
class CRecordTable
{
public:
    static constexpr size_t RecordCount = 200;

    static void Build();
    static void Free();
    static const std::vector<CTableRecord>& Get() { return ourRecords; }

private:
    static inline std::vector<CTableRecord> ourRecords;
};
} // namespace tulk
