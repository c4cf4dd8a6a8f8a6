#include "tulk/gfx/cfontloader.h"

#include "tulk/gfx/builtinfonttext.h"
#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <vector>

namespace tulk
{
namespace
{
constexpr int GlyphWidth = 8;
constexpr int FirstGlyphX = 6;
constexpr unsigned char FirstGlyph = 33;
constexpr unsigned char LastGlyph = 254;
constexpr int SpaceWidth = 8;

CGfxSurface* NewClearImage(int width, int height)
{
    if (CGfxFactory* factory = Gfx::GetFactory())
        return factory->NewClearBuffer(width, height);
    LogLine(LogWarning, "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface.");
    return GetNullImage();
}

/// Runs alternate between transparent black and opaque white, row after row. The first run
/// covers its stored number of pixels, every later one a pixel more: the colour flips when
/// the counter drops below 0, and the reloaded counter does not count that pixel.
void PaintRuns(CGfxSurface& image, const std::vector<int>& runs)
{
    const CColor transparent(0, 0, 0, 0);
    const CColor white(255, 255, 255, 255);
    size_t next = 0;
    int counter = runs.empty() ? -1 : runs[next++];
    bool opaque = false;
    for (int y = 0; y < BuiltinFontHeight; ++y)
    {
        for (int x = 0; x < BuiltinFontWidth; ++x)
        {
            if (--counter < 0)
            {
                opaque = !opaque;
                // Past the last run the counter stays negative and the colour flips each pixel.
                if (next < runs.size())
                    counter = runs[next++];
            }
            image.PutPixel(x, y, opaque ? white : transparent);
        }
    }
}
} // namespace

void CSystemFontLoader::Load(CFont& font) const
{
    CGfxSurface* image = NewClearImage(BuiltinFontWidth, BuiltinFontHeight);
    PaintRuns(*image, DecodeRunLengths(BuiltinFontText));
    for (int c = FirstGlyph; c <= LastGlyph; ++c)
        font.SetGlyph(static_cast<unsigned char>(c),
                      CRect(FirstGlyphX + GlyphWidth * (c - FirstGlyph), 0, GlyphWidth, BuiltinFontHeight));
    font.SetImage(image);
    font.SetSpacing(0);
    font.SetLineHeight(BuiltinFontHeight);
    font.SetSpaceWidth(SpaceWidth);
}
} // namespace tulk
