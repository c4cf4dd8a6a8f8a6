/*
 * Tests the rotation between a landscape screen and a portrait panel: point mapping and its
 * inverse, motion mapping, and CopyToPortraitPanel. For the copy it checks the pixel placement,
 * conversion to another pixel format, and refusal of a panel of the wrong shape. The helpers make
 * SDL surfaces of 16, 24 or 32 bits and read or write raw pixel bytes, so pixels can be compared
 * exactly.
 */
#include "tulk/platform/panelmapping.h"

#include "tulk/gfx/sdlsurfaceptr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tulk
{
namespace
{
// 16 bits uses 5-6-5 masks. Any bit count other than 16 or 24 falls to 32 bits with an alpha mask.
SdlSurfacePtr Surface(int width, int height, int bits)
{
    switch (bits)
    {
    case 16:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0));
    case 24:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0));
    default:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0xff00, 0xff, 0xff000000));
    }
}

// Copies only BytesPerPixel bytes into the front of a zeroed value, the same layout SetRaw writes,
// so the two round-trip at every depth.
uint32_t Raw(const SDL_Surface* surface, int x, int y)
{
    uint32_t value = 0;
    const int bytes = surface->format->BytesPerPixel;
    std::memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes,
                size_t(bytes));
    return value;
}

void SetRaw(SDL_Surface* surface, int x, int y, uint32_t value)
{
    const int bytes = surface->format->BytesPerPixel;
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes, &value,
                size_t(bytes));
}

/// A value unique to each screen position that fits in 16 bits.
uint32_t Mark(int x, int y)
{
    // Marks are unique while x < 1000, and the mask makes them fit a 16-bit pixel. On the 13 x 7
    // surface below, the largest mark is 12 + 6000 + 1 = 6013.
    return uint32_t(x + 1000 * y + 1) & 0xffff;
}

TEST(PanelMapping, HandsetCornersLandWhereThePanelShowsThem)
{
    struct Case
    {
        CPoint screen;
        CPoint panel;
    };
    // A screen point (x, y) lands on panel point (479 - y, x). For example, (100, 200) gives (279,
    // 100).
    const Case cases[] = {{{0, 0}, {479, 0}},
                          {{799, 479}, {0, 799}},
                          {{799, 0}, {479, 799}},
                          {{0, 479}, {0, 0}},
                          {{100, 200}, {279, 100}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ScreenToPanel(c.screen, 480), c.panel) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(PanelToScreen(c.panel, 480), c.screen) << "a pointer on the panel maps back";
    }
    // A motion (dx, dy) on the panel becomes (dy, -dx) on the screen, with no 479 offset because
    // it is a difference.
    EXPECT_EQ(PanelMotionToScreen(CPoint(3, -5)), CPoint(-5, -3));
}

TEST(PanelMapping, EveryPanelPixelShowsItsScreenPixel)
{
    for (const int bits : {16, 24, 32})
    {
        const int width = 13;
        const int height = 7;
        SdlSurfacePtr screen = Surface(width, height, bits);
        SdlSurfacePtr panel = Surface(height, width, bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetRaw(screen.get(), x, y, Mark(x, y));
        CopyToPortraitPanel(screen.get(), panel.get());
        // Panel point (x, y) must show screen point (y, height - 1 - x). For example, panel (0, 0)
        // shows screen (0, 6), whose mark is 6001.
        for (int y = 0; y < width; ++y)
            for (int x = 0; x < height; ++x)
                ASSERT_EQ(Raw(panel.get(), x, y), Mark(y, height - 1 - x))
                    << bits << " bits at " << x << "," << y;
    }
}

TEST(PanelMapping, APanelOfAnotherFormatIsConverted)
{
    SdlSurfacePtr screen = Surface(4, 2, 32);
    SdlSurfacePtr panel = Surface(2, 4, 16);
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, 255, 0, 0));
    CopyToPortraitPanel(screen.get(), panel.get());
    // 0xf800 is full red under the 5-6-5 masks. The fill covers the whole screen, so any panel
    // pixel would do.
    EXPECT_EQ(Raw(panel.get(), 1, 3), 0xf800u);
}

TEST(PanelMapping, AMismatchedPanelIsLeftAlone)
{
    SdlSurfacePtr screen = Surface(4, 2, 32);
    // The panel has the same shape as the screen rather than the rotated one, so no copy may
    // happen and the pixel still reads 0.
    SdlSurfacePtr panel = Surface(4, 2, 32);
    SDL_FillRect(screen.get(), nullptr, 0xffffffff);
    CopyToPortraitPanel(screen.get(), panel.get());
    EXPECT_EQ(Raw(panel.get(), 0, 0), 0u);
}
} // namespace
} // namespace tulk
