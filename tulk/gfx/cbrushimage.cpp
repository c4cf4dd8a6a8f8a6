#include "tulk/gfx/cbrushimage.h"

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cmaskblitter.h"
#include "tulk/gfx/csprite.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>
#include <map>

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
        if (myMask)
            serializer.SetAttribute("image_file", CTypedValue(myMask->source->GetName()));
        return;
    }
    const CTypedValue* file = serializer.GetAttribute("image_file");
    if (!file || !myMask || myMask->source->GetName() == file->GetString())
        return;
    // Another name for a shared mask is this image's own: the others keep theirs.
    if (myMask.use_count() > 1)
        myMask = std::make_shared<CBrushMask>(std::make_unique<CImageBuffer>(*myMask->source));
    myMask->source->SetName(file->GetString());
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
    if (!myPendingTurn || !myMask)
        return;
    const double turns = double(*myPendingTurn) / TwoPi;
    const double rounded = std::round((turns - std::floor(turns)) * TurnSteps);
    const int step = std::isfinite(rounded) ? int(rounded) % TurnSteps : 0;
    myPendingTurn.reset();
    std::vector<std::shared_ptr<const CImageBuffer>>& turnedMasks = myMask->turned;
    if (turnedMasks.empty())
        turnedMasks.resize(TurnSteps);
    std::shared_ptr<const CImageBuffer>& turned = turnedMasks[size_t(step)];
    if (!turned)
        turned = RotateImage(*myMask->source, step * TwoPi / TurnSteps);
    myRotatedMask = turned;
    myWidth = turned->GetWidth();
    myHeight = turned->GetHeight();
}

void CBrushImage::FreeBuffers()
{
    myPendingTurn.reset();
    myRotatedMask.reset();
    myMask.reset();
}

void CBrushImage::SetSourceMask(std::unique_ptr<CImageBuffer> mask)
{
    SetSharedMask(mask ? std::make_shared<CBrushMask>(std::move(mask)) : nullptr);
}

void CBrushImage::SetSharedMask(std::shared_ptr<CBrushMask> mask)
{
    FreeBuffers();
    myMask = std::move(mask);
    if (myMask)
    {
        myWidth = myMask->source->GetWidth();
        myHeight = myMask->source->GetHeight();
    }
}

std::shared_ptr<CBrushMask> LoadBrushMask(const std::string& fileName)
{
    // Known by the program folder too: tests and tools read from folders of their own.
    static std::map<std::string, std::weak_ptr<CBrushMask>> loaded;
    std::weak_ptr<CBrushMask>& known = loaded[GetProgramFolder() + '\n' + fileName];
    if (std::shared_ptr<CBrushMask> mask = known.lock())
        return mask;
    std::unique_ptr<CImageBuffer> mask = LoadAlphaMask(fileName);
    if (!mask)
        return nullptr;
    auto shared = std::make_shared<CBrushMask>(std::move(mask));
    known = shared;
    return shared;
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
