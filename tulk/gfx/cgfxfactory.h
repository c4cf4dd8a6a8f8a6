#pragma once

#include "tulk/util/ccolor.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tulk
{
class CGfxSurface;
class CScreenTransform;

/// A picture's size in pixels, as wide as a file's header may give it.
struct CPictureSize
{
    int64_t width = 0;
    int64_t height = 0;

    int64_t Area() const { return width * height; }
    bool operator==(const CPictureSize& other) const
    {
        return width == other.width && height == other.height;
    }
};

/// Makes, loads and frees images. Every operation that answers a surface answers the null
/// image on failure, never none; the caller owns what it gets and frees it with FreeImage.
class CGfxFactory
{
public:
    virtual ~CGfxFactory() = default;
    /// Black at the given opacity (0..255).
    virtual CGfxSurface* NewBuffer(int width, int height, int alpha) = 0;
    virtual CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey) = 0;
    /// Every pixel 0, drawn onto by raw copies.
    virtual CGfxSurface* NewClearBuffer(int width, int height) = 0;
    virtual CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey) = 0;
    /// Another user of the same image (or a copy of it when it cannot be shared).
    virtual CGfxSurface* WrapSurface(CGfxSurface* surface) = 0;
    virtual void PreloadImage(const std::string& fileName) = 0;
    virtual void UnloadImage(const std::string& fileName) = 0;
    virtual void FreeImage(CGfxSurface* surface) = 0;
};

/// The functions through which the rest of the program makes and frees images. Each hands
/// the request to the current factory; without one it answers the null image (and logs).
/// A new buffer is charged to the current picture account (CPictureAccount) before it is
/// made, and past the account's limit it is not made (the null image); a loaded picture is
/// charged once by the factory that decodes it, however many share it. Either image keeps the
/// account, which its copies are charged to.
namespace Gfx
{
/// The colour key of loaded images, sprite images and loading pictures: magenta.
constexpr CColor ColorKey = CColor(255, 0, 255, 255);

/// The current factory; not owned here (the graphics task makes and deletes it).
void SetFactory(CGfxFactory* factory);
CGfxFactory* GetFactory();
/// The screen the loading screen is drawn on; not owned here.
void SetScreen(CGfxSurface* screen);
CGfxSurface* GetScreen();
/// The current screen transform; none means the identity. Not owned here.
void SetScreenTransform(const CScreenTransform* transform);
const CScreenTransform& GetScreenTransform();

CGfxSurface* NewBuffer(int width, int height, int alpha);
/// As NewBuffer, without the warning when no factory is there (callers that draw anyway).
CGfxSurface* NewBufferQuiet(int width, int height, int alpha);
CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey);
/// Every pixel 0 (clear), drawn onto by raw copies.
CGfxSurface* NewClearBuffer(int width, int height);
CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey = ColorKey);
void FreeImage(CGfxSurface* surface);
void PreloadImage(const std::string& fileName);
void UnloadImage(const std::string& fileName);
/// Keeps the window responsive during a long load and moves the loading bar: sets the
/// screen's loading percentage and, at most once a frame's worth of time, lets the window
/// system deliver its events (they stay queued for the event task) and shows the loading
/// screen while the application is active, when the bar moved. 0 and 100 are always shown.
void UpdateLoadingProgress(int percent);
/// UpdateLoadingProgress, but only forward and only while a loading screen is up (its progress
/// from 0 to below `percent`): a long read that opened no loading screen (a level rebuilt in
/// place) shows none.
void AdvanceLoadingProgress(int percent);
} // namespace Gfx
} // namespace tulk
