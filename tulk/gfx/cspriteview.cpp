// CSprite's drawing through the view transform (see csprite.h): scene sprites follow the pan,
// zoom and turn of the view while menus and widgets stay put.
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/gfx/csprite.h"

#include <cmath>

namespace tulk
{
namespace
{
constexpr float DegreesPerRadian = 57.29578f;
/// A view turned by at most this many radians is drawn unturned.
constexpr float SmallestViewTurn = 0.000075f;
/// Added to the asked size of a zoomed or turned copy where its area is reckoned in advance.
constexpr int CopySlackPixels = 4;

int Round(float value)
{
    return int(std::lround(value));
}
} // namespace

CSprite::CViewCopy::~CViewCopy()
{
    CSprite::FreeSurface(copy);
}

void CSprite::SetFollowsView(bool follows)
{
    if (follows == myFollowsView)
        return;
    MarkDirty();
    myFollowsView = follows;
    if (!follows)
        myViewCopy.reset();
}

void CSprite::FinishRedraw()
{
    myPreviousRect = GetDrawRect();
    myRedrawState = StateDrawn;
    myDirty = false;
}

CSprite::CViewPlacement CSprite::PlaceInView(const CScreenTransform& view) const
{
    CViewPlacement placement;
    const CRect drawn = GetDrawRect();
    const CTransformedRect mapped =
        view.TransformRect(float(drawn.x), float(drawn.y), float(drawn.w), float(drawn.h), 0.0f);
    if (!mapped.valid || !std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.w) ||
        !std::isfinite(mapped.h))
        return placement;
    placement.middle = CVector2(mapped.x + mapped.w * 0.5f, mapped.y + mapped.h * 0.5f);
    placement.width = Round(mapped.w);
    placement.height = Round(mapped.h);
    const bool turned = std::fabs(mapped.angle) > SmallestViewTurn;
    if ((placement.width == drawn.w && placement.height == drawn.h && !turned) || !ResamplesInView())
    {
        placement.kind = CViewPlacement::Kind::Moved;
        placement.dx = Round(placement.middle.x - (float(drawn.x) + float(drawn.w) * 0.5f));
        placement.dy = Round(placement.middle.y - (float(drawn.y) + float(drawn.h) * 0.5f));
        return placement;
    }
    placement.kind = CViewPlacement::Kind::Copy;
    placement.radians = turned ? mapped.angle : 0.0f;
    return placement;
}

bool CSprite::IsOnlyMovedInView(const CScreenTransform& view) const
{
    return PlaceInView(view).kind == CViewPlacement::Kind::Moved;
}

CRect CSprite::GetViewArea(const CScreenTransform& view) const
{
    const CViewPlacement placement = PlaceInView(view);
    const CRect drawn = GetDrawRect();
    switch (placement.kind)
    {
    case CViewPlacement::Kind::None:
        return CRect();
    case CViewPlacement::Kind::Moved:
        return CRect(drawn.x + placement.dx, drawn.y + placement.dy, drawn.w, drawn.h);
    case CViewPlacement::Kind::Copy:
        break;
    }
    // The copy's size comes out of the resampling, a pixel either way of the asked one; a
    // turned copy lies inside the circle around its corners.
    int width = placement.width + CopySlackPixels;
    int height = placement.height + CopySlackPixels;
    if (placement.radians != 0.0f)
        width = height = int(std::ceil(std::hypot(float(placement.width), float(placement.height)))) +
                         CopySlackPixels;
    return CRect(Round(placement.middle.x - float(width) * 0.5f), Round(placement.middle.y - float(height) * 0.5f),
                 width, height);
}

int CSprite::RedrawThroughView(CSprite* target, const CScreenTransform& view)
{
    if (IsEmpty() || myRedrawState == StateDrawn || !target)
        return 0;
    const CViewPlacement placement = PlaceInView(view);
    if (placement.kind == CViewPlacement::Kind::None)
    {
        FinishRedraw();
        return 0;
    }
    if (placement.kind == CViewPlacement::Kind::Moved)
    {
        // Only moved: the target's origin is shifted the other way while the sprite draws,
        // so every kind draws as it always does.
        myViewCopy.reset();
        target->myRect.x -= placement.dx;
        target->myRect.y -= placement.dy;
        const int result = RedrawIfDirty(target);
        target->myRect.x += placement.dx;
        target->myRect.y += placement.dy;
        return result;
    }
    const int result = myAlpha == 0 ? 0
                                    : RenderViewCopy(target, placement.middle, placement.width, placement.height,
                                                     placement.radians);
    FinishRedraw();
    return result;
}

int CSprite::RenderViewCopy(CSprite* target, const CVector2& middle, int width, int height, float radians)
{
    if (width <= 0 || height <= 0 || !myImage || !target->GetImage())
        return 0;
    CViewCopy* kept = myViewCopy.get();
    const bool current = kept && !myDirty && kept->source == myImage &&
                         kept->sourceWidth == myImage->GetWidth() &&
                         kept->sourceHeight == myImage->GetHeight() && kept->width == width &&
                         kept->height == height && kept->radians == radians;
    if (!current)
    {
        myViewCopy = std::make_unique<CViewCopy>();
        kept = myViewCopy.get();
        kept->source = myImage;
        kept->sourceWidth = myImage->GetWidth();
        kept->sourceHeight = myImage->GetHeight();
        kept->width = width;
        kept->height = height;
        kept->radians = radians;
        kept->copy = myImage->ResizedCopy(width, height);
        if (radians != 0.0f && kept->copy)
        {
            // Image turns count the other way round (as in SetRotation).
            CGfxSurface* turned = kept->copy->RotatedCopy(360.0f - radians * DegreesPerRadian);
            FreeSurface(kept->copy);
            kept->copy = turned;
        }
    }
    if (!kept->copy || kept->copy->IsNull())
        return 0;
    const int copyWidth = kept->copy->GetWidth();
    const int copyHeight = kept->copy->GetHeight();
    const CRect origin = target->GetRect();
    const CRect destination(Round(middle.x - float(copyWidth) * 0.5f) - origin.x,
                            Round(middle.y - float(copyHeight) * 0.5f) - origin.y, copyWidth, copyHeight);
    return BlitAtAlpha(*kept->copy, target->GetImage(), CRect(0, 0, copyWidth, copyHeight), destination);
}
} // namespace tulk
