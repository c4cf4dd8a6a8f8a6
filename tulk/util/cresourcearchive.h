#pragma once

#include "tulk/util/csingleton.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tulk
{
// The pack file (".rmd"), little-endian: a 32-bit entry count, then that many index entries
// of 72 bytes (a zero-terminated name in 64 bytes, a 32-bit offset from the start of the pack,
// a 32-bit size), then the files' bytes. Names are paths relative to the program folder, in
// lower case with "/" separators ("data/gfx/ball.png").
constexpr size_t PackCountBytes = 4;
constexpr size_t PackNameBytes = 64;
constexpr size_t PackEntryBytes = PackNameBytes + 8;

struct CResourceEntry
{
    uint32_t offset = 0;
    uint32_t size = 0;
};

/// One file opened inside a pack; reads never go past the file's entry.
class CResourceStream
{
public:
    CResourceStream(std::ifstream file, const CResourceEntry& entry);

    /// True while the pack is open and bytes of the entry are left to read.
    bool IsGood() const;
    uint32_t GetSize() const { return myEntry.size; }
    /// Reads at most `bytes`, never past the entry; answers how many were read.
    size_t Read(char* buffer, size_t bytes);
    /// The rest of the entry: only the bytes actually read when the pack is cut short.
    std::string ReadAll();

private:
    std::ifstream myFile;
    CResourceEntry myEntry;
    uint32_t myRead = 0;
};

/// The packs of the program folder: "gfx.rmd", "levels.rmd", "map.rmd" and "tutorials.rmd",
/// serving "data/gfx", "data/levels", "data/map" and "data/tutorials", then "dev.rmd",
/// "gui.rmd" and "temp.rmd", serving the images of "data/dev", "data/gui" and "data/temp"
/// (whose other files are read loose). Their indexes are read once, at creation; a missing
/// pack is skipped, a damaged one is logged and serves nothing.
/// The archive never falls back to loose files: whether a path belongs to a pack is the
/// reader's decision (IsPackedDataPath).
class CResourceArchive : public CSingleton<CResourceArchive>
{
public:
    /// Registers a pack for a data folder ("data/gfx"). False when the pack cannot be opened
    /// (nothing is registered) or its index is damaged (it is registered with no entries).
    bool AddPack(const std::string& packPath, const std::string& folder);
    /// The file of that path (relative to the program folder, or absolute inside it; any
    /// case, either slash) from the first registered pack of its folder that holds it.
    std::unique_ptr<CResourceStream> Open(const std::string& path) const;
    /// The size of the file Open would give, from the pack's index (no file is opened); none
    /// when no pack holds it.
    std::optional<uint32_t> GetSize(const std::string& path) const;
    size_t GetPackCount() const { return myPacks.size(); }
    /// Whether a pack for the path's folder is registered (whether or not it holds the path):
    /// then that folder is read from the pack, never from loose files.
    bool HasPackFor(const std::string& path) const;

private:
    friend class CSingleton<CResourceArchive>;
    CResourceArchive();

    struct Pack
    {
        std::string path;
        std::string folder;
        std::unordered_map<std::string, CResourceEntry> entries;
    };

    /// The first registered pack of the path's folder holding it, with its entry; none when
    /// none does.
    std::optional<std::pair<const Pack*, const CResourceEntry*>> FindEntry(const std::string& path) const;

    std::vector<Pack> myPacks;
};

inline CResourceArchive& GetResourceArchive()
{
    return CResourceArchive::GetSingleton();
}

/// The name a pack entry would carry for a path: relative to the program folder, lower case,
/// "/" separators, without "." parts, ".." parts or doubled slashes; empty when the path lies
/// outside the program folder. Every spelling of one file gives the same name.
std::string GetPackEntryName(const std::string& path);
/// True for paths under "data/gfx", "data/levels", "data/map" or "data/tutorials", which are
/// read only from their packs (but see IsLooseFirstDataPath).
bool IsPackedDataPath(const std::string& path);
/// True for paths under "data/map": the game writes its own copies of map files there (changed
/// drawings, the updated map data), so a loose file in the program folder shadows the pack's.
bool IsLooseFirstDataPath(const std::string& path);
/// Which file a reader of data files (the XML reader's ParseXmlFile) reads for a path, as a
/// text that readers keeping what they read use as the file's key: a packed path gives its pack
/// entry (packs ignore case and spelling, see GetPackEntryName), behind the program folder and
/// a mark of its own; any other path gives the loose file as it is on disk, known by its real
/// path (ResolveFileIdentity: links and "." and ".." steps resolved, its case kept). Two
/// spellings of one file give one text; two loose files differing only in case give two.
std::string GetDataFileIdentity(const std::string& path);
} // namespace tulk
