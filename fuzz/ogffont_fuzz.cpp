// A font description (".ogf") as the font loader reads one from its pack, then a text drawn
// with the font on the screen.
#include "fuzz/fuzzsupport.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cogffontloader.h"
#include "tulk/util/crect.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartHeadlessGraphics();
    const std::string text(reinterpret_cast<const char*>(data), size);
    tulk::CFont font;
    if (tulk::COgfFontLoader().LoadText(font, text, "data/gfx/fonts/fuzz.ogf", "data/gfx/fonts/fuzz.ogf"))
    {
        font.DrawAt(tulk::Gfx::GetScreen(), "Level 12: 3/4 stars;\n\tAbc xyz 0123456789 \xe4\xf6", 5, 5);
        font.DrawInRect(tulk::Gfx::GetScreen(), "A longer text that must wrap within its box",
                        tulk::CRect(100, 100, 120, 60));
    }
    return 0;
}
