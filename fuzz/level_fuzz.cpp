// A level file of any version read into a game as the game reads it (world, object lists,
// ropes, legacy bodies, background and its elements, events), within a level's limits; played
// headless for a fifth of a second, so that its start, timed and collision scripts run through
// the level-script filter to the game's commands; set up for play, written back and read again;
// then the same bytes as a draggable file the editor imports. The shipped object sprites and
// brushes, a big picture, a shipped level, a recording and a stroke lie in the program folder
// (levelvocabulary.h lists them), so a level can name them and its own file ("level.xml").
// Inputs are made by the structure-aware mutator of levelmutator.cpp. Reading and playing an
// input must keep a level's bounds (CInputBounds below, with fuzz/run's limits): an input that
// takes more is a finding.
#include "fuzz/fuzzsupport.h"
#include "fuzz/inputbounds.h"
#include "fuzz/levelmutator.h"
#include "fuzz/levelvocabulary.h"

#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/level/cdraggables.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/headlessrun.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <memory>

namespace
{
constexpr uint32_t PlayMs = 200;
/// What a level may make the game hold: the game's own bound for a level.
constexpr size_t LevelMemoryBytes = size_t(64) << 20;
/// What reading and playing a level may take here: the game's bound is a second, and the
/// sanitizers make the game eight to ten times slower (the shipped levels take up to about
/// 0.3 s here).
constexpr unsigned LevelProcessorMs = 8000;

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
    fuzz::WriteProgramFile(fuzz::OwnLevelFile, data, size);

    {
        skribo::CSkriboGameplay gameplay;
        gameplay.SetShowToolButton(false);
        CSkriboLevel& level = *gameplay.GetLevel();
        CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
        bool loaded = false;
        {
            // The bounds hold what the game does with a level: read it, set it up and play it.
            // Writing it back, reading that again and importing it are this target's own checks.
            const fuzz::CInputBounds bounds(LevelMemoryBytes, LevelProcessorMs);
            loaded = level.LoadLevel(fuzz::OwnLevelFile);
            if (loaded)
            {
                gameplay.PrepareLevel();
                RunLevelHeadless(gameplay, PlayMs);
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
    CCursorManager::DeleteSingleton();
    fuzz::DrawFrame(2000);
    return 0;
}
