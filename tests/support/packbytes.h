#pragma once

#include "tulk/util/cresourcearchive.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tulk
{
/// Bytes of a pack holding the given files in index order, for tests that need damaged or
/// unusual packs the pack tool would refuse to make.
struct CPackFile
{
    std::string name;
    std::string contents;
};

inline void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

inline std::string MakePackBytes(const std::vector<CPackFile>& files)
{
    std::string bytes(PackCountBytes + PackEntryBytes * files.size(), '\0');
    PutLittleEndian32(bytes, 0, static_cast<uint32_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
    {
        const size_t entry = PackCountBytes + PackEntryBytes * i;
        std::memcpy(&bytes[entry], files[i].name.data(), std::min(files[i].name.size(), PackNameBytes));
        PutLittleEndian32(bytes, entry + PackNameBytes, static_cast<uint32_t>(bytes.size()));
        PutLittleEndian32(bytes, entry + PackNameBytes + 4, static_cast<uint32_t>(files[i].contents.size()));
        bytes += files[i].contents;
    }
    return bytes;
}
} // namespace tulk
