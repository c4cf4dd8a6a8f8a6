// Opening levels as the running game does, headless on SDL's dummy video driver with the
// program folder's packs (build the data first): BM_LoadLevel/<level> times the gameplay
// core's level load (read the file, build the world, paint the background drawing) for every
// level the game ships, target at most 50 ms each; BM_OpenLevel times what opening the first
// level costs from nothing to its first whole frame (the gameplay core with its drawing tool
// and brush, the level load, one whole frame of the screen layer), target 0.3 s with the
// rest of the game's start-up around it. Neither includes the loading screen, which holds the
// finished bar for 500 ms after every load. BM_LoadHostile/<shape> times the load and the
// first frame (which runs the start script) of the hostile shapes among the level fuzz
// target's seeds whose cost once grew faster than their size (unknown children, background
// elements, stars, pins, attributes out of order or without names, a long start script): each
// should cost about what a shipped level of its size does.
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/headlessrun.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/platform/platformpaths.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// The game's screen without its loading screen: that holds the finished bar for half a
/// second after every load, a wait of its own, reported beside these figures.
class CScreenWithoutLoadingScreen : public tulk::CGfxScreenSDL
{
public:
    void DrawLoadingScreen(bool) override {}
};

/// SDL's dummy screen, the graphics factory and the program folder, made once.
class CHeadlessGame
{
public:
    CHeadlessGame()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        myScreen.SetVideoSurface(SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE));
        tulk::SetProgramFolder(SKRIBO_PROGRAM_DIR);
        tulk::Gfx::SetFactory(&myFactory);
        tulk::Gfx::SetScreen(&myScreen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    }

private:
    tulk::CGfxFactorySDL myFactory;
    CScreenWithoutLoadingScreen myScreen;
};

void StartHeadless()
{
    static CHeadlessGame game;
}

/// The shipped level files, "data/levels/<name>.xml", in name order.
const std::vector<std::string>& ShippedLevels()
{
    static const std::vector<std::string> levels = []
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(SKRIBO_SOURCE_DIR) + "/data/levels"))
            if (entry.path().extension() == ".xml")
                names.push_back("data/levels/" + entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    return levels;
}

/// A headless game without its tool button, as the level-load benchmarks play.
std::unique_ptr<skribo::CSkriboGameplay> MakeGameplay()
{
    StartHeadless();
    auto gameplay = std::make_unique<skribo::CSkriboGameplay>();
    gameplay->SetShowToolButton(false);
    return gameplay;
}

void BM_LoadLevel(benchmark::State& state, const std::string& level)
{
    const auto gameplay = MakeGameplay();
    for (auto _ : state)
        gameplay->LoadLevel(level);
}

/// A level's first load in a process whose packs are open, as the game's first level of a
/// session: every picture is decoded, nothing of the level is cached yet. Each level is
/// measured once, in a process of its own (--benchmark_filter=FirstLoad/<level>).
void BM_FirstLoad(benchmark::State& state, const std::string& level)
{
    const auto gameplay = MakeGameplay();
    gameplay->LoadLevel("data/levels/placeholder.xml");
    for (auto _ : state)
        gameplay->LoadLevel(level);
}

/// One game frame, enough for the level's start script to run.
constexpr uint32_t FrameMs = 17;

void BM_LoadHostile(benchmark::State& state, const std::string& level)
{
    const auto gameplay = MakeGameplay();
    for (auto _ : state)
    {
        gameplay->LoadLevel(level);
        gameplay->PrepareLevel();
        RunLevelHeadless(*gameplay, FrameMs);
    }
}

void BM_OpenLevel(benchmark::State& state)
{
    StartHeadless();
    const std::string level = "data/levels/tutorial_draw_a_box.xml";
    for (auto _ : state)
    {
        auto gameplay = std::make_unique<skribo::CSkriboGameplay>();
        gameplay->SetShowToolButton(false);
        gameplay->LoadLevel(level);
        tulk::GetScreenLayer()->RequestFullRedraw();
        tulk::GetScreenLayer()->Update();
        state.PauseTiming();
        gameplay.reset();
        state.ResumeTiming();
    }
    CCursorManager::DeleteSingleton();
}
BENCHMARK(BM_OpenLevel)->Unit(benchmark::kMillisecond);

/// The first part of opening a level: the gameplay core, its level file, drawing tool and brush.
void BM_MakeGameplay(benchmark::State& state)
{
    StartHeadless();
    for (auto _ : state)
    {
        auto gameplay = std::make_unique<skribo::CSkriboGameplay>();
        benchmark::DoNotOptimize(gameplay.get());
        state.PauseTiming();
        gameplay.reset();
        state.ResumeTiming();
    }
    CCursorManager::DeleteSingleton();
}
BENCHMARK(BM_MakeGameplay)->Unit(benchmark::kMillisecond);

/// The hostile shapes among the level seeds (tools/datagen/make_fuzz_seeds.py).
const char* const HostileShapes[] = {
    "unknown_children",        "external_elements",        "many_stars", "many_pins",
    "attributes_out_of_order", "attributes_without_names", "long_script"};

/// One BM_LoadLevel per shipped level and one BM_LoadHostile per hostile shape, named after them.
const bool registered = []
{
    for (const char* shape : HostileShapes)
        benchmark::RegisterBenchmark((std::string("BM_LoadHostile/") + shape).c_str(), BM_LoadHostile,
                                     std::string(SKRIBO_SOURCE_DIR) + "/fuzz/corpus/level/" + shape + ".xml")
            ->Unit(benchmark::kMillisecond);
    for (const std::string& level : ShippedLevels())
    {
        const std::string name = std::filesystem::path(level).stem().string();
        benchmark::RegisterBenchmark(("BM_LoadLevel/" + name).c_str(), BM_LoadLevel, level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FirstLoad/" + name).c_str(), BM_FirstLoad, level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();
} // namespace
