#pragma once

#include "tulk/util/csharedptr.h"
#include "tulk/xml/cxmlnode.h"

#include <map>
#include <memory>
#include <string>

/// One file of an XML file cache. The entry belongs to its cache and lives as long as it does.
struct CXmlFileEntry
{
    /// The parsed file; empty when the file gave no document.
    tulk::CSharedPtr<tulk::CXmlNode> myDocument;
    /// The lower-case full path: the cache's lookup key only.
    std::string myKey;
    /// The name as first asked for, where the document is written back.
    std::string myPath;
    /// Set by a user that changed the document; saving writes the file and clears it.
    bool myModified = false;
};

/// Parsed XML files of the level map, each read at most once while the cache lives. Names are
/// taken relative to the program folder and matched without regard to case; a data/map file
/// is read from the program folder's copy first, then the map pack. Destroying the cache
/// writes the files marked modified.
class CXmlFileCache
{
public:
    CXmlFileCache() = default;
    virtual ~CXmlFileCache();
    CXmlFileCache(const CXmlFileCache&) = delete;
    CXmlFileCache& operator=(const CXmlFileCache&) = delete;

    /// The file's entry, parsed on the first request; a file that cannot be read is kept as an
    /// entry without a document and not read again.
    CXmlFileEntry& GetFile(const std::string& filename);
    /// Writes every modified document to its file (in the program folder), clearing the flags.
    /// A failed write is logged and leaves the old file.
    virtual void SaveModified();

private:
    /// By key.
    std::map<std::string, std::unique_ptr<CXmlFileEntry>> myFiles;
};
