#pragma once

#include <string>

namespace tulk
{
struct CPixelBuffer;
}
class CSkriboDrawingData;
class CSkriboLevelList;

/// The file names of the thumbnail cache, a developer tool's output under "cache": for each
/// level its picture as drawing data and a big and a small PNG of it. Nothing in the game
/// reads them back.
class CThumbnailCache
{
public:
    /// The level's name in the cache: the last part of the file name ("/" and "\" both
    /// separate; a name without either is used whole) without its last extension.
    static std::string GetLevelName(const std::string& levelFile);
    static std::string DrawingDataPath(const std::string& levelFile);
    static std::string BigThumbPath(const std::string& levelFile);
    static std::string SmallThumbPath(const std::string& levelFile);

    /// Writes the cache files of a level from its drawing (its drawings, ball and stars in the
    /// 1024 x 768 level space): the drawing as drawing data, then pictures of it painted at
    /// 512 x 384 and 256 x 192 for the whole level. The folder is made when missing. False,
    /// logged, when a file was not written.
    static bool RenderDrawing(const CSkriboDrawingData& drawing, const std::string& levelFile);
    /// Reads the level (relative to the program folder or its packs) into a world of its own
    /// and writes its cache files from that world's picture. A level that does not read is
    /// logged and its files show the empty world. False, logged, when a file was not written.
    static bool RenderLevel(const std::string& levelFile);
    /// The cache of every entry of the list that names a file (empty entries are skipped).
    /// Answers how many levels had all their files written.
    static int Build(const CSkriboLevelList& levels);
};

/// Writes the pixels as an RGBA PNG of the buffer's width x height, pixel (column, row) being
/// the buffer's shown pixel there (transparent black outside the words). False, logged, when
/// nothing was written.
bool SaveThumbnailPng(const tulk::CPixelBuffer& pixels, const std::string& fileName);
