// Levels beyond what a level may ask for (far strokes, many bodies, long strokes, long ropes)
// are refused before they take the memory and the time they ask for.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/world/ccollisionpairtable.h"

#include "tests/skribo_full/level/leveltestsupport.h"

#include <box2d/b2_world.h>

#include <algorithm>

namespace
{
/// Counts the picture area the level's reading allocates.
class CCountingGfxFactory : public tulk::test::CTestGfxFactory
{
public:
    tulk::CGfxSurface* NewBuffer(int width, int height, int alpha) override
    {
        pixels += int64_t(width) * height;
        largest = std::max(largest, int64_t(width) * height);
        return CTestGfxFactory::NewBuffer(width, height, alpha);
    }
    int64_t pixels = 0;
    int64_t largest = 0;
};

/// A small box body at the design-space point whose drawing runs through `points` (design
/// space pixels).
std::string BoxBody(float x, float y, const std::string& points)
{
    return "<Body><Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><Shapes><Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-0.5\" y=\"-0.5\"/>"
           "<Vertex x=\"0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" y=\"0.5\"/></Vertices>"
           "</Shape></Shapes><Gfx type=\"drawing_collection\"><GameSpecificData>removeable</GameSpecificData>"
           "<DrawingData><DrawData version=\"1.3.1\"><Points><DrawData>" +
           points + "</DrawData></Points></DrawData></DrawingData></Gfx></Body>";
}

std::string LevelOf(const std::string& bodies, const std::string& ropes = std::string())
{
    return "<Level version=\"1.7.0\"><World><Bodies>" + bodies + "</Bodies></World><Ropes>" + ropes +
           "</Ropes></Level>";
}

/// 40 small boxes whose strokes reach 100,000 pixels away.
std::string FarStrokes()
{
    std::string bodies;
    for (int i = 0; i < 40; ++i)
    {
        const float x = 100.0f + 20.0f * float(i);
        bodies += BoxBody(x, 100.0f, std::to_string(x) + ",100;" + std::to_string(x - 99000.0f) + ",99000;");
    }
    return LevelOf(bodies);
}

std::string ManyBodies(size_t count)
{
    std::string bodies;
    for (size_t i = 0; i < count; ++i)
    {
        const float x = 60.0f + float(i % 40) * 20.0f;
        const float y = 60.0f + float(i / 40) * 30.0f;
        bodies += BoxBody(x, y, std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(x + 10) + "," +
                                    std::to_string(y + 10) + ";");
    }
    return LevelOf(bodies);
}

/// One drawing in a 1000 x 1000 box whose stroke zigzags across it far longer than a level
/// may paint.
std::string ZigzagStroke()
{
    std::string points;
    for (int i = 0; i < 1200; ++i)
        points += (i % 2 ? "1000,1000;" : "0,0;");
    return LevelOf(BoxBody(500.0f, 500.0f, points));
}

std::string LongRopes()
{
    std::string ropes;
    for (int i = 0; i < 5; ++i)
        ropes += "<RopeBody game_specific=\"da_rope_" + std::to_string(i) +
                 "\"><RopeData><Vertices>0,0;600,0;600,600;</Vertices></RopeData></RopeBody>";
    return LevelOf(std::string(), ropes);
}

class LevelLimitsTest : public ::testing::Test
{
protected:
    LevelLimitsTest() { tulk::Gfx::SetFactory(&factory); }
    ~LevelLimitsTest() override
    {
        tulk::Gfx::SetFactory(nullptr);
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
    }
    bool Read(const std::string& text)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
        return level.LoadLevelFromXml(root.get(), "hostile.xml");
    }

    CCountingGfxFactory factory;
    CPhysicsTask task;
    CSkriboLevel level{task};
};

TEST_F(LevelLimitsTest, LevelsBeyondTheLimitsAreRefusedBeforeTheyTakeWhatTheyAskFor)
{
    const struct
    {
        const char* name;
        std::string level;
        const char* refusal;
    } cases[] = {
        {"far strokes", FarStrokes(), "pictures of more than 8000000 pixels"},
        {"many bodies", ManyBodies(CSkriboLevel::MaxBodies + 1), "501 bodies, more than 500"},
        {"a stroke painted far too long", ZigzagStroke(), "strokes longer than 500000 pixels"},
        {"ropes of many pieces", LongRopes(), "ropes of more than 2000 pieces"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        factory.pixels = 0;
        test::CLogCapture log;
        EXPECT_FALSE(Read(c.level));
        EXPECT_TRUE(log.Has("[ERROR] level 'hostile.xml' holds "));
        EXPECT_TRUE(log.Has(c.refusal));
        // The pictures made before the refusal stay within the budget (the far strokes alone
        // would have asked for 40 pictures of 4096 x 4096).
        EXPECT_LE(factory.pixels, CDrawingBudget::MaxPicturePixels);
        EXPECT_EQ(task.GetWorld()->GetBodyCount(), 1) << "only the ground body is left";
        EXPECT_NE(level.GetRefusal().find(c.refusal), std::string::npos) << level.GetRefusal();

        // Asked beforehand: the same answer, without the refusal's line and without painting.
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(c.level);
        factory.pixels = 0;
        test::CLogCapture quiet;
        GetCollisionPairTable().AddReason(task.GetGroundBody(), task.GetGroundBody());
        EXPECT_EQ(CSkriboLevel::FindRefusal(*root), level.GetRefusal());
        EXPECT_EQ(GetCollisionPairTable().GetSize(), 1u) << "the world in play keeps its pairs";
        GetCollisionPairTable().Clear();
        EXPECT_FALSE(quiet.Has("[ERROR]"));
        EXPECT_LT(factory.pixels, CDrawingBudget::MaxPicturePixels / 100) << "pictures are counted, not made";
    }
}

TEST_F(LevelLimitsTest, ALevelAtTheLimitsLoads)
{
    EXPECT_TRUE(Read(ManyBodies(CSkriboLevel::MaxBodies)));
    EXPECT_EQ(task.GetWorld()->GetBodyCount(), int(CSkriboLevel::MaxBodies) + 1);
    EXPECT_EQ(level.GetRefusal(), "");
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyBodies(CSkriboLevel::MaxBodies))), "");
    // Our own levels use a small part of the budget.
    for (const char* name : {"data/levels/hills_rope_bridge.xml", "data/levels/meadow_bridge.xml"})
    {
        factory.pixels = 0;
        EXPECT_TRUE(Read(level_test::ReadRepositoryFile(name))) << name;
        EXPECT_LT(factory.pixels, CDrawingBudget::MaxPicturePixels / 4) << name;
    }
}
} // namespace
