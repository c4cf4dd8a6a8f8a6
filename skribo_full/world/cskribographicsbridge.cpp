#include "skribo_full/world/cskribographicsbridge.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingelements.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/recognition/pixelmath.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/physicsbody.h"
#include "skribo_full/world/scripttexts.h"
#include "tulk/util/datafilename.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>
#include <string>

using tulk::CSharedPtr;
using tulk::CSprite;
using tulk::CVector2;

namespace
{
/// The image parameter that holds the colour an image is drawn in.
constexpr int ImageColorParameter = 129;
/// "No centre point was read".
constexpr float NoCenterPoint = -10000.0f;
/// A centre point further out than this many picture sizes is a broken file, not a choice.
constexpr float MaxCenterPointFraction = 100.0f;
/// Added before a centre point read is truncated to a pixel: the fraction is written with six
/// digits, and a centre written on a whole pixel must come back on it, not on the one before.
constexpr float CenterPointSlackPixels = 0.01f;
const tulk::CColor OpaqueWhite(255, 255, 255, 255);

/// Numbers drawn for the collision listeners read with a bridge, so that a listener's script
/// can name its own body.
unsigned ourListenerIdCounter = 0;

bool IsUsableFraction(float value)
{
    return std::isfinite(value) && std::fabs(value) <= MaxCenterPointFraction;
}

/// A side of a drawing's picture without its margin, as CreateDrawing makes it: the extent
/// truncated and cut to the largest picture.
float PictureSide(float extent)
{
    return float(int(std::clamp(extent, 0.0f, float(MaxStrokeSpritePixels))));
}

/// Where the picture that reading paints from the drawing lies on the screen (CreateDrawing: the
/// box of the points moved by the group's offset, the margin around it).
struct CDrawingPicture
{
    CVector2 corner;
    CVector2 size;
};

CDrawingPicture PictureOf(CSkriboDrawingGroup& drawing)
{
    drawing.UpdateBounds();
    const CVector2 low =
        drawing.BoundsMin + CVector2(float(drawing.MoveByOffset.x), float(drawing.MoveByOffset.y));
    const CVector2 extent = drawing.BoundsMax - drawing.BoundsMin;
    const float margin = float(DrawingMarginPixels);
    return {CVector2(float(TruncToInt(low.x)) - margin, float(TruncToInt(low.y)) - margin),
            CVector2(PictureSide(extent.x) + 2.0f * margin, PictureSide(extent.y) + 2.0f * margin)};
}
} // namespace

CSkriboGraphicsBridge::CSkriboGraphicsBridge(const CSharedPtr<CSprite>& sprite)
    : mySprites{sprite}, myInitialRotations{0.0f}, myCreationTime(tulk::GetGlobalTimer().GetTime())
{
    if (sprite.IsValid())
    {
        myCenterPoint = sprite->GetCenterPosition();
        sprite->SetFollowsView(true);
    }
}

CSkriboGraphicsBridge::~CSkriboGraphicsBridge()
{
    SetCollisionListener(nullptr);
    if (CSkriboGraphicsBridge* next = GetBridge(myNextRopePiece))
    {
        if (next->myPreviousRopePiece == myBody)
            next->myPreviousRopePiece = nullptr;
    }
    if (CSkriboGraphicsBridge* previous = GetBridge(myPreviousRopePiece))
    {
        if (previous->myNextRopePiece == myBody)
            previous->myNextRopePiece = nullptr;
    }
}

void CSkriboGraphicsBridge::SetTransform(const CVector2& position, float angle, const CVector2& offset)
{
    if (position == myPosition && angle == myAngle)
        return;
    myPosition = position;
    myAngle = angle;
    myOffset = offset;
    UpdateSprites();
}

void CSkriboGraphicsBridge::UpdateSprites()
{
    const tulk::CPoint screen = GetCamera().WorldToScreen(myPosition);
    for (size_t i = 0; i < mySprites.size(); ++i)
    {
        CSprite* sprite = mySprites[i].Get();
        if (!sprite)
            continue;
        const float initial = i < myInitialRotations.size() ? myInitialRotations[i] : 0.0f;
        sprite->SetRotation(myAngle - initial);
        sprite->MoveToInt(screen.x, screen.y);
    }
}

void CSkriboGraphicsBridge::SetColor(const tulk::CColor& color)
{
    mySpriteColor = color;
    for (const CSharedPtr<CSprite>& sprite : mySprites)
    {
        if (sprite.IsValid() && sprite->GetImage())
            sprite->GetImage()->SetParameter(ImageColorParameter, tulk::CTypedValue(mySpriteColor));
    }
}

void CSkriboGraphicsBridge::AddSprite(const CSharedPtr<CSprite>& sprite)
{
    const size_t count = mySprites.size();
    mySprites.push_back(sprite);
    if (sprite.IsValid())
        sprite->SetFollowsView(true);
    if (sprite.IsValid() && GetMainSprite())
    {
        const CVector2 centre = GetMainSprite()->GetCenterPosition();
        sprite->SetCenterPoint(TruncToInt(centre.x - float(sprite->GetX()) + 0.5f),
                               TruncToInt(centre.y - float(sprite->GetY()) + 0.5f));
    }
    myInitialRotations.resize(count + 1, 0.0f);
    myInitialRotations[count] = myAngle;
}

void CSkriboGraphicsBridge::AddDrawing(std::unique_ptr<CSkriboDrawingData> drawing)
{
    if (!drawing)
        return;
    if (!myDrawing)
        myDrawing = std::make_unique<CSkriboDrawingGroup>();
    if (const CSprite* sprite = GetMainSprite())
    {
        drawing->MoveBy(myCenterPoint - sprite->GetCenterPosition());
        if (GetPictureTurn() != 0.0f)
            drawing->Rotate(-GetPictureTurn(), myCenterPoint);
    }
    AddDrawingToGroup(*myDrawing, std::move(drawing));
}

CSkriboDrawingGroup* CSkriboGraphicsBridge::UpdateDrawingOffset()
{
    if (!myDrawing)
        return nullptr;
    if (const CSprite* sprite = GetMainSprite())
    {
        auto transform = std::make_unique<CDrawingTransform>();
        transform->angle = -GetPictureTurn();
        transform->pivot = myCenterPoint;
        transform->offset = myCenterPoint - sprite->GetCenterPosition();
        myDrawing->Transform = std::move(transform);
    }
    return myDrawing.get();
}

std::unique_ptr<CSkriboDrawingData> CSkriboGraphicsBridge::PlaceDrawingImage() const
{
    std::unique_ptr<CSkriboDrawingData> copy = CloneDrawingData(myDrawing.get());
    if (!copy)
        return nullptr;
    const CVector2 drawingCorner = copy->GetMinCorner() - CVector2(5.0f, 5.0f);
    const CSprite* main = GetMainSprite();
    CVector2 spriteCorner = main ? CVector2(float(main->GetX()), float(main->GetY())) : CVector2();
    for (size_t i = 1; i < mySprites.size(); ++i)
    {
        if (const CSprite* sprite = mySprites[i].Get())
            spriteCorner = CVector2(std::min(spriteCorner.x, float(sprite->GetX())),
                                    std::min(spriteCorner.y, float(sprite->GetY())));
    }
    copy->MoveBy(spriteCorner - drawingCorner);
    if (myAngle != 0.0f && main)
        copy->Rotate(GetPictureTurn(), main->GetCenterPosition());
    return copy;
}

void CSkriboGraphicsBridge::SetCollisionListener(std::unique_ptr<ICollisionListener> listener)
{
    ourListeningBridges += (listener ? 1 : 0) - (myCollisionListener ? 1 : 0);
    myCollisionListener = std::move(listener);
    if (myCollisionListener && myBody)
        myCollisionListener->SetBody(myBody);
}

CResetState& CSkriboGraphicsBridge::CreateResetState()
{
    myResetState = std::make_unique<CResetState>();
    return *myResetState;
}

void CSkriboGraphicsBridge::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
        WriteGfx(serializer);
    else
        ReadGfx(serializer);
}

CVector2 CSkriboGraphicsBridge::CenterPointFraction() const
{
    // As a share of the picture that reading paints from the drawing, so that the picture
    // read back turns where this one does. A share of the points' box alone would put the
    // centre of a thin line, whose box is a few pixels high, ever further off with each save.
    // Without a drawing, a share of the picture itself.
    CVector2 offset;
    CVector2 size;
    if (myDrawing)
    {
        const CDrawingPicture picture = PictureOf(*myDrawing);
        offset = myCenterPoint - picture.corner;
        size = picture.size;
    }
    else
    {
        const CSprite* sprite = GetMainSprite();
        const tulk::CRect rect = sprite->GetRect();
        offset = sprite->GetCenterPosition() - CVector2(float(rect.x), float(rect.y));
        size = CVector2(float(rect.w), float(rect.h));
    }
    const float x = size.x > 0.0f ? offset.x / size.x : 0.5f;
    const float y = size.y > 0.0f ? offset.y / size.y : 0.5f;
    return CVector2(x, y);
}

void CSkriboGraphicsBridge::WriteGfx(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeElement(serializer, "GameSpecificData", myTag);
    if (mySpriteColor != OpaqueWhite)
        serializer.AddChild(WriteColor(mySpriteColor, "SpriteColor"));
    if (myCollisionListener)
    {
        serializer.BeginNode("CollisionListener");
        myCollisionListener->Serialize(serializer);
        serializer.EndNode("CollisionListener");
    }
    if (myResetState || IsBall())
        serializer.SetAttribute("reset_phys_pos", tulk::CTypedValue(true));
    if (!GetMainSprite())
        return;
    // The drawing is always a group of strokes.
    serializer.SetAttribute("type", tulk::CTypedValue(myDrawing ? "drawing_collection" : "file"));
    tulk::SerializeElement(serializer, "InitialRotation", myInitialRotations.front());
    CVector2 fraction = CenterPointFraction();
    tulk::SerializeObject(serializer, "CenterPoint", fraction);
    if (myDrawing)
    {
        tulk::SerializeObject(serializer, "DrawingData", *myDrawing);
        return;
    }
    std::string fileName = GetMainSprite()->GetName();
    tulk::SerializeElement(serializer, "GfxFilename", fileName);
}

void CSkriboGraphicsBridge::ReadGfx(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeElement(serializer, "GameSpecificData", myTag);
    mySprites.assign(1, CSharedPtr<CSprite>());
    myInitialRotations.resize(1, 0.0f);
    bool resetPosition = false;
    tulk::SerializeAttribute(serializer, "reset_phys_pos", resetPosition);
    if (resetPosition || IsBall())
        CreateResetState();
    if (serializer.HasChild("SpriteColor"))
        ReadColor(serializer.GetChild("SpriteColor"), mySpriteColor);
    ReadCollisionListener(serializer);

    std::string type;
    tulk::SerializeAttribute(serializer, "type", type);
    tulk::SerializeElement(serializer, "InitialRotation", myInitialRotations.front());
    myInitialRotations.front() = CheckedBodyAngle(myInitialRotations.front(), "body picture");
    CVector2 fraction(NoCenterPoint, NoCenterPoint);
    tulk::SerializeObject(serializer, "CenterPoint", fraction);
    if (type == "file")
    {
        std::string fileName;
        tulk::SerializeElement(serializer, "GfxFilename", fileName);
        if (!fileName.empty() && tulk::CheckDataFileName(fileName, "body picture"))
            mySprites.front().Reset(tulk::GetSpriteFactory().LoadSprite(fileName));
    }
    else if (type == "drawing" || type == "drawing_collection")
    {
        ReadDrawing(serializer, type == "drawing_collection");
    }
    if (CSprite* sprite = GetMainSprite())
    {
        sprite->SetFollowsView(true);
        ApplyCenterPointFraction(fraction);
        // Where the picture now turns: the pivot drawings are carried to, and what the next
        // write gives as the centre. The drawing's own centre may lie far from it (a line's is
        // the body's origin, which can be anywhere).
        myCenterPoint = sprite->GetCenterPosition();
    }
    if (mySpriteColor != OpaqueWhite)
        SetColor(mySpriteColor);
    if (myCollisionListener)
    {
        const unsigned id = ++ourListenerIdCounter;
        myCollisionListener->SetOwnerId(id);
        myTag = ReplaceUidTags(myTag, std::to_string(id));
    }
}

void CSkriboGraphicsBridge::ReadCollisionListener(tulk::CXmlSerializer& serializer)
{
    SetCollisionListener(nullptr);
    if (!serializer.HasChild("CollisionListener"))
        return;
    tulk::CXmlNode* element = serializer.GetChild("CollisionListener");
    const tulk::CTypedValue* type = element->GetAttribute("type");
    std::unique_ptr<ICollisionListener> listener =
        ICollisionListener::CreateNew(type ? type->GetString() : std::string());
    if (listener)
        tulk::XmlReadNode(element, *listener);
    SetCollisionListener(std::move(listener));
}

void CSkriboGraphicsBridge::ReadDrawing(tulk::CXmlSerializer& serializer, bool collection)
{
    myDrawing = std::make_unique<CSkriboDrawingGroup>();
    const tulk::CXmlNode* element =
        serializer.HasChild("DrawingData") ? serializer.GetChild("DrawingData") : nullptr;
    if (collection)
    {
        tulk::XmlReadNode(element, *myDrawing);
    }
    else if (element)
    {
        auto drawing = std::make_unique<CSkriboDrawingData>();
        tulk::XmlReadNode(element, *drawing);
        AddDrawingToGroup(*myDrawing, std::move(drawing));
    }
    mySprites.front() = CreateDrawing(myDrawing.get());
}

void CSkriboGraphicsBridge::ApplyCenterPointFraction(const CVector2& fraction)
{
    if (!(fraction.x > NoCenterPoint && fraction.y > NoCenterPoint))
        return;
    if (!IsUsableFraction(fraction.x) || !IsUsableFraction(fraction.y))
        return;
    CSprite* sprite = GetMainSprite();
    const tulk::CRect rect = sprite->GetRect();
    CVector2 centre(float(rect.w) * fraction.x, float(rect.h) * fraction.y);
    // A drawn body turns about its centre of mass, which lies on its picture. A centre off the
    // picture was written from the drawing's own centre (a line's lies at the body's origin,
    // anywhere): such a picture turns about its middle, where a line's centre of mass is.
    const bool offPicture =
        centre.x < 0.0f || centre.x > float(rect.w) || centre.y < 0.0f || centre.y > float(rect.h);
    if (myDrawing && offPicture)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] body picture: its centre point (" +
                                            std::to_string(fraction.x) + ", " + std::to_string(fraction.y) +
                                            ") lies off the picture; it turns about its middle");
        centre = CVector2(float(rect.w) * 0.5f, float(rect.h) * 0.5f);
    }
    sprite->SetCenterPoint(TruncToInt(centre.x + CenterPointSlackPixels),
                           TruncToInt(centre.y + CenterPointSlackPixels));
}

CSkriboGraphicsBridge* GetBridge(const b2Body* body)
{
    if (!body)
        return nullptr;
    return reinterpret_cast<CSkriboGraphicsBridge*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

CSkriboGraphicsBridge* AttachBridge(b2Body* body, std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    CSkriboGraphicsBridge* raw = bridge.release();
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(raw);
    raw->SetBody(body);
    if (raw->GetCollisionListener())
        raw->GetCollisionListener()->SetBody(body);
    return raw;
}

void DeleteBridge(b2Body* body)
{
    if (!body)
        return;
    delete GetBridge(body);
    body->GetUserData().pointer = 0;
}
