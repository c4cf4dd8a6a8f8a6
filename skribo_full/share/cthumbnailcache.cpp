/*
 * Builds a developer cache of level thumbnails. Build walks a level list and calls RenderLevel for
 * each named file. RenderLevel loads the level into its own physics task and takes that task's
 * ball-and-star drawing. RenderDrawing saves that drawing as XML and paints it twice as PNGs. The
 * path helpers build every cache name from the level's base name, so all three files of a level
 * share one prefix under the cache folder.
 */
#include "skribo_full/share/cthumbnailcache.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/share/drawingpicture.h"
#include "skribo_full/share/pngcodec.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
constexpr const char* CacheFolder = "cache/";
constexpr const char* DrawingDataRoot = "DrawingData";
/// The level space the drawing is given in, and the two picture sizes it is painted at.
constexpr float LevelWidth = 1024.0f;
constexpr float LevelHeight = 768.0f;
// Both sizes keep the level's 4:3 shape, so the unit-square drawing is scaled equally on both
// axes: 1024/768 = 512/384 = 256/192.
constexpr tulk::CVector2 BigThumbSize(512.0f, 384.0f);
constexpr tulk::CVector2 SmallThumbSize(256.0f, 192.0f);

/// Paints the drawing and writes its picture; false, logged, when either fails.
bool WritePicture(CSkriboDrawingData& drawing, const std::string& fileName)
{
    const std::optional<CDrawingPicture> picture = PaintDrawingPicture(drawing);
    if (!picture)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] thumbnail '" + fileName + "': the level paints no picture");
        return false;
    }
    // The sprite size in the picture is not used here; the PNG takes the pixel buffer's own width
    // and height.
    return SaveThumbnailPng(picture->pixels, fileName);
}
} // namespace

// For example, "levels\hill.xml" and "hill.xml" both give "hill".
std::string CThumbnailCache::GetLevelName(const std::string& levelFile)
{
    // Unlike tulk::GetFileNameOnly, a backslash separates too and a name without a folder
    // keeps its name, so that no two levels share "cache/_dd.xml".
    return tulk::RemoveFileExtension(tulk::GetBaseName(levelFile));
}

std::string CThumbnailCache::DrawingDataPath(const std::string& levelFile)
{
    // For "levels/hill.xml" this gives "cache/hill_dd.xml", a relative path that RenderDrawing
    // resolves against the program folder when it makes the folder.
    return CacheFolder + GetLevelName(levelFile) + "_dd.xml";
}

std::string CThumbnailCache::BigThumbPath(const std::string& levelFile)
{
    return CacheFolder + GetLevelName(levelFile) + "_big_thumb.png";
}

std::string CThumbnailCache::SmallThumbPath(const std::string& levelFile)
{
    return CacheFolder + GetLevelName(levelFile) + "_small_thumb.png";
}

bool CThumbnailCache::RenderDrawing(const CSkriboDrawingData& drawing, const std::string& levelFile)
{
    std::string error;
    // Only the drawing-data file's parent folder is made; the two PNG paths share the same cache
    // folder, so this covers them too.
    if (!tulk::CreateParentFolders(tulk::ResolveProgramPath(DrawingDataPath(levelFile)), error))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] thumbnails: " + error);
        return false;
    }
    // The caller's drawing is const and Scale changes a drawing in place, so all scaling happens
    // on a clone; a failed clone writes nothing.
    const std::unique_ptr<CSkriboDrawingData> unit = CloneDrawingData(&drawing);
    if (!unit)
        return false;
    // The XML keeps the drawing in level space, before any scaling. A failed save still lets both
    // pictures be tried and only makes the result false.
    bool written = tulk::SaveXmlFile(*unit, DrawingDataPath(levelFile), DrawingDataRoot);
    // The unit square stands for the whole level; each picture scales it up from there.
    unit->Scale(tulk::CVector2(1.0f / LevelWidth, 1.0f / LevelHeight), tulk::CVector2());
    // The big picture gets its own clone so that unit can be scaled again for the small one.
    // Scaling one drawing twice would compound: a unit width of 1 would become 512, then 131072.
    const std::unique_ptr<CSkriboDrawingData> big = CloneDrawingData(unit.get());
    big->Scale(BigThumbSize, tulk::CVector2());
    // WritePicture comes before && so each picture is still written after an earlier failure.
    written = WritePicture(*big, BigThumbPath(levelFile)) && written;
    unit->Scale(SmallThumbSize, tulk::CVector2());
    return WritePicture(*unit, SmallThumbPath(levelFile)) && written;
}

bool CThumbnailCache::RenderLevel(const std::string& levelFile)
{
    // The level is loaded into this fresh task, whose ball-and-star drawings are then taken, so
    // each picture shows only this level.
    CPhysicsTask task;
    CSkriboLevel level(task);
    // A failed load only logs; the cache is still written from whatever the task holds.
    if (!level.LoadLevel(levelFile))
        tulk::LogLine(tulk::LogWarning, "[WARNING] thumbnails: level '" + levelFile +
                                            "' does not load; its cache shows an empty level");
    const std::unique_ptr<CSkriboDrawingGroup> drawing = task.CreateBallAndStarDrawings();
    return RenderDrawing(*drawing, levelFile);
}

int CThumbnailCache::Build(const CSkriboLevelList& levels)
{
    int rendered = 0;
    // Only levels whose RenderLevel returned true are counted. A level with one failed file is
    // left out of the count, but its other files stay written.
    for (int index = 0; index < levels.GetEntryCount(); ++index)
    {
        const std::string levelFile = levels.GetFilename(index);
        if (!levelFile.empty() && RenderLevel(levelFile))
            ++rendered;
    }
    return rendered;
}

bool SaveThumbnailPng(const tulk::CPixelBuffer& pixels, const std::string& fileName)
{
    CPngPicture picture;
    picture.width = pixels.width;
    picture.height = pixels.height;
    // Outside 1..MaxPngSide the rgba bytes stay empty while the width and height are still set, so
    // the encoder sees the size and refuses it. The size_t products keep the byte count from
    // overflowing int.
    if (pixels.width > 0 && pixels.height > 0 && pixels.width <= MaxPngSide && pixels.height <= MaxPngSide)
    {
        picture.rgba.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
        uint8_t* out = picture.rgba.data();
        for (int row = 0; row < pixels.height; ++row)
        {
            // Rows run top to bottom and columns left to right, four bytes per pixel, which is the
            // order the PNG's rows take.
            for (int column = 0; column < pixels.width; ++column, out += 4)
                PutArgbPixel(out, pixels.GetShownPixel(column, row));
        }
    }
    // A size the encoder refuses is logged there.
    return SavePngFile(picture, fileName) == PngError::None;
}
