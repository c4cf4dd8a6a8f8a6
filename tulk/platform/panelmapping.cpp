/*
 * Rotates the landscape screen surface onto a portrait panel surface and maps points and motions
 * between the two. CopyToPortraitPanel checks the sizes first. Formats of the same layout take a
 * fast path that copies raw pixels by their byte width. Formats that differ take a slow path that
 * converts each pixel through its RGB colour. Both paths walk panel rows and read screen pixel
 * (panel y, screenHeight - 1 - panel x) through ScreenPixel.
 */
#include "tulk/platform/panelmapping.h"

#include <cstdint>
#include <cstring>

namespace tulk
{
namespace
{
const uint8_t* ScreenPixel(const SDL_Surface* screen, int x, int y)
{
    // The row start uses the pitch, which may be wider than width times bytes per pixel.
    return static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch +
           x * screen->format->BytesPerPixel;
}

/// The rotation for one pixel type; the screen column walked upwards becomes a panel row.
template <class Pixel> void RotateRows(const SDL_Surface* screen, SDL_Surface* panel)
{
    const int lastScreenRow = screen->h - 1;
    for (int y = 0; y < panel->h; ++y)
    {
        Pixel* to = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(panel->pixels) + y * panel->pitch);
        for (int x = 0; x < panel->w; ++x)
            std::memcpy(&to[x], ScreenPixel(screen, y, lastScreenRow - x), sizeof(Pixel));
    }
}

struct CPixel24
{
    // Three raw bytes, so memcpy can move 24-bit pixels, which no integer type fits.
    uint8_t bytes[3];
};

uint32_t ReadRaw(const uint8_t* address, int bytes)
{
    uint32_t value = 0;
    // Copies only `bytes` bytes into a zeroed value, so 1-, 2- and 3-byte pixels are read without
    // running past the pixel.
    std::memcpy(&value, address, size_t(bytes));
    return value;
}

/// Slow path for a panel of another pixel format: every pixel goes through its colour.
void RotateConverting(const SDL_Surface* screen, SDL_Surface* panel)
{
    const int lastScreenRow = screen->h - 1;
    const int panelBytes = panel->format->BytesPerPixel;
    for (int y = 0; y < panel->h; ++y)
    {
        uint8_t* row = static_cast<uint8_t*>(panel->pixels) + y * panel->pitch;
        for (int x = 0; x < panel->w; ++x)
        {
            Uint8 r = 0, g = 0, b = 0;
            const uint32_t from =
                ReadRaw(ScreenPixel(screen, y, lastScreenRow - x), screen->format->BytesPerPixel);
            SDL_GetRGB(from, screen->format, &r, &g, &b);
            const uint32_t to = SDL_MapRGB(panel->format, r, g, b);
            std::memcpy(row + x * panelBytes, &to, size_t(panelBytes));
        }
    }
}

bool SameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    // The alpha mask is not compared, so formats that differ only in alpha take the raw copy.
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}
} // namespace

void CopyToPortraitPanel(const SDL_Surface* screen, SDL_Surface* panel)
{
    if (!screen || !panel || panel->w != screen->h || panel->h != screen->w)
        return;
    if (!SameLayout(screen->format, panel->format))
    {
        RotateConverting(screen, panel);
        return;
    }
    switch (panel->format->BytesPerPixel)
    {
    case 1:
        RotateRows<uint8_t>(screen, panel);
        break;
    case 2:
        RotateRows<uint16_t>(screen, panel);
        break;
    case 3:
        RotateRows<CPixel24>(screen, panel);
        break;
    case 4:
        RotateRows<uint32_t>(screen, panel);
        break;
    // Any other byte width copies nothing.
    default:
        break;
    }
}

CPoint PanelToScreen(CPoint panel, int screenHeight)
{
    // With a 480-high screen, panel (0, 0) shows screen (0, 479).
    return CPoint(panel.y, screenHeight - 1 - panel.x);
}

CPoint ScreenToPanel(CPoint screen, int screenHeight)
{
    // The inverse of PanelToScreen: ScreenToPanel(PanelToScreen(p, h), h) gives p back.
    return CPoint(screenHeight - 1 - screen.y, screen.x);
}

CPoint PanelMotionToScreen(CPoint motion)
{
    // There is no height term: a motion is a difference of two points, so the offset cancels.
    return CPoint(motion.y, -motion.x);
}
} // namespace tulk
