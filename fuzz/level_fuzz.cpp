// A level file of any version read into a game as the game reads it (world, object lists,
// ropes, legacy bodies, background and its elements, events), within a level's limits; played
// headless for a fifth of a second, so that its start, timed and collision scripts run through
// the level-script filter to the game's commands; set up for play, written back and read again;
// then the same bytes as a draggable file the editor imports. The shipped object sprites and
// brushes come from the program folder's pack.
#include "fuzz/fuzzsupport.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    static const bool packed =
        (fuzz::WriteDataPack("gfx.rmd", {"data/gfx/skribo_brush.xml", "data/gfx/background_01.xml",
                                         "data/gfx/collectable.xml", "data/gfx/pin_02.xml",
                                         "data/gfx/game_pin_01.xml", "data/gfx/forcearrow.xml"}),
         RegisterGameCollisionListeners(), true);
    (void)packed;
    fuzz::WriteProgramFile("level.xml", data, size);

    {
        skribo::CSkriboGameplay gameplay;
        gameplay.SetShowToolButton(false);
        CSkriboLevel& level = *gameplay.GetLevel();
        CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
        if (level.LoadLevel("level.xml"))
        {
            gameplay.PrepareLevel();
            RunLevelHeadless(gameplay, PlayMs);
            level.OnGamePinAdded();
            const tulk::CXmlNodePtr saved = level.SaveLevelToXml();
            level.LoadLevelFromXml(saved.get());
            level.SaveLevelToXml();
        }

        if (std::unique_ptr<IDraggable> draggable = CreateDraggableFromXml(task, "level.xml"))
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
