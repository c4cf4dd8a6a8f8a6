/*
 * Serves data files from pack archives in the program folder. At creation the archive opens each
 * known pack, reads its index into a map from name to entry, and keeps the packs in the order they
 * were registered. FindEntry turns a path into a normalized entry name and picks the first pack
 * whose folder prefix matches and that holds the name. Open then hands back a stream that stops at
 * the end of that entry. The free functions decide which paths belong to packs and where a loose
 * file comes first, and GetDataFileIdentity builds a key that makes the same choice as the reader.
 */
#include "tulk/util/cresourcearchive.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <algorithm>
#include <filesystem>

namespace tulk
{
namespace
{
struct PackedFolder
{
    const char* packName;
    const char* folder;
};

// These folders are read only from their packs; IsPackedDataPath checks this table, not
// ImagePackFolders.
constexpr PackedFolder PackedFolders[] = {
    {"gfx.rmd", "data/gfx"},
    {"levels.rmd", "data/levels"},
    {"map.rmd", "data/map"},
    {"tutorials.rmd", "data/tutorials"},
};

// The one packed folder the game writes into; its loose files come before the pack's.
constexpr const char* LooseFirstFolder = "data/map";

// Images are read only from packs, wherever their names point; these folders keep their other
// files (descriptions, scripts) loose as well, so only their images are looked up here.
constexpr PackedFolder ImagePackFolders[] = {
    {"dev.rmd", "data/dev"},
    {"gui.rmd", "data/gui"},
    {"temp.rmd", "data/temp"},
};

// Builds the value byte by byte, so the host's byte order does not matter; bytes 01 02 00 00 give
// 0x0201 = 513.
uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

// The '/' after the prefix keeps "data/gfxtra/a" out of "data/gfx", and the folder name alone is
// not under itself.
bool IsUnderFolder(const std::string& name, const std::string& folder)
{
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           name[folder.size()] == '/';
}

/// Reads and checks the index; on damage answers the reason and leaves `entries` empty.
std::string ReadIndex(std::ifstream& file, std::unordered_map<std::string, CResourceEntry>& entries)
{
    // The size is taken first so that the count and every entry can be checked against it before
    // any of them is used.
    file.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(file.tellg());
    file.seekg(0);
    unsigned char countBytes[PackCountBytes];
    if (fileSize < PackCountBytes || !file.read(reinterpret_cast<char*>(countBytes), PackCountBytes))
        return "too short for its entry count";
    // The count is held in 64 bits, so 72 times the largest 32-bit count cannot overflow; a count
    // of 3 needs 4 + 216 = 220 bytes.
    const uint64_t count = ReadLittleEndian32(countBytes);
    if (PackCountBytes + PackEntryBytes * count > fileSize)
        return "entry count " + std::to_string(count) + " does not fit the file";

    std::vector<unsigned char> index(PackEntryBytes * count);
    if (!file.read(reinterpret_cast<char*>(index.data()), static_cast<std::streamsize>(index.size())))
        return "index cannot be read";
    for (uint64_t i = 0; i < count; ++i)
    {
        const unsigned char* raw = index.data() + i * PackEntryBytes;
        const char* name = reinterpret_cast<const char*>(raw);
        // The terminator must fall inside the 64 name bytes; a name that fills all of them is
        // treated as damage.
        const char* terminator = std::char_traits<char>::find(name, PackNameBytes, '\0');
        if (!terminator)
            return "entry " + std::to_string(i) + " has a name without terminator";
        const size_t nameLength = static_cast<size_t>(terminator - name);
        CResourceEntry entry;
        entry.offset = ReadLittleEndian32(raw + PackNameBytes);
        entry.size = ReadLittleEndian32(raw + PackNameBytes + 4);
        // The offset is widened before the addition so that offset plus size cannot wrap in 32
        // bits and slip past the check.
        if (uint64_t(entry.offset) + entry.size > fileSize)
            return "entry '" + std::string(name, nameLength) + "' runs past the end of the file";
        // With duplicate names, emplace keeps the first entry. Entries added before a later
        // failure stay in the map; AddPack clears them.
        entries.emplace(std::string(name, nameLength), entry);
    }
    return std::string();
}
} // namespace

CResourceStream::CResourceStream(std::ifstream file, const CResourceEntry& entry)
    : myFile(std::move(file)), myEntry(entry)
{
}

bool CResourceStream::IsGood() const
{
    // Reading up to myRead < size makes an entry that is empty or fully read report not good, so
    // Read then returns 0.
    return myFile.is_open() && myFile.good() && myRead < myEntry.size;
}

size_t CResourceStream::Read(char* buffer, size_t bytes)
{
    if (!IsGood())
        return 0;
    // The read is capped at what is left of the entry: a size of 100 with 90 already read allows
    // 10 bytes even when 64 are asked for.
    const size_t wanted = std::min<size_t>(bytes, myEntry.size - myRead);
    myFile.read(buffer, static_cast<std::streamsize>(wanted));
    // gcount is counted rather than the amount wanted, so a pack that is cut short advances only
    // by the bytes that arrived.
    const size_t got = static_cast<size_t>(myFile.gcount());
    myRead += static_cast<uint32_t>(got);
    return got;
}

std::string CResourceStream::ReadAll()
{
    // The string is sized to the rest of the entry, then shrunk to what Read actually delivered.
    std::string data(myEntry.size - myRead, '\0');
    data.resize(Read(data.data(), data.size()));
    return data;
}

// Registration order is lookup priority, because FindEntry takes the first pack that matches.
CResourceArchive::CResourceArchive()
{
    for (const PackedFolder& packed : PackedFolders)
        AddPack(JoinPath(GetProgramFolder(), packed.packName), packed.folder);
    for (const PackedFolder& packed : ImagePackFolders)
        AddPack(JoinPath(GetProgramFolder(), packed.packName), packed.folder);
}

bool CResourceArchive::AddPack(const std::string& packPath, const std::string& folder)
{
    // An unopenable pack returns here, before anything is registered.
    std::ifstream file(ToNativePath(packPath), std::ios::binary);
    if (!file)
        return false;
    Pack pack;
    // The native path is stored so that each Open can reopen the pack. The folder is lowered to
    // match the lower-case entry names.
    pack.path = ToNativePath(packPath);
    pack.folder = ToLower(folder);
    const std::string damage = ReadIndex(file, pack.entries);
    if (!damage.empty())
    {
        // A damaged pack stays registered but empty, so HasPackFor still claims its folder and
        // nothing in that folder is found.
        pack.entries.clear();
        LogLine(LogError, "[ERROR] pack '" + pack.path + "': " + damage + "; it serves no files");
    }
    myPacks.push_back(std::move(pack));
    return damage.empty();
}

bool CResourceArchive::HasPackFor(const std::string& path) const
{
    const std::string name = GetPackEntryName(path);
    return !name.empty() &&
           std::any_of(myPacks.begin(), myPacks.end(),
                       [&name](const Pack& pack) { return IsUnderFolder(name, pack.folder); });
}

std::optional<std::pair<const CResourceArchive::Pack*, const CResourceEntry*>>
CResourceArchive::FindEntry(const std::string& path) const
{
    const std::string name = GetPackEntryName(path);
    if (name.empty())
        return std::nullopt;
    // Packs are searched in registration order, skipping any whose folder the name does not lie
    // under.
    for (const Pack& pack : myPacks)
    {
        if (!IsUnderFolder(name, pack.folder))
            continue;
        const auto found = pack.entries.find(name);
        if (found != pack.entries.end())
            return std::make_pair(&pack, &found->second);
    }
    return std::nullopt;
}

std::unique_ptr<CResourceStream> CResourceArchive::Open(const std::string& path) const
{
    const auto found = FindEntry(path);
    if (!found)
        return nullptr;
    const auto [pack, entry] = *found;
    // Each Open opens its own file, so streams read independently of each other and of the
    // archive.
    std::ifstream file(pack->path, std::ios::binary);
    // After the seek, the stream's first read starts at the entry's first byte.
    if (!file || !file.seekg(entry->offset))
    {
        LogLine(LogError,
                "[ERROR] pack '" + pack->path + "' cannot be read for '" + GetPackEntryName(path) + "'");
        return nullptr;
    }
    return std::make_unique<CResourceStream>(std::move(file), *entry);
}

std::optional<uint32_t> CResourceArchive::GetSize(const std::string& path) const
{
    const auto found = FindEntry(path);
    if (!found)
        return std::nullopt;
    return found->second->size;
}

std::string GetPackEntryName(const std::string& path)
{
    // The program folder with a trailing '/' is the prefix a resolved path must begin with, so
    // "/game" becomes "/game/".
    std::string folder = ToLower(ToNativePath(GetProgramFolder()));
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const std::string resolved = ToLower(ResolveProgramPath(path));
    // Something must follow the prefix: the folder itself, or any path outside it, gives an empty
    // name.
    if (resolved.size() <= folder.size() || resolved.compare(0, folder.size(), folder) != 0)
        return std::string();
    // "./data/gfx", "data//gfx" and "data/x/../gfx" name the same entry, as they name the same
    // loose file.
    const std::string name =
        std::filesystem::path(resolved.substr(folder.size())).lexically_normal().generic_string();
    // After normalizing, "." means the folder itself and a leading ".." climbs out of it (for
    // example "data/../../x" becomes "../x"); both give no name.
    if (name.empty() || name == "." || name == ".." || name.compare(0, 3, "../") == 0)
        return std::string();
    return name;
}

bool IsPackedDataPath(const std::string& path)
{
    const std::string name = GetPackEntryName(path);
    for (const PackedFolder& packed : PackedFolders)
        if (IsUnderFolder(name, packed.folder))
            return true;
    return false;
}

bool IsLooseFirstDataPath(const std::string& path)
{
    // A path outside the program folder gives an empty name, which is never under any folder.
    return IsUnderFolder(GetPackEntryName(path), LooseFirstFolder);
}

std::string GetDataFileIdentity(const std::string& path)
{
    const std::string native = ResolveProgramPath(path);
    // As the reader chooses: a packed folder's file comes from its pack unless the folder lets
    // a loose copy come first and one is there.
    if (IsPackedDataPath(path) && !(IsLooseFirstDataPath(path) && GetFileSize(native)))
        return "[pack] " + JoinPath(ToNativePath(GetProgramFolder()), GetPackEntryName(path));
    return ResolveFileIdentity(native);
}
} // namespace tulk
