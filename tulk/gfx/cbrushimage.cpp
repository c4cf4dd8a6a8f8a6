#include "tulk/gfx/cbrushimage.h"

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cmaskblitter.h"
#include "tulk/gfx/csprite.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace tulk
{
namespace
{
constexpr int PlaceholderSide = 10;
constexpr double TwoPi = 6.283185307179586;
/// The table of masks by file is swept of files no brush holds when it grows past this, and
/// then past twice what it kept.
constexpr size_t MinMaskSweepEntries = 64;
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
    // Pictures come from the packs, which ignore case and spelling: a mask is known by the
    // entry its name resolves to, so that 60 spellings of one picture make one mask. Known by
    // the program folder too: tests and tools read from folders of their own.
    static std::map<std::string, std::weak_ptr<CBrushMask>> loaded;
    static size_t sweepAtEntries = MinMaskSweepEntries;
    const std::string entry = GetPackEntryName(fileName);
    const std::string key = GetProgramFolder() + '\n' + (entry.empty() ? fileName : entry);
    std::weak_ptr<CBrushMask>& known = loaded[key];
    if (std::shared_ptr<CBrushMask> mask = known.lock())
        return mask;
    std::unique_ptr<CImageBuffer> image = LoadAlphaMask(fileName);
    if (!image)
        return nullptr;
    auto shared = std::make_shared<CBrushMask>(std::move(image));
    known = shared;
    // Files whose masks no brush holds any more go now and then (a fuzzer names a new file
    // with each input), so the table stays about as large as the masks held.
    if (loaded.size() >= sweepAtEntries)
    {
        for (auto it = loaded.begin(); it != loaded.end();)
            it = it->second.expired() ? loaded.erase(it) : std::next(it);
        sweepAtEntries = std::max(MinMaskSweepEntries, 2 * loaded.size());
    }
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
