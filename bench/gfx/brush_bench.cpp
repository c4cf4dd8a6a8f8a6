#include "tulk/gfx/cbrush.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/csprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace tulk
{
namespace
{
constexpr int BrushSide = 32;

/// A soft disc, as the eraser and wax tips are.
std::unique_ptr<CImageBuffer> DiscMask()
{
    auto mask = std::make_unique<CImageBuffer>(BrushSide, BrushSide);
    const float centre = (BrushSide - 1) / 2.0f;
    for (int y = 0; y < BrushSide; ++y)
        for (int x = 0; x < BrushSide; ++x)
        {
            const float rim = BrushSide / 2.0f - std::hypot(x - centre, y - centre);
            mask->SetValue(x + BrushSide * y, uint32_t(std::clamp(rim * 64.0f, 0.0f, 255.0f)));
        }
    return mask;
}

// One stroke of 80 stamps, 5 pixels apart, with a 32 x 32 brush onto an 800 x 480 canvas
// sprite. Argument 1: every stamp also turns the tip at random for the next one.
void BM_Stroke80Stamps(benchmark::State& state)
{
    SDL_Init(SDL_INIT_VIDEO);
    {
        CSprite canvas(new CGfxSurfaceSDL(SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 480, 32, 0x00ff0000,
                                                               0x0000ff00, 0x000000ff, 0xff000000)));
        auto* tip = new CBrushImage();
        tip->SetSourceMask(DiscMask());
        CBrush brush;
        brush.SetImages({CSharedPtr<CBrushImage>(tip)});
        brush.SetStep(5.0f);
        brush.SetColor(CColor(40, 60, 200, 255));
        brush.SetAngleJitter(state.range(0) != 0 ? 0.02f : 0.0f);
        for (auto _ : state)
            brush.DrawLine(CPoint(100, 240), CPoint(500, 240), &canvas);
        state.SetItemsProcessed(state.iterations() * 80);
    }
    SDL_Quit();
}
BENCHMARK(BM_Stroke80Stamps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace tulk
