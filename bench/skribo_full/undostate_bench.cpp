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

/// A box drawn with the editor's pen, 190 x 190 of the level's units (design pixels) about
/// the point, as the editor writes it.
std::string DrawnBox(double x, double y)
{
    constexpr double Half = 95.0;
    constexpr double DesignPerMetre = 32.0;
    const auto number = [](double value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return std::string(text);
    };
    const std::string h = number(Half / DesignPerMetre);
    const auto vertex = [&](const char* sx, const char* sy)
    { return "<Vertex x=\"" + std::string(sx) + h + "\" y=\"" + sy + h + "\"/>"; };
    const auto point = [&](double px, double py) { return number(px) + "," + number(py) + ";"; };
    return "<Body angularDamping=\"0\" linearDamping=\"0\"><Position x=\"" +
           number((x - 512.0) / DesignPerMetre) + "\" y=\"" + number((y - 584.0) / DesignPerMetre) +
           "\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"2\"><LocalPosition x=\"0\" y=\"0\"/>"
           "<LocalRotation>0</LocalRotation><Friction>0.3</Friction><Restitution>0.15</Restitution>"
           "<Density>1</Density><Vertices>" +
           vertex("-", "-") + vertex("", "-") + vertex("", "") + vertex("-", "") +
           "</Vertices></Shape></Shapes><Gfx type=\"drawing_collection\"><GameSpecificData/>"
           "<InitialRotation>0</InitialRotation><CenterPoint x=\"0.5\" y=\"0.5\"/><DrawingData>"
           "<MoveBy x=\"0\" y=\"0\"/><DrawData is_erasable=\"1\" version=\"1.3.1\">"
           "<Color _hex=\"DF443700\" a=\"0\" b=\"223\" g=\"68\" r=\"55\"/>"
           "<BrushFile>data/gfx/skribo_brush.xml</BrushFile><CenterPoint x=\"" +
           number(x) + "\" y=\"" + number(y) + "\"/><Points><DrawData>" + point(x - Half, y - Half) +
           point(x + Half, y - Half) + point(x + Half, y + Half) + point(x - Half, y + Half) +
           point(x - Half, y - Half + 4.0) +
           "</DrawData></Points><UncompressedPoints><Vertices/></UncompressedPoints></DrawData>"
           "</DrawingData></Gfx></Body>";
}

/// Where the author draws a new box, screen pixels: no box of the level lies there.
constexpr float FreeLeft = 600.0f;
constexpr float FreeTop = 60.0f;

/// The empty level's ground and background with `count` drawn boxes in rows of 20, the first
/// rows on the screen, the others above it, none where the author draws.
std::string LevelOfDrawnBoxes(size_t count)
{
    std::ifstream empty(std::string(SKRIBO_PROGRAM_DIR) + "/data/editor/empty_level.xml");
    std::string level((std::istreambuf_iterator<char>(empty)), std::istreambuf_iterator<char>());
    std::string boxes;
    // The free place in the level's units (1.28 and 1.6 of them a screen pixel), with a box's
    // half and a margin around it.
    const double freeLeft = FreeLeft * 1.28 - 150.0;
    const double freeRight = (FreeLeft + 120.0f) * 1.28 + 150.0;
    const double freeBottom = (FreeTop + 120.0f) * 1.6 + 150.0;
    for (size_t i = 0, placed = 0; placed < count; ++i)
    {
        const double x = 100.0 + double(i % 20) * 210.0;
        const double y = 600.0 - double(i / 20) * 210.0;
        if (x > freeLeft && x < freeRight && y > -200.0 && y < freeBottom)
            continue;
        boxes += DrawnBox(x, y);
        ++placed;
    }
    const size_t end = level.find("</Bodies>");
    return end == std::string::npos ? std::string() : level.insert(end, boxes);
}

/// The level's file, relative to the program folder.
std::string LevelFile(const std::string& name)
{
    if (name != "boxes_300")
        return "data/levels/" + name + ".xml";
    const std::string file = "temp/undostate/boxes_300.xml";
    const std::filesystem::path path = std::filesystem::path(SKRIBO_PROGRAM_DIR) / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << LevelOfDrawnBoxes(300);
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
