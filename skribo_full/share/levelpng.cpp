#include "skribo_full/share/levelpng.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/share/drawingpicture.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/checksum.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <algorithm>
#include <cmath>

namespace
{
/// 1/256 and 1/192 as single-precision factors: the sampling grid of the level picture.
constexpr float ColumnStep = 0.00390625f;
constexpr float RowStep = 0.0052083335f;
/// The drawing is painted at half its size before the picture samples it.
constexpr float HalfSize = 0.5f;

CPngPicture MakeBlankPicture(int width, int height)
{
    CPngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return picture;
}

// The decoder refuses texts past MaxPngTextBytes before inflating them; a level the level
// reader takes, with the short texts beside it, must still fit.
static_assert(MaxPngTextBytes >= CSkriboLevel::MaxFileBytes + 4096, "a level picture's texts hold a level");

void LogFailure(const std::string& fileName, const std::string& what)
{
    tulk::LogLine(tulk::LogError, "[ERROR] level picture '" + fileName + "': " + what);
}

/// The decoder's number, with the reason where the number alone would leave an author guessing.
std::string DescribeDecodeFailure(PngError error)
{
    if (error != PngError::TooMuchText)
        return DescribePngError(error);
    return DescribePngError(error) + ": its texts are more than " + std::to_string(MaxPngTextChunks) +
           " chunks or " + std::to_string(MaxPngTextBytes) +
           " bytes once inflated (more than a level may ask for)";
}

/// The last text of each key, empty when the key is missing.
std::string FindText(const CPngPicture& picture, const std::string& key)
{
    std::string found;
    for (const CPngText& text : picture.texts)
    {
        if (text.key == key)
            found = text.text;
    }
    return found;
}
} // namespace

CPngPicture SampleLevelPicture(const tulk::CPixelBuffer& pixels, int width, int height)
{
    CPngPicture picture = MakeBlankPicture(LevelPngWidth, LevelPngHeight);
    const float columnFactor = float(width) * ColumnStep;
    const float rowFactor = float(height) * RowStep;
    uint8_t* out = picture.rgba.data();
    for (int y = 0; y < LevelPngHeight; ++y)
    {
        const int row = int(std::floor(float(y) * rowFactor));
        for (int x = 0; x < LevelPngWidth; ++x, out += 4)
            PutArgbPixel(out, pixels.GetShownPixel(int(std::floor(float(x) * columnFactor)), row));
    }
    return picture;
}

bool SaveLevelPng(const std::string& fileName, const tulk::CXmlNode& level, const tulk::CPixelBuffer& pixels,
                  int width, int height)
{
    CPngPicture picture = SampleLevelPicture(pixels, width, height);
    const std::string levelText = tulk::WriteXmlString(level, true);
    picture.texts = {
        {LevelTextKey, levelText},
        {ChecksumKey, tulk::ComputeStringChecksum(levelText)},
        {VersionKey, LevelPngVersion},
    };
    return SavePngFile(picture, fileName) == PngError::None;
}

bool SaveLevelPngOfDrawing(const std::string& fileName, const tulk::CXmlNode& level,
                           const CSkriboDrawingData& drawing)
{
    const std::unique_ptr<CSkriboDrawingData> half = CloneDrawingData(&drawing);
    if (half)
        half->Scale(tulk::CVector2(HalfSize, HalfSize), tulk::CVector2());
    const std::optional<CDrawingPicture> picture = half ? PaintDrawingPicture(*half) : std::nullopt;
    if (!picture)
    {
        LogFailure(fileName, "the level paints no picture; nothing was written");
        return false;
    }
    return SaveLevelPng(fileName, level, picture->pixels, picture->width, picture->height);
}

namespace
{
/// The level a picture carries: LoadLevelPng inside its window of work.
tulk::CXmlNodePtr ReadLevelPng(const std::string& fileName)
{
    CPngPicture picture;
    const PngError decoded = DecodePngFile(fileName, picture);
    if (decoded != PngError::None)
    {
        // Stopped work is refused by LoadLevelPng, in its own line.
        if (decoded != PngError::Stopped)
            LogFailure(fileName, DescribeDecodeFailure(decoded));
        return nullptr;
    }
    const std::string levelText = FindText(picture, LevelTextKey);
    // As a level file: its tree would take many times its size.
    if (levelText.size() > CSkriboLevel::MaxFileBytes)
    {
        LogFailure(fileName, "its level is " + std::to_string(levelText.size()) + " bytes, more than " +
                                 std::to_string(CSkriboLevel::MaxFileBytes) +
                                 " (more than a level may ask for)");
        return nullptr;
    }
    if (tulk::ComputeStringChecksum(levelText) != FindText(picture, ChecksumKey))
    {
        LogFailure(fileName, "error: checksum didn't match!");
        return nullptr;
    }
    // As a level file, too: a text of tiny elements would make a tree many times its size.
    const tulk::CXmlItemBound xmlItems(MaxLevelXmlItems);
    tulk::CXmlNodePtr level = tulk::ReadXmlString(levelText);
    if (!level)
        LogFailure(fileName, "it holds no level");
    return level;
}
} // namespace

tulk::CXmlNodePtr LoadLevelPng(const std::string& fileName)
{
    // A level picture comes from elsewhere: reading it is a load of a level from elsewhere, which
    // the backstop measures whatever it makes (the decoder's own bounds hold its texts).
    tulk::CWorkLedger work;
    work.Begin("level picture '" + fileName + "'");
    tulk::CXmlNodePtr level;
    {
        const tulk::CWorkWindow window(work, tulk::CWorkWindow::Kind::Load);
        level = ReadLevelPng(fileName);
    }
    if (!work.IsStopped())
        return level;
    LogFailure(fileName, "its reading asks for " + work.DescribeCause() + " (more than a level may ask for)");
    return nullptr;
}

CPngPicture MakeUploadThumbnailPicture(const CPngPicture& picture)
{
    CPngPicture thumbnail = MakeBlankPicture(UploadThumbnailWidth, UploadThumbnailHeight);
    const int rows = std::min(UploadThumbnailHeight, (picture.height + 1) / 2);
    const int columns = std::min(UploadThumbnailWidth, (picture.width + 1) / 2);
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            const size_t from = (size_t(2 * r) * size_t(picture.width) + size_t(2 * c)) * 4;
            const size_t to = (size_t(r) * UploadThumbnailWidth + size_t(c)) * 4;
            std::copy_n(picture.rgba.begin() + std::ptrdiff_t(from), 4,
                        thumbnail.rgba.begin() + std::ptrdiff_t(to));
        }
    }
    return thumbnail;
}

bool StampLevelWebId(const std::string& levelFile, const std::string& webId, const std::string& thumbnailFile)
{
    CPngPicture picture;
    const PngError decoded = DecodePngFile(levelFile, picture);
    if (decoded != PngError::None)
    {
        LogFailure(levelFile, DescribeDecodeFailure(decoded));
        return false;
    }
    CPngPicture stamped;
    stamped.width = picture.width;
    stamped.height = picture.height;
    stamped.rgba = picture.rgba;
    for (const CPngText& text : picture.texts)
    {
        if (text.key != ForeignCodecKey && text.key != WebIdKey)
            stamped.texts.push_back(text);
    }
    stamped.texts.push_back({WebIdKey, webId});
    if (SavePngFile(stamped, levelFile) != PngError::None)
        return false;
    CPngPicture thumbnail = MakeUploadThumbnailPicture(picture);
    thumbnail.texts = {{WebIdKey, webId}};
    return SavePngFile(thumbnail, thumbnailFile) == PngError::None;
}
