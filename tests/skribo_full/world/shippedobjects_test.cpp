// The level objects' own data files, read from a gfx pack as the program reads them.
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cwallpin.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>

namespace
{
using tulk::CRect;

std::vector<std::string> ShippedObjectFiles()
{
    std::vector<std::string> files = {"data/gfx/objects/star.png",       "data/gfx/objects/pins.png",
                                      "data/gfx/objects/forcearrow.png", "data/gfx/collectable.xml",
                                      "data/gfx/single_axis_pin_01.xml", "data/gfx/forcearrow.xml",
                                      "data/gfx/drawing_thestar.xml",    "data/gfx/drawing_theball.xml"};
    for (const char* name :
         {"game_pin_01", "game_pin_02", "game_pin_03", "pin_02", "pin_03", "pin_04", "pin_05"})
        files.push_back(std::string("data/gfx/") + name + ".xml");
    return files;
}

class ShippedObjectsTest : public ::testing::Test
{
protected:
    ShippedObjectsTest() : myProgram(ShippedObjectFiles())
    {
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    }
    ~ShippedObjectsTest() override
    {
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
    }

    static std::unique_ptr<tulk::CSprite> Load(const std::string& name)
    {
        return std::unique_ptr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(name));
    }

    tulk::test::CPackedProgramFolder myProgram;
    tulk::test::CPixelTestFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
};

TEST_F(ShippedObjectsTest, PinsHaveTheirAnimationsAtTheirSize)
{
    const struct
    {
        const char* file;
        bool dragged;
    } cases[] = {{"data/gfx/game_pin_01.xml", false}, {"data/gfx/game_pin_02.xml", false},
                 {"data/gfx/game_pin_03.xml", false}, {"data/gfx/pin_02.xml", true},
                 {"data/gfx/pin_03.xml", true},       {"data/gfx/pin_04.xml", true},
                 {"data/gfx/pin_05.xml", true},       {"data/gfx/single_axis_pin_01.xml", true}};
    for (const auto& c : cases)
    {
        const std::unique_ptr<tulk::CSprite> sprite = Load(c.file);
        ASSERT_EQ(sprite->GetType(), tulk::SpriteTypeAnimated) << c.file;
        auto& pin = static_cast<tulk::CAnimatedSprite&>(*sprite);
        EXPECT_EQ(pin.GetRect().w, 24) << c.file;
        EXPECT_EQ(pin.GetRect().h, 24) << c.file;
        EXPECT_EQ(pin.GetCurrentAnimationName(), "normal") << c.file;
        pin.PlayAnimation("on_drag");
        EXPECT_EQ(pin.GetCurrentAnimationName(), c.dragged ? "on_drag" : "normal") << c.file;
        EXPECT_GT(pin.GetImage()->GetWidth(), 0) << c.file;
    }
}

TEST_F(ShippedObjectsTest, TheStarAndTheArrowAreLaidOutForTheWorld)
{
    CCollectable star;
    ASSERT_NE(star.GetSprite(), nullptr);
    // 1 world unit of radius, 32 pixels.
    EXPECT_EQ(star.GetSprite()->GetRect().w, 64);
    EXPECT_EQ(star.GetSprite()->GetRect().h, 64);
    const std::unique_ptr<tulk::CSprite> arrow = Load(CForceObject::ArrowSprite);
    EXPECT_EQ(arrow->GetRect().w, 160);
    ASSERT_NE(arrow->GetRotationData(), nullptr);
    EXPECT_EQ(arrow->GetRotationData()->centreX, 0.0f) << "the arrow turns about its tail";
    EXPECT_EQ(arrow->GetRotationData()->centreY, 16.0f);
}

TEST_F(ShippedObjectsTest, TheBallAndStarDrawingsReadAsGroups)
{
    for (const auto& [file, strokes] : {std::pair<const char*, size_t>{"data/gfx/drawing_thestar.xml", 1},
                                        std::pair<const char*, size_t>{"data/gfx/drawing_theball.xml", 2}})
    {
        CSkriboDrawingGroup group;
        ASSERT_TRUE(tulk::LoadXmlFile(group, file)) << file;
        ASSERT_EQ(group.children.size(), strokes) << file;
        for (const auto& child : group.children)
        {
            EXPECT_EQ(child->CenterPoint, tulk::CPoint(64, 64)) << file;
            EXPECT_GE(child->Points.size(), 8u) << file;
        }
        group.UpdateBounds();
        EXPECT_NEAR((group.BoundsMin.x + group.BoundsMax.x) / 2, 64.0f, 2.0f) << file;
    }
}
} // namespace
