/*
 * Paints a drawing through a temporary sprite and copies out its image's first pixel buffer
 * together with the sprite's rectangle size; a missing sprite, image or pixel buffer gives no
 * picture.
 */
#include "skribo_full/share/drawingpicture.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "tulk/gfx/csprite.h"

std::optional<CDrawingPicture> PaintDrawingPicture(CSkriboDrawingData& drawing)
{
    const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(&drawing);
    if (!sprite.IsValid() || !sprite->GetImage())
        return std::nullopt;
    std::optional<tulk::CPixelBuffer> pixels = sprite->GetImage()->GetPixelBuffer(0);
    if (!pixels)
        return std::nullopt;
    const tulk::CRect rect = sprite->GetRect();
    return CDrawingPicture{std::move(*pixels), rect.w, rect.h};
}
