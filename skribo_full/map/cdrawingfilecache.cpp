/*
 * Keeps parsed drawings on top of the XML file cache. Each file is read once into a drawing group,
 * keyed by its lower-cased name. Saving turns modified drawings back into documents before the
 * base cache writes the files.
 */
#include "skribo_full/map/cdrawingfilecache.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
constexpr const char* DrawingRootName = "DrawingData";
}

CDrawingFileEntry::CDrawingFileEntry() = default;
CDrawingFileEntry::~CDrawingFileEntry() = default;

CDrawingFileCache::~CDrawingFileCache()
{
    // The qualified call runs this class's save directly, so modified drawings are still turned
    // into documents and written while the cache is destroyed.
    CDrawingFileCache::SaveModified();
}

CDrawingFileEntry& CDrawingFileCache::GetDrawing(const std::string& filename)
{
    const std::string key = tulk::ToLower(filename);
    std::unique_ptr<CDrawingFileEntry>& entry = myDrawings[key];
    if (!entry)
    {
        entry = std::make_unique<CDrawingFileEntry>();
        entry->myDrawing = std::make_unique<CSkriboDrawingGroup>();
        entry->myKey = key;
        entry->myPath = filename;
        tulk::XmlReadNode(GetFile(filename).myDocument.Get(), *entry->myDrawing);
    }
    return *entry;
}

void CDrawingFileCache::SaveModified()
{
    for (auto& [key, entry] : myDrawings)
    {
        if (!entry->myModified)
            continue;
        // The flag is cleared even for an entry whose drawing was taken away, so that entry is not
        // visited again.
        entry->myModified = false;
        if (!entry->myDrawing)
            continue;
        CXmlFileEntry& file = GetFile(entry->myPath);
        file.myDocument.Reset(tulk::WriteObjectElement(*entry->myDrawing, DrawingRootName).release());
        file.myModified = true;
    }
    CXmlFileCache::SaveModified();
}
