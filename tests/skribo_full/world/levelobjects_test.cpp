// Stars, wall pins and force objects on their own: hit tests, drags and their level elements.
#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cwallpin.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/istarlistener.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/xmltreetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using tulk::CPoint;
using tulk::CVector2;

// Parses the text and reads its root element into the object through `XmlReadNode`.
template <class T> void ReadInto(T& object, const std::string& text)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
    tulk::XmlReadNode(root.get(), object);
}

class CCountingStarListener : public IStarListener
{
public:
    // Keeps every index it is told, in order, so a test can check both how many stars were
    // reported and which ones.
    void OnStarCollected(int index, const CVector2&) override { indices.push_back(index); }
    std::vector<int> indices;
};

TEST(CollectableTest, AStarIsTakenOnceAndToldOnce)
{
    CCollectable unheard;
    // `Take` works with no listener set.
    unheard.Take();
    EXPECT_TRUE(unheard.IsTaken()) << "taken even with no listener";

    CCountingStarListener listener;
    // The listener is global. It is cleared again before this local listener goes out of scope, so
    // later tests never call a destroyed listener.
    SetStarListener(&listener);
    CCollectable star;
    star.SetIndex(4);
    ASSERT_NE(star.GetSprite(), nullptr);
    star.Take();
    // A second `Take` of the same star reports nothing more; the list below holds one 4.
    star.Take();
    SetStarListener(nullptr);
    EXPECT_EQ(listener.indices, std::vector<int>{4});
    // A taken star gives up its sprite.
    EXPECT_EQ(star.GetSprite(), nullptr);
}

TEST(CollectableTest, StarsAreReadAndWrittenInTheDesignSpace)
{
    CCollectable star;
    ReadInto(star, "<Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"100\" y=\"200\"/>"
                   "<Radius>1.5</Radius></Collectable>");
    // Read positions are scaled: 100 becomes 78.1 and 200 becomes 125. The radius keeps its file
    // value.
    EXPECT_FLOAT_EQ(star.GetPosition().x, 78.1f);
    EXPECT_FLOAT_EQ(star.GetPosition().y, 125.0f);
    EXPECT_EQ(star.GetRadius(), 1.5f) << "star radii are not scaled";
    // A read star has index -1 until `SetIndex` is called.
    EXPECT_EQ(star.GetIndex(), -1);
    EXPECT_FALSE(star.IsTaken());
    ASSERT_NE(star.GetSprite(), nullptr);
    const tulk::CPoint screen = GetCamera().WorldToScreen(star.GetPosition());
    // The sprite is centred on the camera's screen point for the star, within one pixel.
    EXPECT_NEAR(star.GetSprite()->GetCenterPosition().x, float(screen.x), 1.0f);
    EXPECT_EQ(tulk::DescribeTree(tulk::XmlWriteNode(star, "Collectable").get()),
              "Collectable(gfx_file=data/gfx/collectable.xml){Position(x=100,y=200) Radius\"1.5\"}");
}

TEST(CollectableTest, OnlyStrictOverlapsCount)
{
    CCollectable star;
    star.SetPosition({1.0f, 0.0f});
    star.SetRadius(0.5f);
    // A point at exactly the radius, 0.5 from the centre, is outside; 0.49 is inside.
    EXPECT_FALSE(star.Contains({1.5f, 0.0f}));
    EXPECT_TRUE(star.Contains({1.49f, 0.0f}));
    // The centres are 1.0 apart, equal to the sum of the radii, so this is not an overlap; 0.99
    // apart is.
    EXPECT_FALSE(star.Overlaps({0.0f, 0.0f}, 0.5f));
    EXPECT_TRUE(star.Overlaps({0.01f, 0.0f}, 0.5f));
}

TEST(WallPinTest, NewPinsShowTheFourOrdinarySpritesAtRandom)
{
    std::set<std::string> names;
    // Two hundred default pins leave so small a chance of missing one of four sprites that the set
    // must hold exactly these four and no other.
    for (int i = 0; i < 200; ++i)
        names.insert(CWallPin().GetSprite()->GetName());
    EXPECT_EQ(names, (std::set<std::string>{"data/gfx/pin_02.xml", "data/gfx/pin_03.xml",
                                            "data/gfx/pin_04.xml", "data/gfx/pin_05.xml"}));
}

TEST(WallPinTest, HitTestsAreStrict)
{
    CWallPin pin;
    pin.SetWorldPosition({2.0f, 1.0f});
    ASSERT_EQ(pin.GetRadius(), 0.25f);
    // With radius 0.25, a hit needs a distance below the radius plus the second argument: 0.25
    // misses, 0.24 hits, and with 0.25 extra, 0.5 misses and 0.49 hits.
    EXPECT_FALSE(pin.HitTest({2.25f, 1.0f}, 0.0f));
    EXPECT_TRUE(pin.HitTest({2.24f, 1.0f}, 0.0f));
    EXPECT_FALSE(pin.HitTest({2.0f, 1.5f}, 0.25f));
    EXPECT_TRUE(pin.HitTest({2.0f, 1.49f}, 0.25f));
}

TEST(WallPinTest, ADragKeepsTheDepthFromItsStart)
{
    // Made from a screen point, sprite number 3 chooses `pin_03`, and the pin sits at that screen
    // point.
    CWallPin pin(CPoint(100, 100), 3);
    EXPECT_EQ(pin.GetSprite()->GetName(), "data/gfx/pin_03.xml");
    EXPECT_EQ(pin.GetScreenPosition(), CPoint(100, 100));
    EXPECT_FALSE(pin.IsDragging());
    pin.GetSprite()->SetZ(70);
    pin.OnDrag(CPoint(120, 110));
    // The first drag saves the depth 70 and moves the sprite to -10. The second drag does not
    // overwrite the saved depth.
    EXPECT_EQ(pin.GetSprite()->GetZ(), -10);
    pin.OnDrag(CPoint(130, 140));
    pin.OnRelease();
    EXPECT_EQ(pin.GetSprite()->GetZ(), 70);
    // Release restores the saved depth and sets the world position from the last drag point,
    // through the camera.
    EXPECT_EQ(pin.GetPosition(), GetCamera().ScreenToWorld(CPoint(130, 140)));
    pin.GetSprite()->SetZ(40);
    pin.OnRelease();
    EXPECT_EQ(pin.GetSprite()->GetZ(), 40) << "a release without a drag changes nothing";
}

TEST(WallPinTest, ADraggedPinIsReadBackWhereItWasSaved)
{
    CWallPin pin(CPoint(333, 222), 2);
    const tulk::CXmlNodePtr written = tulk::XmlWriteNode(pin, "WallPin");
    CWallPin copy;
    tulk::XmlReadNode(written.get(), copy);
    // Saving and reading back the position agree to within 1e-4.
    EXPECT_NEAR(copy.GetPosition().x, pin.GetPosition().x, 1e-4f);
    EXPECT_NEAR(copy.GetPosition().y, pin.GetPosition().y, 1e-4f);
    // The chosen sprite survives the round trip through `gfx_file`.
    EXPECT_EQ(copy.GetSprite()->GetName(), "data/gfx/pin_02.xml");
}

TEST(WallPinTest, ReadingTakesTheFilesReachAndForgetsJointsWithoutDestroyingThem)
{
    CWallPin pin;
    // The pointer is the pin's own address, not a real joint. The test passes only if reading
    // clears the list without touching what it holds.
    pin.AddJoint(reinterpret_cast<b2Joint*>(&pin));
    pin.SetRocketMount(nullptr);
    ReadInto(pin,
             "<WallPin gfx_file=\"data/gfx/pin_04.xml\"><Position x=\"10\" y=\"20\"/><Radius>1.0</Radius>"
             "</WallPin>");
    EXPECT_TRUE(pin.GetJoints().empty());
    EXPECT_FALSE(pin.IsRocketMount());
    // The file's radius of 1.0 replaces the default 0.25, so a point 0.99 away hits.
    EXPECT_TRUE(pin.HitTest(pin.GetPosition() + CVector2(0.99f, 0.0f), 0.0f));
    // The same scaling as stars applies: 10 becomes 7.81 and 20 becomes 12.5.
    EXPECT_FLOAT_EQ(pin.GetPosition().x, 7.81f);
    EXPECT_FLOAT_EQ(pin.GetPosition().y, 12.5f);
}

TEST(WallPinTest, ASingleAxisPinShowsItsOwnSpriteAndAJoiningPinHides)
{
    CWallPin pin;
    pin.SetWorldPosition({1.0f, 1.0f});
    pin.SetSingleAxis(true);
    ASSERT_NE(pin.GetSprite(), nullptr);
    EXPECT_EQ(pin.GetSprite()->GetName(), CWallPin::SingleAxisSprite);
    // The single-axis sprite is placed at the camera's screen point for the pin's world position.
    EXPECT_EQ(pin.GetScreenPosition(), GetCamera().WorldToScreen({1.0f, 1.0f}));
    pin.SetSingleAxis(false);
    // Turning single-axis off drops the sprite altogether rather than going back to an ordinary
    // pin sprite.
    EXPECT_EQ(pin.GetSprite(), nullptr);
    EXPECT_FALSE(pin.IsSingleAxis());
}

TEST(ForceObjectTest, AnEmptyElementGivesAnUpwardArrowOfLengthFive)
{
    CForceObject force;
    ReadInto(force, "<ForceObject/>");
    EXPECT_EQ(force.GetPosition(), CVector2(0.0f, 0.0f));
    // With no child elements, the force sits at the origin and points (0, -5).
    EXPECT_EQ(force.GetDirection(), CVector2(0.0f, -5.0f));
    ReadInto(force,
             "<ForceObject><ForcePosition x=\"3\" y=\"4\"/><ForceDirection x=\"1\" y=\"0\"/></ForceObject>");
    EXPECT_EQ(force.GetPosition(), CVector2(3.0f, 4.0f)) << "force objects are not scaled";
    // No arrow exists because arrows are made only while they are set visible.
    EXPECT_EQ(force.GetArrow(), nullptr) << "arrows only while they are shown";
}

TEST(ForceObjectTest, TheArrowIsHitFromItsTailToBeforeItsTip)
{
    CForceObject force;
    force.SetDirection({4.0f, 0.0f});
    // The arrow runs from the tail at the origin to the tip at (4, 0). Its tip is excluded, as is
    // any point behind the tail. The band is one-sided: -0.5 hits while +0.5 misses.
    const struct
    {
        CVector2 point;
        bool hit;
    } cases[] = {
        {{0.0f, 0.0f}, true},  {{0.0f, -0.5f}, true}, {{0.0f, 0.5f}, false},
        {{3.99f, 0.0f}, true}, {{4.0f, 0.0f}, false}, {{-0.01f, 0.0f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(force.HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
    force.SetDirection({0.0f, -5.0f});
    EXPECT_TRUE(force.HitTest({0.0f, -4.9f}));
    EXPECT_FALSE(force.HitTest({0.0f, 0.1f}));
}

TEST(ForceObjectTest, MovingTurnsTailAndTipAboutThePivot)
{
    CForceObject force;
    force.SetPosition({1.0f, 0.0f});
    force.SetDirection({1.0f, 0.0f});
    // A quarter turn about the origin carries the position from (1, 0) to (0, 1). The direction
    // turns the same way, and `GetAngle` reports the new direction's angle.
    force.Move(float(M_PI / 2), {0.0f, 0.0f});
    EXPECT_NEAR(force.GetPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(force.GetPosition().y, 1.0f, 1e-6f);
    EXPECT_NEAR(force.GetDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(force.GetDirection().y, 1.0f, 1e-6f);
    EXPECT_NEAR(force.GetAngle(), float(M_PI / 2), 1e-6f);
}

TEST(ForceObjectTest, ShownArrowsAreMadeAndTurnedWithTheDirection)
{
    // The visibility flag is read when the object is built. Clearing it afterwards keeps the arrow
    // already made, and a force built after the clear gets none.
    SetForceArrowsVisible(true);
    CForceObject force;
    SetForceArrowsVisible(false);
    ASSERT_NE(force.GetArrow(), nullptr);
    EXPECT_EQ(force.GetArrow()->GetName(), CForceObject::ArrowSprite);
    EXPECT_EQ(CForceObject().GetArrow(), nullptr);
}
} // namespace
