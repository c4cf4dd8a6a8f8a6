// The level objects' own data files, read from a gfx pack as the program reads them.
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cwallpin.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <cmath>
#include <memory>

namespace
{
using tulk::CColor;
using tulk::CRect;
using tulk::CVector2;

// Lists every file packed into the test's program folder: 8 object files, 7 pin sprites, 5 ball
// and kick-bar files, and 20 rope sprites. The rope sprites are 5 indices times 4 colours, named
// by CPhysicsTask::RopeSpriteFile. The rope test walks this same list, so a rope file added here
// is checked there too.
std::vector<std::string> ShippedObjectFiles()
{
    std::vector<std::string> files = {"data/gfx/objects/star.png",       "data/gfx/objects/pins.png",
                                      "data/gfx/objects/forcearrow.png", "data/gfx/collectable.xml",
                                      "data/gfx/single_axis_pin_01.xml", "data/gfx/forcearrow.xml",
                                      "data/gfx/drawing_thestar.xml",    "data/gfx/drawing_theball.xml"};
    for (const char* name :
         {"game_pin_01", "game_pin_02", "game_pin_03", "pin_02", "pin_03", "pin_04", "pin_05"})
        files.push_back(std::string("data/gfx/") + name + ".xml");
    for (const char* name : {"the_ball.xml", "the_ball.png", "ballkick_bar.xml", "ballkick_bar_fill.png",
                             "ballkick_bar_frame.png"})
        files.push_back(std::string("data/gfx/") + name);
    for (int index = 1; index <= 5; ++index)
    {
        // The four colours fix which rope sprites exist in the pack. A rope drawn in another
        // colour can only load a sprite whose name RopeSpriteFile maps onto one of these files.
        for (const CColor& colour : {CColor(0, 0, 0), CColor(0, 0, 55), CColor(0, 0, 102), CColor(0, 0, 25)})
            files.push_back(CPhysicsTask::RopeSpriteFile(colour, index));
    }
    return files;
}

// All three members are built before the constructor body runs, so the recording screen exists
// when it is handed to Gfx. The destructor body deletes the layer and sprite-factory singletons
// and clears the screen before those members are destroyed.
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

    // The caller owns the sprite the factory returns; wrapping it here frees each loaded sprite at
    // the end of its test.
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
    // Every pin is 24 by 24 and starts on "normal". Asking for "on_drag" switches only the pins
    // marked dragged, while the game_pin files stay on "normal".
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
    // The arrow's 160 by 32 picture turns about x = 0 and y = 16, half its height.
    EXPECT_EQ(arrow->GetRotationData()->centreX, 0.0f) << "the arrow turns about its tail";
    EXPECT_EQ(arrow->GetRotationData()->centreY, 16.0f);
}

TEST_F(ShippedObjectsTest, AForceObjectReadFromALevelShowsItsWholeArrowFromItsTailAlongItsDirection)
{
    const struct
    {
        const char* direction;
        bool upright;
    } cases[] = {{"x=\"0.6\" y=\"0\"", false},
                 {"x=\"0\" y=\"-5\"", true},
                 {"x=\"-2\" y=\"0\"", false},
                 {"x=\"0\" y=\"2\"", true}};
    // Arrows are made only while they are visible, so the switch is set first and cleared again at
    // the end.
    SetForceArrowsVisible(true);
    for (const auto& c : cases)
    {
        // Made with the default direction, up, then read as a level reads it.
        CForceObject force;
        const tulk::CXmlNodePtr element = tulk::ReadXmlString(
            std::string("<ForceObject><ForcePosition x=\"-8.8\" y=\"1.9\"/><ForceDirection ") + c.direction +
            "/></ForceObject>");
        tulk::XmlReadNode(element.get(), force);
        tulk::CSprite* arrow = force.GetArrow();
        ASSERT_NE(arrow, nullptr);
        // Whatever the sprite does on its first update, as the screen's next frame runs it.
        arrow->Update();
        const float fullTurn = float(2 * M_PI);
        // The sprite's turn must match the force's angle up to whole turns; std::remainder folds
        // any difference of 2π to near zero.
        EXPECT_NEAR(std::remainder(arrow->GetRotationRadians() - force.GetAngle(), fullTurn), 0.0f, 1e-4f)
            << c.direction;
        const tulk::CPoint tail = GetCamera().WorldToScreen(force.GetPosition());
        EXPECT_NEAR(arrow->GetCenterPosition().x, float(tail.x), 1.0f);
        EXPECT_NEAR(arrow->GetCenterPosition().y, float(tail.y), 1.0f);
        // The whole 160 x 32 picture, turned.
        const tulk::CGfxSurface* shown = arrow->GetImage();
        // A vertical arrow's picture is at least 160 high and 32 wide, and a horizontal one is at
        // least 160 wide and 32 high.
        EXPECT_GE(c.upright ? shown->GetHeight() : shown->GetWidth(), 160) << c.direction;
        EXPECT_GE(c.upright ? shown->GetWidth() : shown->GetHeight(), 32) << c.direction;
        // It is grabbed by its picture, also beyond a short push's own length.
        const CVector2 along = force.GetDirection().Normalized();
        // 160 pixels at 32 a world unit reach 5 units from the tail, whatever the direction's
        // length (0.6 in the first case). So 4.5 units along is covered, while 5.5 along and 0.5
        // behind the tail are not.
        EXPECT_TRUE(force.ArrowCovers(force.GetPosition() + along * 4.5f));
        EXPECT_FALSE(force.ArrowCovers(force.GetPosition() + along * 5.5f));
        EXPECT_FALSE(force.ArrowCovers(force.GetPosition() - along * 0.5f));
    }
    SetForceArrowsVisible(false);
}

TEST_F(ShippedObjectsTest, AnArrowIsKeptWhileItShowsItsTurnAndMadeAgainOnlyToTurnBackToNone)
{
    const float fullTurn = float(2 * M_PI);
    SetForceArrowsVisible(true);
    const struct
    {
        const char* name;
        CVector2 direction;
    } cases[] = {{"along +x", {2.0f, 0.0f}}, {"up", {0.0f, -5.0f}}, {"askew", {1.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CForceObject force;
        force.SetDirection(c.direction);
        force.UpdateArrow();
        ASSERT_NE(force.GetArrow(), nullptr);
        // A mark a new arrow from the sprite factory would not carry.
        force.GetArrow()->SetName("the arrow shown");
        // What the editor does at every press, drag step and turn that leaves the arrow as it is.
        force.UpdateArrow();
        force.HitTest(force.GetPosition());
        force.Move(0.0f, force.GetPosition());
        force.SetPosition(force.GetPosition() + CVector2(1.0f, 0.5f));
        force.UpdateArrow();
        ASSERT_NE(force.GetArrow(), nullptr);
        EXPECT_EQ(force.GetArrow()->GetName(), "the arrow shown");
    }
    // An arrow turned away and back to +x shows no turn again: it is made anew.
    CForceObject force;
    force.SetDirection({2.0f, 0.0f});
    force.UpdateArrow();
    force.SetDirection({0.0f, -5.0f});
    force.UpdateArrow();
    force.GetArrow()->SetName("turned up");
    force.SetDirection({2.0f, 0.0f});
    force.UpdateArrow();
    ASSERT_NE(force.GetArrow(), nullptr);
    // A fresh arrow has its factory name, ArrowSprite, and a turn of zero modulo a full turn.
    EXPECT_EQ(force.GetArrow()->GetName(), CForceObject::ArrowSprite);
    EXPECT_NEAR(std::remainder(force.GetArrow()->GetRotationRadians(), fullTurn), 0.0f, 1e-4f);
    SetForceArrowsVisible(false);
}

TEST_F(ShippedObjectsTest, TheBallAndStarDrawingsReadAsGroups)
{
    // The star drawing holds one stroke and the ball two. Each stroke is centred on (64, 64) with
    // at least 8 points, and each group's horizontal bounds centre within 2 pixels of 64.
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
TEST_F(ShippedObjectsTest, RopePiecesShowAWindowOfTheirPictureOnePieceLongAndAFewPixelsMore)
{
    for (const std::string& file : ShippedObjectFiles())
    {
        // Only the rope files from the shipped list are checked here, each expected to be a 48 by
        // 14 window.
        if (file.find("rope_piece") == std::string::npos)
            continue;
        const std::unique_ptr<tulk::CSprite> piece = Load(file);
        ASSERT_NE(piece, nullptr) << file;
        EXPECT_EQ(piece->GetRect().w, 48) << file;
        EXPECT_EQ(piece->GetRect().h, 14) << file;
    }
    CPhysicsTaskFacade facade;
    CDrawnBody line;
    line.outline = {{0, 0}, {3, 0}};
    facade.AddRope(line, CColor(0, 0, 221));
    int pieces = 0;
    for (b2Body* body : facade.GetAllBodies())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge)
            continue;
        ++pieces;
        ASSERT_NE(bridge->GetMainSprite(), nullptr);
        EXPECT_EQ(bridge->GetMainSprite()->GetRect().w, 32 + 8) << "one world unit and 8 pixels";
        EXPECT_NE(bridge->GetMainSprite()->GetName().find("_blue.png"), std::string::npos);
    }
    EXPECT_EQ(pieces, 3);
}

TEST_F(ShippedObjectsTest, TheEditorsBallAndTheKickBarLoad)
{
    CPhysicsTask task;
    const CSkriboGraphicsBridge* ball = GetBridge(task.CreateBall({0, 0}));
    ASSERT_NE(ball->GetMainSprite(), nullptr);
    // The ball the levels show: the ball picture's strokes, painted with the margin of every
    // drawing's sprite (5 pixels on each side).
    ASSERT_NE(ball->GetDrawing(), nullptr);
    EXPECT_EQ(ball->GetDrawing()->children.size(), 2u) << "the ring and its shine";
    // 0.75 units of radius at 32 pixels a unit is 48 pixels across; the 5-pixel margin on each
    // side adds 10, giving 58.
    EXPECT_EQ(ball->GetMainSprite()->GetRect().w, 48 + 10) << "0.75 world units of radius";
    EXPECT_EQ(ball->GetMainSprite()->GetRect().h, 48 + 10);
    const std::unique_ptr<tulk::CSprite> bar = Load("data/gfx/ballkick_bar.xml");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetType(), tulk::SpriteTypeSlider);
}
TEST_F(ShippedObjectsTest, TheLevelPictureHoldsTheBallAndTheStarsNotTakenOverTheDesignSpace)
{
    CPhysicsTask task;
    task.CreateBall({0, 0});
    CCollectable star;
    star.SetPosition({3, 0});
    task.AddCollectable(star);
    // Two stars are added and the one at index 1 is removed, so the picture holds a single star.
    task.AddCollectable(star);
    task.RemoveCollectable(1, false);
    const std::unique_ptr<CSkriboDrawingGroup> picture = task.CreateBallAndStarDrawings();
    // The ball's own two strokes and the ball picture's two, one star's stroke and the two
    // corner points.
    ASSERT_EQ(picture->children.size(), 7u);
    picture->UpdateBounds();
    EXPECT_NEAR(picture->BoundsMin.x, 0.0f, 0.01f);
    EXPECT_NEAR(picture->BoundsMin.y, 0.0f, 0.01f);
    EXPECT_NEAR(picture->BoundsMax.x, 1024.0f, 0.01f);
    EXPECT_NEAR(picture->BoundsMax.y, 768.0f, 0.01f);
}
} // namespace
