// A level file of any version read into a physics task as the game reads it (world, object
// lists, ropes, legacy bodies, background and its elements), set up for play, stepped, written
// back and read again; then the same bytes as a draggable file the editor imports. The shipped
// object sprites and brushes come from the program folder's pack.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/level/cdraggables.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    static const bool packed =
        (fuzz::WriteDataPack("gfx.rmd", {"data/gfx/skribo_brush.xml", "data/gfx/background_01.xml",
                                         "data/gfx/collectable.xml", "data/gfx/pin_02.xml",
                                         "data/gfx/game_pin_01.xml", "data/gfx/forcearrow.xml"}),
         true);
    (void)packed;
    fuzz::WriteProgramFile("level.xml", data, size);

    CPhysicsTask task;
    CSkriboLevel level(task);
    if (!level.LoadLevel("level.xml"))
        return 0;
    for (int step = 0; step < 3; ++step)
        task.Update(0.016f);
    level.OnGamePinAdded();
    const tulk::CXmlNodePtr saved = level.SaveLevelToXml();
    level.LoadLevelFromXml(saved.get());
    level.SaveLevelToXml();

    if (std::unique_ptr<IDraggable> draggable = CreateDraggableFromXml(task, "level.xml"))
    {
        draggable->DragTo(tulk::CPoint(400, 240));
        draggable->RotateAbout(tulk::CPoint(300, 200), 0.5f);
        draggable->EndDrag();
        tulk::XmlWriteNode(*draggable, "Draggable");
    }
    fuzz::DrawFrame(2000);
    return 0;
}
