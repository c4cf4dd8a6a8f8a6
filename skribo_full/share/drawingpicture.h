#pragma once

#include "tulk/gfx/cgfxsurface.h"

#include <optional>

class CSkriboDrawingData;

/// A drawing painted as the game paints it: the pixels of its picture and the size of the
/// sprite that shows them.
struct CDrawingPicture
{
    tulk::CPixelBuffer pixels;
    int width = 0;
    int height = 0;
};

/// Paints the drawing (through a sprite that is gone again on return); none when it paints no
/// picture or the picture gives no pixels. Needs the graphics factory, as every picture does.
std::optional<CDrawingPicture> PaintDrawingPicture(CSkriboDrawingData& drawing);
