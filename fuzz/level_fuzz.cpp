// A level file of any version read into a game as the game reads it (world, object lists,
// ropes, legacy bodies, background and its elements, events), within a level's limits; played
// headless for three seconds of game time in frames of the running game (the gameplay core's
// update, then the program's frame: due timed tasks, tweens, screen layer), so that its start,
// timed and collision scripts run through the level-script filter to the game's commands, and
// the recordings, strokes and background elements they start run many times over; set up for
// play, written back and read again; then the same bytes as a draggable file the editor
// imports. Each input runs in a program folder of its own (so that it is read as itself, not
// as the input the game's caches read first under its name), which is the current folder, as
// for the game; the shipped object sprites and brushes, two big pictures, a shipped level, a
// recording and a stroke lie there (levelvocabulary.h lists them), so a level can name them
// and its own file ("level.xml"), also through "/proc/self/cwd". Inputs are made by the
// structure-aware mutator of levelmutator.cpp. Reading and playing an input must keep a level's
// bounds (CInputBounds below, with fuzz/run's limits): an input that takes more is a finding.
// A level whose scripts start a tutorial or open the game's own screens is played again in a
// game session, which makes them, as the game plays it.
#include "fuzz/fuzzsupport.h"
#include "fuzz/inputbounds.h"
#include "fuzz/levelmutator.h"
#include "fuzz/levelvocabulary.h"

#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/level/cdraggables.h"
#include "skribo_full/menu/cgamemenu.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <ctime>
#include <memory>
#include <string_view>

namespace
{
/// Game time an input is played, in frames of the running game: long enough for timers that
/// re-arm themselves, elements shown and hidden again and recordings to run many times over.
constexpr uint32_t PlayMs = 3000;
constexpr uint32_t FrameMs = 17;
/// What a level may make the game hold: the game's own bound for a level.
constexpr size_t LevelMemoryBytes = size_t(64) << 20;
/// The game's second under the sanitizers, which make the game eight to ten times slower (the
/// shipped levels take up to about 0.3 s here to load): a level loads within it, and its first
/// frame, which runs its start script, keeps within it too.
constexpr unsigned LevelSecondMs = 8000;
/// What playing may take: at most half a core in the game (a level at rest takes 2 %), so four
/// milliseconds of processor time here for every millisecond of game time.
constexpr unsigned PlayProcessorMs = PlayMs * 4;

/// The files of levelvocabulary.h put into the program folder.
bool PrepareProgramFolder()
{
    const fuzz::CFuzzFolderFiles& files = fuzz::FuzzFolderFiles();
    fuzz::WriteDataPack("gfx.rmd", files.gfxPack);
    fuzz::WriteDataPack("levels.rmd", files.levelsPack);
    for (const std::string& name : files.looseFromRepository)
        fuzz::CopyRepositoryFile(name, name);
    for (const auto& [name, from] : files.looseCopies)
        fuzz::CopyRepositoryFile(from, name);
    return true;
}

/// The bodies a level may hold at most MaxBodies of, whatever made them (the file, a script, a
/// recording): every body of the world but the ground and the pieces of ropes.
size_t CountedBodies(CPhysicsTask& task)
{
    size_t count = 0;
    for (const b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        count += body != task.GetGroundBody() && !(bridge && bridge->IsRopePiece()) ? 1 : 0;
    }
    return count;
}

/// Plays the prepared level frame by frame as the running game does: the gameplay core's
/// update (its physics steps, scripts and recording), then the program's frame, drawn whole as
/// whenever the view moves, so that what the level shows costs what it can cost, until the game
/// would end the level (its work past the backstop). Answers the processor time the drawing
/// took, in milliseconds.
double Play(skribo::CSkriboGameplay& gameplay, fuzz::CFuzzGameClock& clock, fuzz::CInputBounds& bounds,
            uint32_t milliseconds)
{
    CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
    std::clock_t drawing = 0;
    for (uint32_t played = 0; played < milliseconds; played += FrameMs)
    {
        clock.Advance(FrameMs);
        gameplay.UpdateFrame();
        // The game ends a level whose work passed its backstop: it is played no further.
        if (gameplay.CheckWorkStopped())
            break;
        bounds.Check(CountedBodies(task) <= CSkriboLevel::MaxBodies,
                     "object bound: the world holds more bodies than a level may");
        const std::clock_t start = std::clock();
        fuzz::DrawFrame(clock.Now(), true);
        drawing += std::clock() - start;
    }
    return 1000.0 * double(drawing) / CLOCKS_PER_SEC;
}

/// Whether the level's scripts name a command only the running game's session answers: a
/// tutorial (its pages made between frames and while the menu is open), the in-game menu and
/// its pause, the movie bars.
bool NeedsGameSession(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* command : {"TutorialStart", "MenuOpen", "MovieBarsOpen"})
        if (text.find(command) != std::string_view::npos)
            return true;
    return false;
}

/// Plays the level in a game session as the running game plays it, each frame drawn whole, until
/// its time is up or the session ends it (back to the map): the session makes the level's
/// tutorial and the game's own screens the level asks for.
void PlayInSession(fuzz::CInputBounds& bounds)
{
    static const bool registered = (RegisterGameMenus(), tulk::RegisterTextSprite(), true);
    (void)registered;
    fuzz::CFuzzGameClock clock;
    auto session = std::make_unique<CSkriboGameSession>(fuzz::OwnLevelFile);
    bounds.Phase("playing it in a game session", PlayProcessorMs);
    for (uint32_t played = 0; played < PlayMs && !session->IsMapShown(); played += FrameMs)
    {
        clock.Advance(FrameMs);
        session->Update();
        fuzz::DrawFrame(clock.Now(), true);
    }
    session->RemoveButtons();
}
} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzz::MutateLevel(data, size, maxSize, seed, &LLVMFuzzerMutate);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2,
                                            size_t size2, uint8_t* out, size_t maxOutSize, unsigned int seed)
{
    return fuzz::CrossOverLevels(data1, size1, data2, size2, out, maxOutSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    static const bool prepared = (PrepareProgramFolder(), RegisterGameCollisionListeners(), true);
    (void)prepared;
    const fuzz::CInputProgramFolder programFolder;
    fuzz::WriteProgramFile(fuzz::OwnLevelFile, data, size);

    bool loaded = false;
    {
        skribo::CSkriboGameplay gameplay;
        gameplay.SetShowToolButton(false);
        CSkriboLevel& level = *gameplay.GetLevel();
        CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
        {
            // The bounds hold what the game does with a level: read it, set it up and play it.
            // Writing it back, reading that again and importing it are this target's own checks.
            fuzz::CInputBounds bounds(LevelMemoryBytes, "reading and setting up the level", LevelSecondMs);
            loaded = level.LoadLevel(fuzz::OwnLevelFile);
            if (loaded)
            {
                gameplay.PrepareLevel();
                fuzz::CFuzzGameClock clock;
                gameplay.RestartFrameClock();
                bounds.Phase("running its first frame (its start script)", LevelSecondMs);
                Play(gameplay, clock, bounds, FrameMs);
                bounds.Phase("playing it", PlayProcessorMs);
                const double drawingMs = Play(gameplay, clock, bounds, PlayMs - FrameMs);
                // A level's frame must fit in its time whenever the view moves. The blits run in
                // SDL, which the sanitizers leave as fast as in the game (a shipped level's whole
                // frame takes 0.7 ms here, each screen-sized picture about 0.2 ms more), so this
                // holds what a level's pictures cost to draw closer than the processor bound of
                // the whole play can.
                bounds.Check(drawingMs <= PlayMs - FrameMs,
                             "drawing bound: drawing its frames whole took longer than the game time played");
            }
        }
        if (loaded)
        {
            level.OnGamePinAdded();
            const tulk::CXmlNodePtr saved = level.SaveLevelToXml();
            level.LoadLevelFromXml(saved.get());
            level.SaveLevelToXml();
        }

        if (std::unique_ptr<IDraggable> draggable = CreateDraggableFromXml(task, fuzz::OwnLevelFile))
        {
            draggable->DragTo(tulk::CPoint(400, 240));
            draggable->RotateAbout(tulk::CPoint(300, 200), 0.5f);
            draggable->EndDrag();
            tulk::XmlWriteNode(*draggable, "Draggable");
        }
    }
    // The commands only a session answers, played again as the game plays them.
    if (loaded && NeedsGameSession(data, size))
    {
        fuzz::CInputBounds bounds(LevelMemoryBytes, "reading the level in a game session", LevelSecondMs);
        PlayInSession(bounds);
    }
    CCursorManager::DeleteSingleton();
    fuzz::DrawFrame(tulk::GetGameTime() + 2000);
    return 0;
}
