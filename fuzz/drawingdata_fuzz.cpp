// A drawing file (the group element of a body's or a level's picture, with drawing elements
// of every version) read into a group and into a single drawing, as levels and bodies read
// theirs, with the shipped brushes in the program folder's pack. Then what the game does with
// drawings it has read: bounds, copies, erasing, moving, turning, scaling, flattening into a
// group, and writing them back.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <memory>

namespace
{
void Handle(CSkriboDrawingData& drawing)
{
    drawing.UpdateBounds();
    const tulk::CVector2 centre((drawing.BoundsMin.x + drawing.BoundsMax.x) / 2.0f,
                                (drawing.BoundsMin.y + drawing.BoundsMax.y) / 2.0f);
    drawing.EraseAt(centre, 6.0f);
    drawing.MoveBy(tulk::CVector2(-30.5f, 12.0f));
    drawing.Rotate(0.7f, centre);
    drawing.Scale(tulk::CVector2(1.5f, 0.5f), centre);
    tulk::XmlWriteNode(drawing, "Drawing");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    static const bool brushes =
        (fuzz::WriteDataPack("gfx.rmd", {"data/gfx/skribo_brush.xml", "data/gfx/eraser_brush.xml"}), true);
    (void)brushes;
    fuzz::WriteProgramFile("drawing.xml", data, size);
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile("drawing.xml");
    if (!root)
        return 0;

    CSkriboDrawingGroup group;
    tulk::XmlReadNode(root.get(), group);
    CSkriboDrawingGroup flattened;
    AddDrawingToGroup(flattened, CloneDrawingData(&group));
    Handle(group);

    auto single = std::make_unique<CSkriboDrawingData>();
    tulk::XmlReadNode(root.get(), *single);
    Handle(*single);
    AddDrawingToGroup(flattened, std::move(single));
    Handle(flattened);
    return 0;
}
