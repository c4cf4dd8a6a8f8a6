// One frame of the screen layer beside the bare limit of the same drawing.
//
// The scene: an 800 x 480 background, 60 sprites of 64 x 64 with per-pixel alpha (every
// fourth one turned) and 10 colour-keyed plain sprites, drawn into the 800 x 480, 16-bit
// screen of SDL's dummy video driver and flipped. BM_ScreenLayerFrame runs the engine's
// full pass (what the graphics task draws when everything changed); BM_BareBlitFrame does the same blits
// with SDL_BlitSurface and nothing around them. Target: the engine's frame within 1.5 times
// the bare one. On a shared machine compare them with --benchmark_enable_random_interleaving.
// BM_ScreenLayerFrameThroughView draws the same scene with every sprite following a view
// that pans (argument 0) or pans and zooms by 1.25 (argument 1, from the kept zoomed copies):
// panning should cost what the plain frame costs; zooming blits larger copies (target: within
// 1.5 times the plain frame). BM_ScreenLayerFrameOneSpriteMoved is the usual frame: one sprite
// moved, only its places drawn.

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/gfx/csprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using tulk::CGfxScreenSDL;
using tulk::CGfxSurfaceSDL;
using tulk::CRect;
using tulk::CSprite;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;
constexpr int AlphaSprites = 60;
constexpr int PlainSprites = 10;

/// A picture in the layout the graphics factory gives loaded images: the display's with
/// alpha for pictures that have it, the display's own for the others.
SDL_Surface* Picture(int width, int height, bool alpha, int seed)
{
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00,
                                            0x000000ff, 0xff000000);
    auto* pixels = static_cast<Uint32*>(raw->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Uint32 a = alpha ? Uint32((x * 4 + y * 3 + seed) % 256) : 255u;
            const bool key = !alpha && (x + y) % 7 == 0;
            pixels[y * (raw->pitch / 4) + x] =
                key ? 0xffff00ffu
                    : (a << 24) | Uint32((x * 3 + seed) % 256) << 16 | Uint32((y * 5) % 256) << 8 | 0x40u;
        }
    SDL_Surface* converted = alpha ? SDL_DisplayFormatAlpha(raw) : SDL_DisplayFormat(raw);
    SDL_FreeSurface(raw);
    return converted;
}

/// The video, the screen and the sprites of the scene, made once for every benchmark.
class CScene
{
public:
    CScene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        myVideo = SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, SDL_SWSURFACE);
        myScreen.SetVideoSurface(myVideo);
        tulk::Gfx::SetScreen(&myScreen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());

        Add(Picture(ScreenWidth, ScreenHeight, false, 0), 0, 0, 1000);
        for (int i = 0; i < AlphaSprites; ++i)
        {
            CSprite& sprite =
                Add(Picture(64, 64, true, i * 11), (i % 10) * 76 + 10, (i / 10) * 72 + 20, 100 + i);
            if (i % 4 == 0)
                sprite.SetRotation(0.3f + 0.1f * float(i));
        }
        for (int i = 0; i < PlainSprites; ++i)
            Add(Picture(48, 48, false, i), i * 78 + 8, 420, 50);
        tulk::GetScreenLayer()->Update();
    }
    ~CScene()
    {
        mySprites.clear();
        tulk::CScreenLayer::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
    }

    SDL_Surface* GetVideo() const { return myVideo; }
    const std::vector<std::unique_ptr<CSprite>>& GetSprites() const { return mySprites; }

private:
    CSprite& Add(SDL_Surface* picture, int x, int y, int depth)
    {
        auto sprite =
            std::make_unique<CSprite>(new CGfxSurfaceSDL(picture, tulk::CColor(255, 0, 255), "bench"));
        sprite->MoveTo(x, y);
        sprite->SetZ(depth);
        sprite->SetParent(tulk::GetScreenLayer());
        mySprites.push_back(std::move(sprite));
        return *mySprites.back();
    }

    SDL_Surface* myVideo = nullptr;
    CGfxScreenSDL myScreen;
    std::vector<std::unique_ptr<CSprite>> mySprites;
};

CScene& Scene()
{
    static CScene scene;
    return scene;
}

/// One frame of the whole scene: a frame draws only what changed, so the whole is asked for.
void WholeFrame(CScene& scene)
{
    tulk::GetScreenLayer()->RequestFullRedraw();
    tulk::GetScreenLayer()->Update();
    SDL_Flip(scene.GetVideo());
}

void BM_ScreenLayerFrame(benchmark::State& state)
{
    CScene& scene = Scene();
    for (auto _ : state)
        WholeFrame(scene);
}
BENCHMARK(BM_ScreenLayerFrame)->Unit(benchmark::kMicrosecond);

/// A frame in which one alpha sprite moved by a pixel: only its old and new place are drawn.
void BM_ScreenLayerFrameOneSpriteMoved(benchmark::State& state)
{
    CScene& scene = Scene();
    CSprite& moved = *scene.GetSprites()[5];
    const int x = moved.GetX();
    int step = 0;
    for (auto _ : state)
    {
        moved.MoveTo(x + (++step & 1), moved.GetY());
        tulk::GetScreenLayer()->Update();
        SDL_Flip(scene.GetVideo());
    }
}
BENCHMARK(BM_ScreenLayerFrameOneSpriteMoved)->Unit(benchmark::kMicrosecond);

/// Pans by (30, -20) and zooms about the screen's centre.
class CBenchView : public tulk::CScreenTransform
{
public:
    explicit CBenchView(float zoom) : myZoom(zoom) {}
    bool IsIdentity() const override { return false; }
    tulk::CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const override
    {
        const float cx = (x + w * 0.5f - 400.0f) * myZoom + 430.0f;
        const float cy = (y + h * 0.5f - 240.0f) * myZoom + 220.0f;
        return {cx - w * myZoom * 0.5f, cy - h * myZoom * 0.5f, w * myZoom, h * myZoom, angle, 1};
    }

private:
    float myZoom;
};

void BM_ScreenLayerFrameThroughView(benchmark::State& state)
{
    CScene& scene = Scene();
    const CBenchView view(state.range(0) == 0 ? 1.0f : 1.25f);
    tulk::Gfx::SetScreenTransform(&view);
    for (const auto& sprite : scene.GetSprites())
        sprite->SetFollowsView(true);
    for (auto _ : state)
        WholeFrame(scene);
    for (const auto& sprite : scene.GetSprites())
        sprite->SetFollowsView(false);
    tulk::Gfx::SetScreenTransform(nullptr);
}
BENCHMARK(BM_ScreenLayerFrameThroughView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BareBlitFrame(benchmark::State& state)
{
    CScene& scene = Scene();
    // The same images at the same places, deepest first, as the layer draws them.
    struct CBlit
    {
        SDL_Surface* image;
        SDL_Rect place;
    };
    std::vector<CBlit> blits;
    std::vector<const CSprite*> order;
    for (const auto& sprite : scene.GetSprites())
        order.push_back(sprite.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const CSprite* a, const CSprite* b) { return a->GetZ() > b->GetZ(); });
    for (const CSprite* sprite : order)
    {
        const CRect area = sprite->GetDrawRect();
        blits.push_back({static_cast<CGfxSurfaceSDL*>(sprite->GetImage())->GetSDLSurface(),
                         SDL_Rect{Sint16(area.x), Sint16(area.y), Uint16(area.w), Uint16(area.h)}});
    }
    for (auto _ : state)
    {
        for (CBlit& blit : blits)
        {
            SDL_Rect place = blit.place;
            SDL_BlitSurface(blit.image, nullptr, scene.GetVideo(), &place);
        }
        SDL_Flip(scene.GetVideo());
    }
}
BENCHMARK(BM_BareBlitFrame)->Unit(benchmark::kMicrosecond);
} // namespace
