// A brush file as the drawing code loads one, then a stroke of three segments painted with
// the brush onto a sprite's image, as a drawn stroke is painted.
#include "fuzz/fuzzsupport.h"

#include "tulk/gfx/cbrush.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/csprite.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    fuzz::WriteProgramFile("brush.xml", data, size);
    // Each input is read as itself, not as the tree kept of the first one.
    tulk::ForgetBrushFiles();
    const std::unique_ptr<tulk::CBrush> brush = tulk::LoadBrush("brush.xml");
    tulk::CSprite canvas(tulk::Gfx::NewBuffer(200, 120, 0));
    // Short segments: every stamp turns the mask, and a stroke's length adds nothing to the test.
    brush->DrawLine(tulk::CPoint(10, 10), tulk::CPoint(50, 40), &canvas);
    brush->DrawLine(tulk::CPoint(50, 40), tulk::CPoint(51, 40), &canvas);
    brush->DrawLine(tulk::CPoint(51, 40), tulk::CPoint(-5, 130), &canvas);
    return 0;
}
