/*
 * Keeps a slider's two owned part sprites in step with the slider. Serialize writes or reads the
 * two rectangles, the part names and the value. On reading, it loads fresh parts from the sprite
 * factory and lays them out. UpdateLayout cuts the top part to the filled fraction of its
 * rectangle's width. Depth, alpha, animation, surface flag and moves are passed on to both parts,
 * with the top one kept one depth nearer.
 */
#include "tulk/gfx/cslidersprite.h"

#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/xml/cxmlserializer.h"

namespace tulk
{
CSliderSprite::~CSliderSprite()
{
    myTop.reset();
    myBottom.reset();
}

void CSliderSprite::SetParts(std::unique_ptr<CSprite> top, std::unique_ptr<CSprite> bottom)
{
    myTop = std::move(top);
    myBottom = std::move(bottom);
}

void CSliderSprite::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        // Without its type a written slider would come back as a plain sprite.
        std::string typeName = SpriteTypeToName(GetType());
        SerializeAttribute(serializer, "type", typeName);
    }
    SerializeRectElement(serializer, "BottomRect", myBottomRect);
    SerializeRectElement(serializer, "TopRect", myTopRect);
    // The same two strings carry the names out when writing and take them in when reading, before
    // the parts are loaded from them.
    std::string topName = myTop ? myTop->GetName() : std::string();
    std::string bottomName = myBottom ? myBottom->GetName() : std::string();
    SerializeElement(serializer, "TopSprite", topName);
    SerializeElement(serializer, "BottomSprite", bottomName);
    SerializeElement(serializer, "Value", myValue);
    if (serializer.IsWriting())
        return;
    // The old parts are released before the new ones are loaded, so no part is held alongside its
    // replacement.
    myTop.reset();
    myBottom.reset();
    myTop.reset(GetSpriteFactory().LoadSprite(topName));
    myBottom.reset(GetSpriteFactory().LoadSprite(bottomName));
    myBottom->SetRect(myBottomRect);
    // Both parts come at the factory's depth: without this the frame could cover the fill.
    SetZ(GetZ());
    UpdateLayout();
}

void CSliderSprite::UpdateLayout()
{
    if (myTop)
        myTop->SetRect(CRect(myTopRect.x, myTopRect.y, int(float(myTopRect.w) * myValue), myTopRect.h));
    if (myBottom)
        myBottom->SetRect(myBottomRect);
}

void CSliderSprite::SetZ(int depth)
{
    if (myBottom)
        myBottom->SetZ(depth);
    if (myTop)
        myTop->SetZ(depth - 1);
}

void CSliderSprite::SetAlpha(unsigned char alpha)
{
    // The slider's own alpha is stored as well as both parts getting it.
    CSprite::SetAlpha(alpha);
    if (myBottom)
        myBottom->SetAlpha(alpha);
    if (myTop)
        myTop->SetAlpha(alpha);
}

void CSliderSprite::MoveTo(int x, int y)
{
    if (myBottom)
    {
        // The top rectangle shifts by the same offset as the bottom one. A move from (10, 20) to
        // (15, 20) moves it 5 to the right. Without a bottom part nothing moves, but the layout
        // still runs.
        const int dx = x - myBottomRect.x;
        const int dy = y - myBottomRect.y;
        myBottomRect.x = x;
        myBottomRect.y = y;
        if (myTop)
        {
            myTopRect.x += dx;
            myTopRect.y += dy;
        }
    }
    UpdateLayout();
}

void CSliderSprite::PlayAnimation(const std::string& name)
{
    if (myBottom)
        myBottom->PlayAnimation(name);
    if (myTop)
        myTop->PlayAnimation(name);
}

void CSliderSprite::SetSurfaceFlag(bool flag)
{
    if (myBottom)
        myBottom->SetSurfaceFlag(flag);
    if (myTop)
        myTop->SetSurfaceFlag(flag);
}
} // namespace tulk
