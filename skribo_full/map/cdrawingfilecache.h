#pragma once

#include "skribo_full/map/cxmlfilecache.h"

#include <map>
#include <memory>
#include <string>

class CSkriboDrawingGroup;

/// One drawing of the drawing cache, which owns it and keeps it as long as the cache lives.
struct CDrawingFileEntry
{
    CDrawingFileEntry();
    ~CDrawingFileEntry();

    /// The drawing; never null once the cache has made the entry. A user may put its own
    /// drawing in its place, which the cache then owns.
    std::unique_ptr<CSkriboDrawingGroup> myDrawing;
    /// The lower-case file name: the cache's lookup key only.
    std::string myKey;
    /// The name as first asked for, where the drawing is written back.
    std::string myPath;
    /// Set by a user that changed the drawing; saving writes the file and clears it.
    bool myModified = false;
};

/// The map's drawings (the island and sea pictures), each read at most once while the cache
/// lives, from its file's document in the cache's own XML part. Names are matched without
/// regard to case. Saving writes the drawings marked modified, each as a `DrawingData` file
/// under the name it was first asked by; destroying the cache saves.
class CDrawingFileCache : public CXmlFileCache
{
public:
    CDrawingFileCache() = default;
    ~CDrawingFileCache() override;

    /// The drawing's entry, read on the first request; a missing or unreadable file gives an
    /// empty group.
    CDrawingFileEntry& GetDrawing(const std::string& filename);
    /// Turns every modified drawing into its file's document, then writes the modified files.
    void SaveModified() override;

private:
    /// By key.
    std::map<std::string, std::unique_ptr<CDrawingFileEntry>> myDrawings;
};
