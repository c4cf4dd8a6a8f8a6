/*
 * Times the image resampling calls on surfaces filled with a byte pattern: zooming a 128 x 128
 * sprite by four factor pairs, turning it by 33 degrees, and copying an 800 x 480 screen onto a
 * 480 x 800 panel at 16 and 32 bits. Every source and target is made before the timed loop, so
 * only the calls are timed.
 */
#include "tulk/gfx/imageresampling.h"
#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/platform/panelmapping.h"

#include <benchmark/benchmark.h>

namespace
{
using tulk::SdlSurfacePtr;

SdlSurfacePtr Surface(int width, int height, int bits = 32)
{
    // Bits 16 give a 5-6-5 layout without alpha; any other value gives 32-bit ARGB.
    SdlSurfacePtr surface(
        bits == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0)
                   : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00,
                                          0x000000ff, 0xff000000));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    // The fill covers pitch times height bytes, so any row padding is filled too.
    for (int i = 0; i < surface->pitch * height; ++i)
        pixels[i] = uint8_t(i * 7);
    return surface;
}

// A sprite-sized image (128 x 128) scaled by each filter: 0 nearest, 1 bilinear (x 1.5),
// 2 box (x 0.25), 3 Lanczos (narrower only).
void BM_ZoomSprite(benchmark::State& state)
{
    const SdlSurfacePtr source = Surface(128, 128);
    const double factors[4][2] = {{1.5, 1.5}, {1.5, 1.5}, {0.25, 0.3}, {0.6, 1.0}};
    // The argument only picks the factor pair and the last argument of ZoomSurface: 0 for index 0,
    // 1 for the others.
    const int filter = int(state.range(0));
    for (auto _ : state)
    {
        SdlSurfacePtr result(
            tulk::ZoomSurface(source.get(), factors[filter][0], factors[filter][1], filter == 0 ? 0 : 1));
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_ZoomSprite)->DenseRange(0, 3);

void BM_RotateSprite(benchmark::State& state)
{
    const SdlSurfacePtr source = Surface(128, 128);
    for (auto _ : state)
    {
        // The argument, 0 or 1, is passed unchanged as the last parameter of RotateZoomSurface.
        SdlSurfacePtr result(tulk::RotateZoomSurface(source.get(), 33.0, 1.0, int(state.range(0))));
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_RotateSprite)->Arg(0)->Arg(1);

// The whole 800 x 480 screen turned onto a portrait window, once per presented frame.
void BM_PortraitPanelCopy(benchmark::State& state)
{
    const int bits = int(state.range(0));
    const SdlSurfacePtr screen = Surface(800, 480, bits);
    const SdlSurfacePtr panel = Surface(480, 800, bits);
    for (auto _ : state)
    {
        tulk::CopyToPortraitPanel(screen.get(), panel.get());
        // Makes the compiler treat the panel's pixels as written, so the copy cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PortraitPanelCopy)->Arg(16)->Arg(32);
} // namespace
