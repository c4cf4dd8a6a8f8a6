#include "skribo_full/share/cthumbnailcache.h"

#include "skribo_full/share/pngcodec.h"
#include "tulk/gfx/cgfxsurface.h"

namespace
{
constexpr const char* CacheFolder = "cache/";
} // namespace

std::string CThumbnailCache::GetLevelName(const std::string& levelFile)
{
    const size_t slash = levelFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? levelFile : levelFile.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string CThumbnailCache::DrawingDataPath(const std::string& levelFile)
{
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

bool SaveThumbnailPng(const tulk::CPixelBuffer& pixels, const std::string& fileName)
{
    CPngPicture picture;
    picture.width = pixels.width;
    picture.height = pixels.height;
    if (pixels.width > 0 && pixels.height > 0 && pixels.width <= MaxPngSide && pixels.height <= MaxPngSide)
    {
        picture.rgba.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
        uint8_t* out = picture.rgba.data();
        for (int row = 0; row < pixels.height; ++row)
        {
            for (int column = 0; column < pixels.width; ++column, out += 4)
                PutArgbPixel(out, pixels.GetShownPixel(column, row));
        }
    }
    // A size the encoder refuses is logged there.
    return SavePngFile(picture, fileName) == PngError::None;
}
