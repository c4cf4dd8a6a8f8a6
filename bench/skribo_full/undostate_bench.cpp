// The editor's undo state with its check of the level's limits, against the level's save to
// XML alone in the same run, headless on SDL's dummy video driver with the program folder's
// packs (build the data first). Every action of the author (a stroke, a drag, a delete, a
// drop) takes an undo state: the level written as XML, then checked as the game would read
// it. Goal: the undo state takes at most 1.5 times the save alone ("ratio").
//
// Two levels: a shipped level (meadow_bridge) and one of 300 drawn boxes of 190 x 190 of the
// level's units (about 150 x 120 screen pixels each), whose pictures hold and show some 85 % of
// what a level may. Three actions before each undo state: none (the state taken again), one
// body moved a little (a drag; another body each time, each to a place of its own), and a new
// box drawn (the one drawn before is erased first). The action itself is not timed.
#include "bench/skribo_full/drawnboxes.h"
#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/xml/cxmltextwriter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// The game's screen without its loading screen (opening a level shows one).
class CScreenWithoutLoadingScreen : public tulk::CGfxScreenSDL
{
public:
    void DrawLoadingScreen(bool) override {}
};

/// SDL's dummy screen, the graphics factory, the program folder and the desktop, made once.
class CHeadlessEditor
{
public:
    CHeadlessEditor()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        myScreen.SetVideoSurface(SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE));
        tulk::SetProgramFolder(SKRIBO_PROGRAM_DIR);
        tulk::Gfx::SetFactory(&myFactory);
        tulk::Gfx::SetScreen(&myScreen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
        tulk::GetDesktopWidget().Resize(1024, 768);
        GetCamera().ResetCameraTransform();
    }

private:
    tulk::CGfxFactorySDL myFactory;
    CScreenWithoutLoadingScreen myScreen;
};

/// The level's file, relative to the program folder.
std::string LevelFile(const std::string& name)
{
    if (name != "boxes_300")
        return "data/levels/" + name + ".xml";
    const std::string file = "temp/undostate/boxes_300.xml";
    const std::filesystem::path path = std::filesystem::path(SKRIBO_PROGRAM_DIR) / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << LevelOfDrawnBoxes(SKRIBO_PROGRAM_DIR, 300, 190.0);
    return file;
}

enum class Action
{
    None,
    Move,
    Draw,
};

/// Makes the actions with the history off, so that only the timed undo state records one.
class CAuthor
{
public:
    explicit CAuthor(CLevelEditor& editor) : myEditor(editor) {}

    void Act(Action action)
    {
        myEditor.GetUndoQueue()->SetEnabled(false);
        if (action == Action::Move)
            MoveABody();
        else if (action == Action::Draw)
            DrawABox();
        myEditor.GetUndoQueue()->SetEnabled(true);
        // The history keeps every state: a few are enough here.
        if (myEditor.GetUndoQueue()->GetUndoCount() > 8)
            myEditor.GetUndoQueue()->Clear();
    }

private:
    /// Another body each time, moved a little further than the time before.
    void MoveABody()
    {
        std::vector<b2Body*> bodies = myEditor.GetPhysics().GetAllBodies();
        bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                    [](b2Body* body) { return body->GetType() == b2_staticBody; }),
                     bodies.end());
        if (bodies.empty())
            return;
        ++myMoves;
        b2Body* body = bodies[size_t(myMoves) % bodies.size()];
        const float step = 0.01f * float(myMoves);
        body->SetTransform(body->GetPosition() + b2Vec2(step, 0.0f), body->GetAngle());
        if (CSkriboGraphicsBridge* bridge = GetBridge(body))
            bridge->SetTransform(tulk::CVector2(body->GetPosition().x, body->GetPosition().y),
                                 body->GetAngle(), tulk::CVector2());
    }
    /// Erases the box drawn before, then draws one at a place of its own.
    void DrawABox()
    {
        const float x = FreeLeft + float(myDraws % 7) * 4.0f;
        const float y = FreeTop + float(myDraws % 5) * 3.0f;
        if (myDraws > 0)
            Click(myLastBox, 4);
        ++myDraws;
        Stroke({{x, y}, {x + 80, y}, {x + 80, y + 70}, {x, y + 70}, {x, y + 2}});
        myLastBox = tulk::CVector2(x + 1.0f, y + 35.0f);
    }
    void Click(const tulk::CVector2& at, int button)
    {
        myEditor.OnMouseMove(at);
        myEditor.OnMouseButtonDown(button);
        myEditor.OnMouseButtonUp(button);
    }
    void Stroke(const std::vector<tulk::CVector2>& corners)
    {
        myEditor.OnMouseMove(corners.front());
        myEditor.OnMouseButtonDown(1);
        for (size_t i = 1; i < corners.size(); ++i)
        {
            const tulk::CVector2 a = corners[i - 1];
            const tulk::CVector2 b = corners[i];
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 3.0f));
            for (int k = 1; k <= steps; ++k)
            {
                const float t = float(k) / float(steps);
                myEditor.OnMouseMove(tulk::CVector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
            }
        }
        myEditor.OnMouseButtonUp(1);
    }

    CLevelEditor& myEditor;
    int myMoves = 0;
    int myDraws = 0;
    tulk::CVector2 myLastBox;
};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Timed: the undo state (manual time) and, just after it on the same level, the save alone.
/// Counters: the save's milliseconds and the ratio of the two, over all iterations.
void BM_UndoState(benchmark::State& state, const std::string& level, Action action)
{
    static CHeadlessEditor headless;
    CLevelEditor editor(LevelFile(level));
    editor.SetShowGameToolButton(false);
    CAuthor author(editor);
    double undoTotal = 0.0;
    double saveTotal = 0.0;
    for (auto _ : state)
    {
        author.Act(action);
        Clock::time_point start = Clock::now();
        editor.GetPhysics().UpdateUndoState();
        const double undo = MillisecondsSince(start);
        // The save alone comes second, so that it finds the level as warm as it can be.
        start = Clock::now();
        tulk::CXmlNodePtr saved = editor.GetLevel().SaveLevelToXml();
        const double save = MillisecondsSince(start);
        benchmark::DoNotOptimize(saved.get());
        saved.reset();
        state.SetIterationTime(undo / 1000.0);
        undoTotal += undo;
        saveTotal += save;
    }
    state.counters["save_ms"] = benchmark::Counter(saveTotal, benchmark::Counter::kAvgIterations);
    state.counters["undo_ms"] = benchmark::Counter(undoTotal, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = saveTotal > 0.0 ? undoTotal / saveTotal : 0.0;
}

#define UNDO_STATE_BENCHMARKS(level)                                                                         \
    BENCHMARK_CAPTURE(BM_UndoState, level##_unchanged, #level, Action::None)                                 \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond);                                                                     \
    BENCHMARK_CAPTURE(BM_UndoState, level##_moved, #level, Action::Move)                                     \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond);                                                                     \
    BENCHMARK_CAPTURE(BM_UndoState, level##_drawn, #level, Action::Draw)                                     \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)

UNDO_STATE_BENCHMARKS(meadow_bridge);
UNDO_STATE_BENCHMARKS(boxes_300);
} // namespace
