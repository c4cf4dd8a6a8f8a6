#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CBrush;
class CSprite;
} // namespace tulk

class CSkriboDrawingData;

// Stored drawings turned into pictures. A picture is a sprite over a new image of the
// graphics factory, placed in screen pixels and joined to the screen layer at depth 110; the
// brush stamps onto it at screen positions, less the sprite's own position.

/// The largest side, in pixels, of a drawing's picture; a larger box is cut (and logged), so a
/// drawing that spans an absurd area cannot exhaust memory.
constexpr int MaxStrokeSpritePixels = 4096;
/// The depth of drawing pictures.
constexpr int DrawingSpriteDepth = 110;
/// Empty space a drawing's picture leaves around its points' box on every side, pixels.
constexpr int DrawingMarginPixels = 5;

/// The picture of a drawing or of a group, turning about the drawing's centre. None for none,
/// for another kind (logged), and for a drawing or group without any point. Painting a group
/// moves copies of its children by the group's offset; the children themselves stay as they are.
tulk::CSharedPtr<tulk::CSprite> CreateDrawing(CSkriboDrawingData* drawing);
/// An empty picture around the points with a margin of 5 pixels on every side; the brush
/// takes the colour to paint in (BrushColorOf). Charged to the current picture account: past
/// its budget the sprite's image is the null image.
std::unique_ptr<tulk::CSprite> CreateStrokeSprite(const std::vector<tulk::CVector2>& points,
                                                  tulk::CBrush& brush, const tulk::CColor& color);
/// Paints one drawing onto the sprite: the polyline segment by segment, or, when there is a
/// stamp list, every stamp that does not lie on the one before it. Charged whole to the current
/// picture account first (CDrawingBudget::ChargeStamps): past it nothing is painted, nor onto
/// a picture the account refused to make or to show.
void PaintStroke(const std::vector<tulk::CVector2>& points, const std::vector<tulk::CVector2>& stamps,
                 tulk::CBrush& brush, tulk::CSprite& sprite);
/// While it lives, PaintStroke charges a drawing's stamps as ever but stamps nothing, so that
/// what a level's drawings take of its budget is learnt without the work of painting them (the
/// editor's level check). One thing painting makes is then not made: the turned copies of the
/// brush masks, which a brush with angle jitter makes as it stamps, each turn step of a mask
/// once (CBrushImage::TurnSteps) and kept with the mask. For every brush it skipped the scope
/// notes what all turn steps of its masks could hold, by mask, so that a caller may count the
/// copies of each mask once. Scopes do not nest: the inner one is the one that counts.
class CUnpaintedStrokesScope
{
public:
    CUnpaintedStrokesScope();
    ~CUnpaintedStrokesScope();
    CUnpaintedStrokesScope(const CUnpaintedStrokesScope&) = delete;
    CUnpaintedStrokesScope& operator=(const CUnpaintedStrokesScope&) = delete;

    /// Pixels the turned copies of each mask skipped could hold, by the mask's name and size.
    const std::map<std::string, int64_t>& GetTurnReserves() const { return myTurnReserves; }
    /// Notes the brush's masks, when it turns them.
    void NoteSkippedBrush(const tulk::CBrush& brush);
    /// The scope alive, or none.
    static CUnpaintedStrokesScope* GetCurrent();

private:
    CUnpaintedStrokesScope* myPrevious;
    std::map<std::string, int64_t> myTurnReserves;
};

/// Reads a brush description (root "Brush") into the brush; false when the file is missing.
bool LoadBrushFile(tulk::CBrush& brush, const std::string& fileName);
/// The colour a brush paints a drawing's colour in: red and blue exchanged (drawings and the
/// editor's palette store them the other way round), and an alpha of 0 taken as opaque.
tulk::CColor BrushColorOf(const tulk::CColor& color);
