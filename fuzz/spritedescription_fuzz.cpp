// A sprite description file as the sprite factory loads one (any kind the "type" attribute
// names: plain, layer, animated, slider, collection, with frames, frame events and members),
// then two frames drawn with it on the screen, as the game shows a loaded sprite.
#include "fuzz/fuzzsupport.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextsprite.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::StartHeadlessGraphics();
    // As at start-up: the text sprite's kind joins the built-in ones.
    tulk::RegisterTextSprite();
    fuzz::WriteProgramFile("sprite.xml", data, size);
    // Each input is read as itself, not as the tree the factory kept of the first one.
    tulk::GetSpriteFactory().ForgetDescriptions();
    std::unique_ptr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite("sprite.xml"));
    fuzz::DrawFrame(0);
    fuzz::DrawFrame(1000);
    return 0;
}
