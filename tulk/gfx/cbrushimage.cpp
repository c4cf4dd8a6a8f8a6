#include "tulk/gfx/cbrushimage.h"

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cmaskblitter.h"
#include "tulk/gfx/csprite.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>

namespace tulk
{
namespace
{
constexpr int PlaceholderSide = 10;
constexpr double TwoPi = 6.283185307179586;
} // namespace

CBrushImage::CBrushImage() : myBlend(GetBrushBlend(BrushSkribo)), myColor(55, 68, 223, 0)
{
    auto placeholder = std::make_unique<CImageBuffer>(PlaceholderSide, PlaceholderSide);
    for (int i = 0; i < placeholder->GetCount(); ++i)
        placeholder->SetValue(i, uint32_t(2 * i));
    SetSourceMask(std::move(placeholder));
}

void CBrushImage::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        if (mySourceMask)
            serializer.SetAttribute("image_file", CTypedValue(mySourceMask->GetName()));
        return;
    }
    const CTypedValue* file = serializer.GetAttribute("image_file");
    if (file && mySourceMask)
        mySourceMask->SetName(file->GetString());
}

void CBrushImage::DrawOnSprite(CSprite& sprite) const
{
    DrawOn(sprite.GetImage(), CPoint(sprite.GetX(), sprite.GetY()));
}

void CBrushImage::DrawOn(CGfxSurface* image, CPoint origin) const
{
    const CImageBuffer* mask = GetMask();
    if (!mask || !image || image->IsStatic())
        return;
    CMaskBlitter* blitter = image->GetBlitter();
    if (!blitter)
        return;
    const CPoint centre(myPosition.x - origin.x, myPosition.y - origin.y);
    blitter->DrawMask(image, mask, centre, myColor, myBlend, myColor.a);
}

void CBrushImage::ApplyPendingTurn()
{
    if (!myPendingTurn || !mySourceMask)
        return;
    const double turns = double(*myPendingTurn) / TwoPi;
    const double rounded = std::round((turns - std::floor(turns)) * TurnSteps);
    const int step = std::isfinite(rounded) ? int(rounded) % TurnSteps : 0;
    myPendingTurn.reset();
    if (myTurnedMasks.empty())
        myTurnedMasks.resize(TurnSteps);
    std::shared_ptr<const CImageBuffer>& turned = myTurnedMasks[size_t(step)];
    if (!turned)
        turned = RotateImage(*mySourceMask, step * TwoPi / TurnSteps);
    myRotatedMask = turned;
    myWidth = turned->GetWidth();
    myHeight = turned->GetHeight();
}

void CBrushImage::FreeBuffers()
{
    myPendingTurn.reset();
    myTurnedMasks.clear();
    myRotatedMask.reset();
    mySourceMask.reset();
}

void CBrushImage::SetSourceMask(std::unique_ptr<CImageBuffer> mask)
{
    FreeBuffers();
    mySourceMask = std::move(mask);
    if (mySourceMask)
    {
        myWidth = mySourceMask->GetWidth();
        myHeight = mySourceMask->GetHeight();
    }
}

void CBrushImage::SetRotatedMask(std::unique_ptr<CImageBuffer> mask)
{
    myRotatedMask = std::move(mask);
    if (myRotatedMask)
    {
        myWidth = myRotatedMask->GetWidth();
        myHeight = myRotatedMask->GetHeight();
    }
}
} // namespace tulk
