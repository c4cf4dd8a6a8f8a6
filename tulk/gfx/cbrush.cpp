#include "tulk/gfx/cbrush.h"

// The walk. A stroke arrives as many short segments, one per pointer move, often shorter
// than the stamp distance. Restarting the spacing at each segment would stamp at every
// segment's start, so a slow stroke would be darker than a fast one; the walk instead
// carries the distance since the last stamp (and the place in the dash pattern) from one
// segment to the next. Scatter is drawn for every stamp position, also in a dash's gap, so
// the random sequence does not depend on the dash pattern.

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/descriptionfiles.h"
#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/random.h"
#include "tulk/xml/cxmlnodepool.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <cmath>

namespace tulk
{
namespace
{
const char* const BrushTypeNames[] = {"brush_skribo", "brush_normal_alpha", "brush_eraser"};
const char* const BrushImageElement = "BrushImage";

/// A level names a brush file for each of its drawings, hundreds of them, and may name itself:
/// each file is read once, however its name is spelt, and what it gave is kept for the rest of
/// the run (no brush file changes while the game runs). The node pool is made before the
/// files, so that it is destroyed after them at exit: made first (by the first brush, in a
/// program that had read no XML yet), the files would keep their trees past the pool's end,
/// and their memory would be reported as a leak.
CDescriptionFiles& BrushFiles()
{
    CXmlNodePool::GetInstance();
    static CDescriptionFiles files("brush file", "no brush");
    return files;
}
} // namespace

CBrush::CBrush() = default;

void CBrush::Serialize(CXmlSerializer& serializer)
{
    std::string typeName = BrushTypeToName(myType);
    SerializeAttribute(serializer, "type", typeName);
    if (serializer.IsReading())
    {
        myType = BrushNameToType(typeName);
        ReadImages(serializer);
    }
    else
    {
        WriteImages(serializer);
    }
    if (serializer.BeginNode("ScatterVector"))
    {
        SerializeVector2(&serializer, &myScatter);
        serializer.EndNode("ScatterVector");
    }
    SerializeElement(serializer, "AngleJitter", myAngleJitter);
    SerializeElement(serializer, "Repeat", myStep);
    SerializeElement(serializer, "Spacing", myDashLength);
    if (serializer.IsWriting())
        return;
    CheckReadValues();
    myReach = myReach + myScatter;
    myDashPhase = 0.0f;
    myCarry = 0.0f;
}

void CBrush::CheckReadValues()
{
    // A step of 0 or less would never leave the walk: every stamp would land on the same spot.
    if (!(myStep > 0.0f))
    {
        LogLine(LogWarning,
                "[WARNING] brush: Repeat " + FormatScriptText(myStep) + " is not above 0, 1 is used");
        myStep = 1.0f;
    }
    // A tiny step is lost against a long stroke's remaining length: the walk would not end.
    else if (myStep < MinStepPixels)
    {
        LogLine(LogWarning, "[WARNING] brush: Repeat " + FormatScriptText(myStep) + " is below " +
                                FormatScriptText(MinStepPixels) + ", " + FormatScriptText(MinStepPixels) +
                                " is used");
        myStep = MinStepPixels;
    }
    // Stamps land at whole pixels: a scatter beyond any screen would overflow that conversion.
    for (float* scatter : {&myScatter.x, &myScatter.y})
    {
        if (std::isfinite(*scatter) && std::fabs(*scatter) <= MaxScatterPixels)
            continue;
        LogLine(LogWarning, "[WARNING] brush: ScatterVector " + FormatScriptText(*scatter) +
                                " is not within " + FormatScriptText(MaxScatterPixels) + ", 0 is used");
        *scatter = 0.0f;
    }
}

void CBrush::ReadImages(CXmlSerializer& serializer)
{
    std::vector<CSharedPtr<CBrushImage>> images;
    for (const CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != BrushImageElement)
            continue;
        CSharedPtr<CBrushImage> image;
        ReadBrushImageFromXml(child, image);
        if (image.IsValid())
            images.push_back(image);
    }
    SetImages(images);
}

void CBrush::WriteImages(CXmlSerializer& serializer)
{
    for (const CSharedPtr<CBrushImage>& image : myImages)
        serializer.AddChild(WriteBrushImageToXml(image, BrushImageElement));
}

void CBrush::SetImages(const std::vector<CSharedPtr<CBrushImage>>& images)
{
    myImages = images;
    myCurrentImage.Reset(myImages.empty() ? nullptr : myImages.front().Get());
    for (const CSharedPtr<CBrushImage>& image : myImages)
        image->SetBlend(GetBrushBlend(myType));
    UpdateReach();
}

void CBrush::UpdateReach()
{
    int width = 0;
    int height = 0;
    for (const CSharedPtr<CBrushImage>& image : myImages)
    {
        width = std::max(width, image->GetWidth());
        height = std::max(height, image->GetHeight());
    }
    const float diagonal = std::sqrt(float(width) * width + float(height) * height);
    myReach = CVector2(diagonal, diagonal);
}

void CBrush::GetStampPositions(CPoint a, CPoint b, std::vector<CVector2>& positions)
{
    Walk(a, b, [&positions](const CVector2& position) { positions.push_back(position); });
}

void CBrush::DrawLine(CPoint a, CPoint b, CSprite* sprite)
{
    Walk(a, b,
         [this, sprite](const CVector2& position)
         { StampAt(CPoint(int(position.x + 0.5f), int(position.y + 0.5f)), sprite); });
}

void CBrush::StampAt(CPoint point, CSprite* sprite)
{
    CBrushImage* image = myCurrentImage.Get();
    if (!sprite || !image)
        return;
    // Long strokes reach far past their picture, which is cut to a size limit: stamps that
    // miss it are skipped, though they still take their random numbers.
    const CGfxSurface* picture = sprite->GetImage();
    const bool reaches = picture && point.x + myReach.x >= sprite->GetX() &&
                         point.x - myReach.x < sprite->GetX() + picture->GetWidth() &&
                         point.y + myReach.y >= sprite->GetY() &&
                         point.y - myReach.y < sprite->GetY() + picture->GetHeight();
    if (reaches)
    {
        image->ApplyPendingTurn();
        image->SetColor(myColor);
        image->SetPosition(point);
        image->DrawOnSprite(*sprite);
        sprite->MarkDirty();
    }
    if (myAngleJitter != 0.0f && image->GetSourceMask())
    {
        // Up to 360 j radians for a jitter j: 0.02 already allows more than a full turn.
        image->TurnBeforeNextStamp(RandomFloat(0.0f, myAngleJitter * 360.0f));
    }
    PickRandomImage();
}

void CBrush::Walk(CPoint a, CPoint b, const std::function<void(const CVector2&)>& emit)
{
    if (!myCurrentImage.IsValid())
        return;
    const float step = myStep > 0.0f ? myStep : 1.0f;
    const CVector2 start(float(a.x), float(a.y));
    const CVector2 delta = CVector2(float(b.x), float(b.y)) - start;
    const float length = delta.Length();
    const float first = step - myCarry;
    if (length < first)
    {
        myCarry += length;
        myDashPhase += length;
        return;
    }
    const CVector2 direction = delta.Normalized();
    CVector2 position = start + direction * first;
    myDashPhase += first;
    EmitStamp(position, emit);
    float remaining = length - first;
    myCarry = 0.0f;
    PickRandomImage();
    while (remaining >= step)
    {
        position = position + direction * step;
        myDashPhase += step;
        EmitStamp(position, emit);
        remaining -= step;
        if (!(remaining > 0.0f))
            break;
    }
    myCarry += remaining;
    myDashPhase += remaining;
}

void CBrush::EmitStamp(const CVector2& position, const std::function<void(const CVector2&)>& emit)
{
    const float dy = RandomFloat(-myScatter.y, myScatter.y);
    const float dx = RandomFloat(-myScatter.x, myScatter.x);
    if (myDashPhase > 0.0f)
        emit(position + CVector2(dx, dy));
    // A dash and its gap are each one dash length long: past the dash the phase jumps back
    // below 0 and climbs through the gap.
    if (myDashLength != 0.0f && myDashPhase > myDashLength)
    {
        myDashPhase -= 2.0f * myDashLength;
        if (myDashPhase > 0.0f)
            myDashPhase = 2.0f * myDashLength;
    }
}

void CBrush::PickRandomImage()
{
    if (!myImages.empty())
        myCurrentImage = myImages[size_t(RandomInt(0, int(myImages.size()) - 1))];
}

std::unique_ptr<CBrush> LoadBrush(const std::string& fileName)
{
    auto brush = std::make_unique<CBrush>();
    LoadBrushXmlFile(*brush, fileName);
    return brush;
}

bool LoadBrushXmlFile(CBrush& brush, const std::string& fileName)
{
    CXmlNode* root = nullptr;
    if (MayOpenDataFile(fileName, "brush file", false))
        root = BrushFiles().Find(DescriptionFileKey(fileName), fileName, false);
    if (!root)
        return false;
    ReadBrushFromXml(root, brush);
    return true;
}

void ForgetBrushFiles()
{
    BrushFiles().Clear();
}

void ReadBrushFromXml(const CXmlNode* node, CBrush& brush)
{
    XmlReadNode(node, brush);
}

void ReadBrushImageFromXml(const CXmlNode* node, CSharedPtr<CBrushImage>& image)
{
    if (!node)
        return;
    if (image.IsValid() && image->GetSourceMask())
    {
        XmlReadNode(node, *image);
        return;
    }
    const CTypedValue* file = node->GetAttribute("image_file");
    const std::string fileName = file ? file->GetString() : std::string();
    // Whoever wrote the brush file chose the name: a refused one is left out (logged).
    if (!MayOpenDataFile(fileName, "brush image", true))
        return;
    std::shared_ptr<CBrushMask> mask = LoadBrushMask(fileName);
    if (!mask)
    {
        LogLine(LogWarning, "[WARNING] brush image '" + fileName + "' could not be loaded and is left out");
        return;
    }
    auto* loaded = new CBrushImage();
    loaded->SetSharedMask(std::move(mask));
    image.Reset(loaded);
}

CXmlNodePtr WriteBrushImageToXml(const CSharedPtr<CBrushImage>& image, const std::string& name)
{
    CXmlNodePtr node = MakeXmlNode(name);
    if (image.IsValid())
    {
        CXmlSerializer serializer(node.get(), CXmlSerializer::Mode::Writing);
        image->Serialize(serializer);
    }
    return node;
}

std::string BrushTypeToName(int type)
{
    return type >= 0 && type < int(std::size(BrushTypeNames)) ? BrushTypeNames[type] : std::string();
}

int BrushNameToType(const std::string& name)
{
    for (int type = 0; type < int(std::size(BrushTypeNames)); ++type)
        if (name == BrushTypeNames[type])
            return type;
    return BrushSkribo;
}

float ClampFloat(float value, float low, float high)
{
    return std::max(low, std::min(value, high));
}
} // namespace tulk
