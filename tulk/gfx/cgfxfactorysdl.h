#pragma once

#include "tulk/gfx/cgfxfactory.h"

#include <SDL.h>

#include <string>

namespace tulk
{
class CGfxSurfaceSDL;

/// The factory of SDL images. Buffers take the screen's pixel layout; images are read
/// whole from the resource packs (never from loose files) and decoded from memory, the
/// format told by its signature. Every image is registered in the texture manager: loaded
/// ones under the pack entry they come from (ImageFile), so a second load shares the first
/// however the name is spelt. A picture decoded while a picture account is current is charged
/// to it by its size (a PNG file's header tells it before anything is decoded) and holds the
/// charge while any user holds the picture; past the account's limit it is not decoded.
class CGfxFactorySDL : public CGfxFactory
{
public:
    CGfxSurface* NewBuffer(int width, int height, int alpha) override;
    CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey) override;
    CGfxSurface* NewClearBuffer(int width, int height) override;
    CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey) override;
    CGfxSurface* WrapSurface(CGfxSurface* surface) override;
    void PreloadImage(const std::string&) override {}
    void UnloadImage(const std::string&) override {}
    void FreeImage(CGfxSurface* surface) override;

    /// The file a name is read from: behind the program folder unless it starts with a slash
    /// of either kind, with a "jpg" ending read as "png". Empty for names too short to be files.
    static std::string ImagePath(const std::string& fileName);
    /// The pack entry a name is read from, whether or not a pack holds it ("data/gfx/a.png"
    /// for "Data\GFX//a.jpg"); empty for names that cannot be files of the program folder.
    static std::string ImageFile(const std::string& fileName);

private:
    /// A new surface of the screen's layout, converted for fast drawing; none on failure. With
    /// alpha every pixel is 0 (SDL makes surfaces so).
    static SDL_Surface* NewScreenLikeSurface(int width, int height, bool withAlpha);
    /// Registers the image under a name unique to its surface and hands it out.
    static CGfxSurface* Register(CGfxSurfaceSDL* surface);
    /// Another user of the picture held for the file (named `fileName`), sharing it without a
    /// charge (its first load's charge holds it for every user); the null image when none is held.
    static CGfxSurface* ShareHeldImage(const std::string& file, const std::string& fileName,
                                       const CColor& colorKey);
    /// The bytes of the pack entry; empty when no pack holds it.
    static std::string ReadPackedImage(const std::string& path);
};
} // namespace tulk
