/*
 * Checks that a collection keeps each member at a fixed offset from its own place, passes alpha
 * and visibility on to its members, replaces its entries on every read while skipping entries
 * without a sprite, and keeps members and offsets across writing and reading. Member loads the 20
 * × 20 dot through the factory and moves its corner by 10 so that its centre lands on the given
 * point.
 */
#include "tulk/gfx/cspritecollection.h"

#include "tulk/gfx/cscreenlayer.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
class SpriteCollection : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        factory.AddPicture("dot.png", 20, 20);
    }
    /// A 20 x 20 sprite whose centre is at (x, y).
    CSharedPtr<CSprite> Member(int x, int y)
    {
        CSharedPtr<CSprite> sprite(GetSpriteFactory().LoadSprite("dot.png"));
        // Moving the corner 10 up and to the left centres the 20 × 20 dot on (x, y).
        sprite->MoveTo(x - 10, y - 10);
        return sprite;
    }
};

TEST_F(SpriteCollection, MembersKeepTheirOffsets)
{
    CSpriteCollection collection;
    collection.MoveTo(100, 50);
    CSharedPtr<CSprite> member = Member(150, 90);
    collection.AddSprite(member);
    // A null handle is not added, so only one entry remains.
    collection.AddSprite(CSharedPtr<CSprite>());
    ASSERT_EQ(collection.GetEntries().size(), 1u);
    // The offset is the member's centre minus the collection's place: (150, 90) − (100, 50) = (50,
    // 40).
    EXPECT_EQ(collection.GetEntries()[0].offset, CVector2(50.0f, 40.0f));

    // The member follows to 200 + 50 and 100 + 40, within a pixel.
    collection.MoveTo(200, 100);
    EXPECT_NEAR(member->GetCenterPosition().x, 250.0f, 1.0f);
    EXPECT_NEAR(member->GetCenterPosition().y, 140.0f, 1.0f);
    EXPECT_EQ(collection.GetX(), 200);

    member->MoveTo(0, 0);
    // The member was moved by hand, and a move to the collection's current place repositions no
    // member, so the member stays at 0.
    collection.MoveTo(200, 100); // the collection's own place: nothing moves
    EXPECT_EQ(member->GetX(), 0);
}

TEST_F(SpriteCollection, AlphaAndVisibilityReachEveryMember)
{
    CSpriteCollection collection;
    CSharedPtr<CSprite> a = Member(10, 10);
    CSharedPtr<CSprite> b = Member(50, 10);
    collection.AddSprite(a);
    collection.AddSprite(b);
    // The alpha goes to every member, while the collection's own alpha stays at 255.
    collection.SetAlpha(0);
    EXPECT_EQ(a->GetAlpha(), 0);
    EXPECT_EQ(b->GetAlpha(), 0);
    EXPECT_EQ(collection.GetAlpha(), 255);

    // Hiding detaches members from the screen layer and remembers it as their hidden parent;
    // showing them again reattaches them.
    collection.SetVisible(false);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetHiddenParent(), GetScreenLayer());
    collection.SetVisible(true);
    EXPECT_EQ(a->GetParent(), GetScreenLayer());
}

TEST_F(SpriteCollection, ReadingReplacesTheEntriesAndSkipsEmptyOnes)
{
    CLogLevelCapture warnings(LogWarning);
    // The second entry has no sprite and is skipped with the one warning. The third builds its
    // sprite inline, and the Other element is not an entry.
    const std::string text =
        "<Sprite type=\"sprite_collection\">"
        "<SpriteEntry><SpriteFile>dot.png</SpriteFile><CenterPos x=\"5\" y=\"6\"/></SpriteEntry>"
        "<SpriteEntry><CenterPos x=\"1\" y=\"1\"/></SpriteEntry>"
        "<SpriteEntry><Sprite type=\"sprite_base\"><ImageFilename>dot.png</ImageFilename>"
        "<ImageRect x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></Sprite></SpriteEntry>"
        "<Other/></Sprite>";
    std::unique_ptr<CSprite> sprite(FromXml(text));
    ASSERT_EQ(sprite->GetType(), SpriteTypeCollection);
    auto* collection = static_cast<CSpriteCollection*>(sprite.get());
    ASSERT_EQ(collection->GetEntries().size(), 2u);
    EXPECT_EQ(collection->GetEntries()[0].offset, CVector2(5.0f, 6.0f));
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(collection->GetX(), 0);

    // This handle keeps the first member alive after a second read replaces every entry with a
    // newly built sprite.
    CSharedPtr<CSprite> kept = collection->GetEntries()[0].sprite;
    const CXmlNodePtr again = ReadXmlString(text);
    XmlReadNode(again.get(), *collection);
    EXPECT_EQ(collection->GetEntries().size(), 2u);
    EXPECT_NE(collection->GetEntries()[0].sprite.Get(), kept.Get());
    EXPECT_EQ(kept->GetName(), "dot.png"); // still alive through its own handle
}

TEST_F(SpriteCollection, WrittenThenReadKeepsMembersAndOffsets)
{
    CSpriteCollection collection;
    collection.AddSprite(Member(30, 40));
    collection.AddSprite(Member(70, 80));
    // The collection stays at the origin, so each offset equals its member's centre, for example
    // (70, 80).
    const CXmlNodePtr node = XmlWriteNode(collection, "Sprite");
    std::unique_ptr<CSprite> copy(GetSpriteFactory().CreateFromXml(node.get()));
    ASSERT_EQ(copy->GetType(), SpriteTypeCollection);
    const auto& entries = static_cast<CSpriteCollection*>(copy.get())->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].offset, CVector2(70.0f, 80.0f));
    EXPECT_EQ(entries[1].sprite->GetSourceImage()->GetName(), "dot.png");
}
} // namespace
} // namespace tulk::test
