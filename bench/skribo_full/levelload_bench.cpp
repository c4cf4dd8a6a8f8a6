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
// should cost about what a shipped level of its size does. BM_HostileLevel/<shape> times the
// load and play of full-size shapes that once froze the game or took gigabytes under every
// size limit (the level fuzz seeds hold small ones): renames nested 3,000 deep and Not 20,000
// deep in the start script, 498 bodies or 500 stars whose picture is one file spelt in other
// cases, a level of almost 1 MB naming its own file as the picture of its 250 bodies and 250
// stars or as the brush of 500 strokes, and timers that read the level itself or a missing
// file 400 times a pass for a second of play. BM_HostileLevel/<case> times too the levels
// tools/datagen/make_hostile_levels.py writes into the program folder's data/editor/hostile/
// (the level read as its own description, brush, stroke, recording and element file, names
// through /proc/self, long variables answered and copied, elements shown and hidden again and
// again, frames drawing hundreds of screens, the level named by hundreds of its elements as
// their element file or added by timers; the level fuzz seeds hold the same): each loaded
// and played for a second of game time, every frame drawn whole as whenever the view moves. A
// case whose scripts start a tutorial, open the in-game menu or the movie bars, which only
// the running game's session does, is played in a game session for six seconds instead, long
// enough for a tutorial's second page. Each must stay within what a level may ask for: a
// second and 50 MB. BM_BoundLevel/<level> times the same for the levels at the named bounds it
// writes into data/editor/bounds/: the level at every bound at once, and an author's 300 drawn
// boxes near the picture budget and at it. BM_LevelPicture/<case> times reading the level pictures (PNG files that
// carry a level) make_hostile_levels.py writes beside them, as the editor opens one: the
// hostile ones hold compressed texts of 8 MB each. BM_LoadDrawnBoxes times the load of 300
// boxes drawn with the editor's pen, 208 x 208 of the level's units each, whose pictures hold
// nearly all a level may (7.86 M pixels): making and painting them is nearly all of it. Its
// counters give the pixels painted as the picture budget counts them and the processor time
// per such pixel, the figure the budget's painting bound rests on. Its loads reuse the memory
// the one before freed: a new process pays besides for the first touch of the pictures' pages.
#include "bench/skribo_full/drawnboxes.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/menu/cgamemenu.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/headlessrun.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/share/levelpng.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/platformpaths.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        // The game runs from its program folder: names through /proc/self/cwd name its files.
        std::error_code ignored;
        std::filesystem::current_path(SKRIBO_PROGRAM_DIR, ignored);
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
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(SKRIBO_SOURCE_DIR) + "/data/levels"))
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

/// The level of drawn boxes the file's note tells, written into the program folder first.
void BM_LoadDrawnBoxes(benchmark::State& state)
{
    const std::string level = "temp/levelload/boxes_300_208.xml";
    const std::filesystem::path path = std::filesystem::path(SKRIBO_PROGRAM_DIR) / level;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << LevelOfDrawnBoxes(SKRIBO_PROGRAM_DIR, 300, 208.0);
    const auto gameplay = MakeGameplay();
    double painted = 0.0;
    for (auto _ : state)
    {
        gameplay->LoadLevel(level);
        const auto& account = gameplay->GetPhysics()->GetTask().GetPictureAccount();
        painted = account ? double(account->GetTaken(tulk::CPictureAccount::Painted)) : 0.0;
    }
    state.counters["painted_pixels"] = painted;
    // A rate is divided by the processor time; inverted, it is that time per painted pixel.
    state.counters["per_painted_pixel"] = benchmark::Counter(
        painted * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A warm-up first: the first load of a process also reads the packs' descriptions and fonts
// once, which the timed loads then find.
BENCHMARK(BM_LoadDrawnBoxes)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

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

/// Game time a timer shape plays: long enough for its timer to run many passes.
constexpr uint32_t TimerPlayMs = 1000;

/// `count` copies of the text.
std::string Repeated(const std::string& text, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

/// The name with the case of its k-th letter turned where bit k of `variant` is set.
std::string Spelling(const std::string& name, unsigned variant)
{
    std::string out = name;
    for (char& c : out)
    {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        if (variant & 1)
            c = std::isupper(static_cast<unsigned char>(c))
                    ? char(std::tolower(static_cast<unsigned char>(c)))
                    : char(std::toupper(static_cast<unsigned char>(c)));
        variant >>= 1;
    }
    return out;
}

/// A small ball body showing the picture; of no weight (`density` 0) it stands still.
std::string PictureBody(size_t i, const std::string& picture, const char* density = "0")
{
    return "<Body><Position x=\"" + std::to_string(-15.0 + 1.25 * double(i % 25)) + "\" y=\"" +
           std::to_string(-8.0 + double(i / 25 % 20) * 0.75) +
           "\"/><Shapes><Shape shape_type=\"0\"><Density>" + density +
           "</Density><Radius>0.2</Radius></Shape></Shapes>"
           "<Gfx type=\"file\"><GameSpecificData>removeable</GameSpecificData><GfxFilename>" +
           picture + "</GfxFilename></Gfx></Body>";
}

std::string PictureStar(size_t i, const std::string& picture)
{
    return "<Collectable gfx_file=\"" + picture + "\"><Position x=\"" +
           std::to_string(-15.0 + 1.25 * double(i % 25)) + "\" y=\"" +
           std::to_string(-8.0 + double(i / 25 % 20) * 0.75) + "\"/><Radius>0.5</Radius></Collectable>";
}

/// A fixed body drawn with `strokes` short strokes of the brush.
std::string StrokeBody(const std::string& brush, size_t strokes)
{
    std::string drawing;
    for (size_t i = 0; i < strokes; ++i)
    {
        const std::string x = std::to_string(i * 37 % 1000);
        const std::string y = std::to_string(i * 53 % 700);
        drawing += "<DrawData version=\"1.3.1\"><BrushFile>" + brush + "</BrushFile><Points><DrawData>" + x +
                   "," + y + ";" + x + ",700;</DrawData></Points></DrawData>";
    }
    return "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape "
           "shape_type=\"0\"><Density>0</Density><Radius>1</Radius>"
           "</Shape></Shapes><Gfx type=\"drawing_collection\"><GameSpecificData/><DrawingData>" +
           drawing + "</DrawingData></Gfx></Body>";
}

std::string LevelWith(const std::string& startScript, const std::string& stars, const std::string& bodies,
                      size_t paddingBytes = 0)
{
    // The level reader skips elements of names it does not know: padding of small elements
    // makes a file as large and as slow to parse as a level may be, with nothing more to build.
    const std::string note = "<Note>x</Note>";
    const std::string padding =
        paddingBytes > 0 ? "<Notes>" + Repeated(note, paddingBytes / note.size()) + "</Notes>" : "";
    return "<Level version=\"1.7.0\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startScript +
           "</ExecuteScript></OnEvent></Events><Collectables>" + stars + "</Collectables><World><Bodies>" +
           bodies + "</Bodies></World>" + padding + "</Level>\n";
}

/// A timer that runs every pass and calls the statement 400 times in each run.
std::string RereadingTimer(const std::string& statement)
{
    return "t = \"" + Repeated(statement + "; ", 400) + "SetTimeout( t, 1 )\"; SetTimeout( t, 1 )";
}

/// A full-size hostile shape: its name, the game time it plays, and its level given the name
/// under which the level itself is read.
struct CHostileLevel
{
    const char* name;
    uint32_t playMs;
    std::string (*make)(const std::string& ownName);
};

const CHostileLevel HostileLevels[] = {
    {"nested_rename_3000", FrameMs,
     [](const std::string&)
     {
         return LevelWith("Game::PhysicsRenameObject( \"da_ball\", " +
                              Repeated("PhysicsRenameObject( \"da_ball\", ", 2999) + "\"da_ball\"" +
                              Repeated(" )", 3000),
                          "", PictureBody(0, ""));
     }},
    {"nested_not_20000", FrameMs,
     [](const std::string&)
     { return LevelWith(Repeated("Not( ", 20000) + "1" + Repeated(" )", 20000), "", ""); }},
    {"case_variant_bodies_498", FrameMs,
     [](const std::string&)
     {
         std::string bodies;
         for (unsigned i = 0; i < 498; ++i)
             bodies += PictureBody(i, Spelling("data/gfx/ui/credit.png", i + 1));
         return LevelWith("", "", bodies);
     }},
    {"turning_bodies_270", FrameMs,
     [](const std::string&)
     {
         // Each moving body would hold a turned copy of the 800 x 960 picture of its own.
         std::string bodies;
         for (unsigned i = 0; i < 270; ++i)
             bodies += PictureBody(i, Spelling("data/gfx/ui/credit.png", i + 1), "1");
         return LevelWith("", "", bodies);
     }},
    {"case_variant_stars_500", FrameMs,
     [](const std::string&)
     {
         std::string stars;
         for (unsigned i = 0; i < 500; ++i)
             stars += PictureStar(i, Spelling("data/gfx/ui/credit.png", i + 1));
         return LevelWith("", stars, "");
     }},
    {"self_naming_500", FrameMs,
     [](const std::string& ownName)
     {
         std::string stars;
         std::string bodies;
         for (unsigned i = 0; i < 250; ++i)
         {
             stars += PictureStar(i, ownName);
             bodies += PictureBody(i, ownName);
         }
         // Nearly the largest file a level may be, so each reading of it costs the most.
         constexpr size_t FileBytes = 1000000;
         return LevelWith("", stars, bodies, FileBytes - stars.size() - bodies.size());
     }},
    {"self_naming_brush_500", FrameMs,
     [](const std::string& ownName)
     {
         const std::string body = StrokeBody(ownName, 500);
         constexpr size_t FileBytes = 1000000;
         return LevelWith("", "", body, FileBytes - body.size());
     }},
    {"rereading_timer_400", TimerPlayMs,
     [](const std::string& ownName)
     { return LevelWith(RereadingTimer("Game::RecordingPlay( " + ownName + " )"), "", ""); }},
    {"rereading_shape_timer_400", TimerPlayMs,
     [](const std::string& ownName)
     { return LevelWith(RereadingTimer("Game::DebugLoadShape( " + ownName + " )"), "", ""); }},
    {"missing_file_timer_400", TimerPlayMs,
     [](const std::string&)
     { return LevelWith(RereadingTimer("Game::RecordingPlay( data/solutions/missing.xml )"), "", ""); }},
};

/// Writes the level into the program folder under temp/levelload/ and answers the name the
/// game reads it by (relative, as a level may name a file).
std::string WriteHostileLevel(const CHostileLevel& shape)
{
    const std::string name = std::string("temp/levelload/") + shape.name + ".xml";
    const std::filesystem::path path = std::filesystem::path(SKRIBO_PROGRAM_DIR) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << shape.make(name);
    return name;
}

void BM_HostileLevel(benchmark::State& state, const CHostileLevel& shape)
{
    const std::string level = WriteHostileLevel(shape);
    const auto gameplay = MakeGameplay();
    for (auto _ : state)
    {
        gameplay->LoadLevel(level);
        gameplay->PrepareLevel();
        RunLevelHeadless(*gameplay, shape.playMs);
    }
}

/// The level a frame of the running game shows, drawn whole as whenever the view moves: the
/// due timed tasks, the tweens and every sprite.
void DrawWholeFrame()
{
    tulk::RunDueTimedTasks();
    tulk::GetTweenUpdater().Update(tulk::GetGameTime());
    tulk::GetScreenLayer()->RequestFullRedraw();
    tulk::GetScreenLayer()->Update();
}

/// A generated hostile level (`level`, a name in the program folder) loaded, set up and played
/// for a second of game time, each frame drawn whole.
void BM_GeneratedHostileLevel(benchmark::State& state, const std::string& level)
{
    const auto gameplay = MakeGameplay();
    for (auto _ : state)
    {
        gameplay->LoadLevel(level);
        gameplay->PrepareLevel();
        for (uint32_t played = 0; played < TimerPlayMs; played += FrameMs)
        {
            RunLevelHeadless(*gameplay, FrameMs);
            DrawWholeFrame();
        }
    }
    CCursorManager::DeleteSingleton();
}

/// Game time a case played in a game session runs: a tutorial's first page shows after two
/// seconds, its second after five and a half.
constexpr uint32_t SessionPlayMs = 6000;

/// A game clock the benchmark advances; the tick source comes back when it goes.
class CBenchClock
{
public:
    CBenchClock() : myClock(new tulk::CPlaybackClock), myHolder(myClock)
    {
        myClock->SetTime(tulk::GetGameTime());
        tulk::SetGameClockSource(myHolder);
    }
    ~CBenchClock() { tulk::RestoreGameClockSource(myClock); }
    CBenchClock(const CBenchClock&) = delete;
    CBenchClock& operator=(const CBenchClock&) = delete;
    void Advance(uint32_t milliseconds) { myClock->SetTime(myClock->GetTime() + milliseconds); }

private:
    tulk::CPlaybackClock* myClock;
    tulk::CSharedPtr<tulk::CClockSource> myHolder;
};

/// A generated hostile level (`level`, a name in the program folder) played in a game session
/// as the running game plays it, each frame drawn whole: the session answers the commands the
/// gameplay core leaves alone (tutorials, the in-game menu and its pause, the movie bars).
void BM_SessionHostileLevel(benchmark::State& state, const std::string& level)
{
    StartHeadless();
    static const bool registered = (RegisterGameMenus(), tulk::RegisterTextSprite(), true);
    (void)registered;
    for (auto _ : state)
    {
        CBenchClock clock;
        auto session = std::make_unique<CSkriboGameSession>(level);
        for (uint32_t played = 0; played < SessionPlayMs; played += FrameMs)
        {
            clock.Advance(FrameMs);
            session->Update();
            DrawWholeFrame();
        }
        state.PauseTiming();
        session->RemoveButtons();
        session.reset();
        state.ResumeTiming();
    }
    CCursorManager::DeleteSingleton();
}

/// The level picture (`picture`, a name in the program folder) read as the editor opens one.
void BM_LevelPicture(benchmark::State& state, const std::string& picture)
{
    StartHeadless();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLevelPng(picture));
}

/// The levels and level pictures tools/datagen/make_hostile_levels.py writes into the program
/// folder, by name: the hostile ones, and those at the named bounds.
const char* const GeneratedHostileFolder = "data/editor/hostile";
const char* const GeneratedBoundsFolder = "data/editor/bounds";

std::vector<std::string> GeneratedFiles(const char* folder, const std::string& extension,
                                        const std::string& prefix = std::string())
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SKRIBO_PROGRAM_DIR) + "/" + folder, error))
        if (entry.path().extension() == extension && entry.path().stem().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    if (names.empty())
        std::fprintf(stderr,
                     "no generated %s files in %s/%s: run python3 tools/datagen/make_hostile_levels.py to "
                     "time them\n",
                     extension.c_str(), SKRIBO_PROGRAM_DIR, folder);
    return names;
}

/// Whether the level's scripts run a command that only the running game's session answers.
bool NeedsGameSession(const std::string& level)
{
    std::ifstream file(std::string(SKRIBO_PROGRAM_DIR) + "/" + level, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* command : {"Game::TutorialStart", "Game::MenuOpen", "Game::MovieBarsOpen"})
        if (text.find(command) != std::string::npos)
            return true;
    return false;
}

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
    for (const CHostileLevel& shape : HostileLevels)
        benchmark::RegisterBenchmark((std::string("BM_HostileLevel/") + shape.name).c_str(), BM_HostileLevel,
                                     shape)
            ->Unit(benchmark::kMillisecond);
    // The levels at the named bounds that load (past ones are refused at once).
    for (const char* prefix : {"every_bound", "boxes_"})
        for (const std::string& name : GeneratedFiles(GeneratedBoundsFolder, ".xml", prefix))
            if (name.find("strokes") == std::string::npos)
                benchmark::RegisterBenchmark(("BM_BoundLevel/" + name).c_str(), BM_GeneratedHostileLevel,
                                             std::string(GeneratedBoundsFolder) + "/" + name + ".xml")
                    ->Unit(benchmark::kMillisecond);
    for (const std::string& name : GeneratedFiles(GeneratedHostileFolder, ".xml"))
    {
        const std::string level = std::string(GeneratedHostileFolder) + "/" + name + ".xml";
        benchmark::RegisterBenchmark(
            ("BM_HostileLevel/" + name).c_str(),
            NeedsGameSession(level) ? BM_SessionHostileLevel : BM_GeneratedHostileLevel, level)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& name : GeneratedFiles(GeneratedHostileFolder, ".png"))
        benchmark::RegisterBenchmark(("BM_LevelPicture/" + name).c_str(), BM_LevelPicture,
                                     std::string(GeneratedHostileFolder) + "/" + name + ".png")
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
