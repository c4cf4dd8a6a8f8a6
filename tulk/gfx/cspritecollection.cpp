/*
 * Groups shared sprite handles, each with its centre's offset from the group's own x and y, and
 * passes moves, turns, alpha, visibility, animation names, the surface flag and view-following on
 * to every member. AddSprite records the offset from the member's current centre, and MoveTo
 * places each member by its centre at the new position plus that offset. Serialize writes or reads
 * the same entries as SpriteEntry elements, each holding a member and its CenterPos. The group's
 * own rectangle is only moved quietly.
 */
#include "tulk/gfx/cspritecollection.h"

#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

namespace tulk
{
namespace
{
constexpr float DegreesPerRadian = 57.29578f;
constexpr const char* EntryElement = "SpriteEntry";
} // namespace

CSpriteCollection::~CSpriteCollection()
{
    // Drops the collection's handles; members still held elsewhere stay alive.
    myEntries.clear();
}

void CSpriteCollection::AddSprite(const CSharedPtr<CSprite>& sprite)
{
    if (!sprite.IsValid())
        return;
    const CVector2 centre = sprite->GetCenterPosition();
    // A collection that already follows the view passes that on to members added later.
    if (FollowsView())
        sprite->SetFollowsView(true);
    // The offset is the member's centre minus the collection's corner: a centre at (150, 80) with
    // the collection at (100, 50) stores (50, 30).
    myEntries.push_back(CEntry{sprite, CVector2(centre.x - float(GetX()), centre.y - float(GetY()))});
}

void CSpriteCollection::MoveTo(int x, int y)
{
    if (x == GetX() && y == GetY())
        return;
    for (CEntry& entry : myEntries)
        entry.sprite->MoveTo(CVector2(float(x) + entry.offset.x, float(y) + entry.offset.y));
    const CRect rect = GetRect();
    // Only the collection's own rectangle moves, without telling the layer, since the members do
    // the drawing.
    SetRectQuiet(CRect(x, y, rect.w, rect.h));
}

void CSpriteCollection::SetRotation(float radians)
{
    for (CEntry& entry : myEntries)
        entry.sprite->SetRotation(radians);
    // The members are already turned, so only the angle is recorded, in degrees counted the other
    // way: pi/2 radians gives 360 - 90 = 270.
    SetAngleQuiet(360.0f - radians * DegreesPerRadian);
}

void CSpriteCollection::SetVisible(bool visible)
{
    for (CEntry& entry : myEntries)
        entry.sprite->SetVisible(visible);
}

void CSpriteCollection::SetAlpha(unsigned char alpha)
{
    for (CEntry& entry : myEntries)
        entry.sprite->SetAlpha(alpha);
}

void CSpriteCollection::PlayAnimation(const std::string& name)
{
    for (CEntry& entry : myEntries)
        entry.sprite->PlayAnimation(name);
}

void CSpriteCollection::SetSurfaceFlag(bool flag)
{
    for (CEntry& entry : myEntries)
        entry.sprite->SetSurfaceFlag(flag);
}

void CSpriteCollection::SetFollowsView(bool follows)
{
    CSprite::SetFollowsView(follows);
    for (CEntry& entry : myEntries)
        entry.sprite->SetFollowsView(follows);
}

void CSpriteCollection::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
        WriteEntries(serializer);
    else
        ReadEntries(serializer);
}

void CSpriteCollection::WriteEntries(CXmlSerializer& serializer)
{
    std::string typeName = SpriteTypeToName(GetType());
    // The type attribute lets the factory make a collection again when the description is read
    // back.
    SerializeAttribute(serializer, "type", typeName);
    for (CEntry& entry : myEntries)
    {
        CXmlNodePtr node = MakeXmlNode(EntryElement);
        node->AddChild(WriteObjectElement(*entry.sprite, "Sprite"));
        node->AddChild(XmlWriteNode(entry.offset, "CenterPos"));
        serializer.AddChild(std::move(node));
    }
}

void CSpriteCollection::ReadEntries(CXmlSerializer& serializer)
{
    // Reading replaces whatever entries the collection held before.
    myEntries.clear();
    for (CXmlNode* entry = serializer.GetCurrent()->GetFirstChild(); entry; entry = entry->GetNextSibling())
    {
        if (entry->GetName() != EntryElement)
            continue;
        CSharedPtr<CSprite> member;
        CVector2 offset;
        for (CXmlNode* part = entry->GetFirstChild(); part; part = part->GetNextSibling())
        {
            // A later Sprite or SpriteFile in the same entry replaces the member made by an
            // earlier one; without CenterPos the offset keeps its default value.
            if (part->GetName() == "Sprite")
                member.Reset(GetSpriteFactory().CreateFromXml(part));
            else if (part->GetName() == "SpriteFile")
                member.Reset(GetSpriteFactory().LoadSprite(part->GetText()));
            else if (part->GetName() == "CenterPos")
                XmlReadNode(part, offset);
        }
        // An entry without a member would leave a hole that every forwarded call falls into.
        if (!member.IsValid())
        {
            LogLine(LogWarning, "[WARNING] sprite_collection: a SpriteEntry without Sprite or SpriteFile is "
                                "skipped");
            continue;
        }
        myEntries.push_back(CEntry{member, offset});
    }
}
} // namespace tulk
