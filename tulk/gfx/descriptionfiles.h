#pragma once

#include "tulk/xml/cxmlnode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace tulk
{
/// Our description files (sprites, brushes) are a few kilobytes; a larger file (a level that
/// names itself, say) is never read as one.
constexpr uint64_t MaxDescriptionFileBytes = 64 * 1024;

/// The same file gives the same key however its name is written (either slash, ".", "..",
/// doubled slashes, links, the program folder or /proc/self/cwd in front), and two files give
/// two keys: a packed file is known by its pack entry (packs ignore case), a loose one by its
/// real path, its case kept (GetDataFileIdentity). A cache kept by it holds one entry a file.
std::string DescriptionFileKey(const std::string& fileName);

/// The tree of a description file, or null when it cannot be read or is larger than
/// MaxDescriptionFileBytes; each failure is logged as one warning naming the file, `what` it
/// was to be ("sprite description", "brush file") and `standIn`, what takes its place.
CXmlNodePtr ReadDescriptionFile(const std::string& fileName, const std::string& what,
                                const std::string& standIn);

/// The description files of one kind a reader has read, each read once however its name is
/// spelt (DescriptionFileKey): what it gave, a tree or none (logged then), is kept, so a level
/// naming one file for hundreds of objects reads it once and is told once. While a data-file
/// account is set (see IDataFileAccount), the first read of a file is charged to it first, its
/// size or, for a file that is not there, the least a read costs; a refused read reads nothing
/// and keeps nothing. Owns the trees.
class CDescriptionFiles
{
public:
    /// `what` and `standIn` as ReadDescriptionFile takes them.
    CDescriptionFiles(std::string what, std::string standIn);

    /// The tree of the file under the key (DescriptionFileKey(fileName)); null when it gives
    /// none or the account refused the read. `chargeEveryUse`: a file named inside another
    /// data file is charged again at every use, for each use makes everything it describes
    /// anew.
    CXmlNode* Find(const std::string& key, const std::string& fileName, bool chargeEveryUse);
    /// Forgets every file read: tests and fuzzing give one name new contents.
    void Clear() { myFiles.clear(); }

private:
    struct CFile
    {
        CXmlNodePtr root;
        /// The file's size when it was read; none when nothing was there.
        std::optional<uint64_t> bytes;
    };

    std::string myWhat;
    std::string myStandIn;
    std::unordered_map<std::string, CFile> myFiles;
};
} // namespace tulk
