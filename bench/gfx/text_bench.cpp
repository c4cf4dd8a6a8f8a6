#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace tulk
{
namespace
{
SDL_Surface* NewSurface(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                0xff000000);
}

/// Just enough of a graphics factory to paint the built-in font.
class CBenchFactory : public CGfxFactory
{
public:
    CGfxSurface* NewBuffer(int width, int height, int alpha) override
    {
        return new CGfxSurfaceSDL(NewSurface(width, height), alpha);
    }
    CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor&) override
    {
        return NewBuffer(width, height, 255);
    }
    CGfxSurface* NewClearBuffer(int width, int height) override { return NewBuffer(width, height, 0); }
    CGfxSurface* LoadImage(const std::string&, const CColor&) override { return GetNullImage(); }
    CGfxSurface* WrapSurface(CGfxSurface* surface) override { return surface->Clone(); }
    void PreloadImage(const std::string&) override {}
    void UnloadImage(const std::string&) override {}
    void FreeImage(CGfxSurface* surface) override { DeleteSurface(surface); }
};

/// 200 characters of running text, as a console line or a dialogue would hold.
std::string Text()
{
    const std::string words = "Draw a box and watch it fall, then pin it to the wall. ";
    std::string text;
    while (text.size() < 200)
        text += words;
    return text.substr(0, 200);
}

// DrawAt of 200 characters of the built-in font onto an 800 x 480 surface, the way a text
// sprite draws: argument 0 opaque; 1 at a steady alpha of 128 (set before and 255 after each
// draw); 2 fading, a new alpha on every draw.
void BM_DrawAt200Characters(benchmark::State& state)
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE);
    CBenchFactory factory;
    Gfx::SetFactory(&factory);
    {
        CGfxSurfaceSDL canvas(NewSurface(800, 480));
        CFont font;
        CSystemFontLoader().Load(font);
        const std::string text = Text();
        const int mode = int(state.range(0));
        int alpha = 128;
        for (auto _ : state)
        {
            if (mode != 0)
                font.SetAlpha(mode == 1 ? 128 : (alpha = alpha % 254 + 1));
            benchmark::DoNotOptimize(font.DrawAt(&canvas, text, 0, 100));
            if (mode != 0)
                font.SetAlpha(255);
        }
    }
    Gfx::SetFactory(nullptr);
    SDL_Quit();
}
BENCHMARK(BM_DrawAt200Characters)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace tulk
