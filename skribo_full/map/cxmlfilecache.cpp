/*
 * Reads each XML file once, keyed by its lower-cased full path so differently spelt names share
 * one entry, and writes back only the entries marked modified.
 */
#include "skribo_full/map/cxmlfilecache.h"

#include "skribo_full/map/mapfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlparser.h"

CXmlFileCache::~CXmlFileCache()
{
    CXmlFileCache::SaveModified();
}

CXmlFileEntry& CXmlFileCache::GetFile(const std::string& filename)
{
    const std::string key = tulk::ToLower(tulk::ResolveProgramPath(filename));
    // operator[] inserts a null slot on a miss, so a null pointer means the file was never read.
    std::unique_ptr<CXmlFileEntry>& entry = myFiles[key];
    if (!entry)
    {
        entry = std::make_unique<CXmlFileEntry>();
        entry->myDocument.Reset(tulk::ReadXmlFile(filename).release());
        entry->myKey = key;
        entry->myPath = filename;
    }
    return *entry;
}

void CXmlFileCache::SaveModified()
{
    for (auto& [key, entry] : myFiles)
    {
        if (!entry->myModified)
            continue;
        entry->myModified = false;
        if (entry->myDocument.IsValid())
            WriteMapFile(*entry->myDocument, entry->myPath);
    }
}
