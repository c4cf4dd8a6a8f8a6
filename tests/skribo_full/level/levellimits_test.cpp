// Levels beyond what a level may ask for (far strokes, many bodies, long strokes, long ropes,
// many stars, background elements, big files) are refused before they take the memory and the
// time they ask for, and hostile shapes within the limits cost work linear in their size.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/platform/cdisplaypanel.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/temporaryfolder.h"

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
        ++buffers;
        return CTestGfxFactory::NewBuffer(width, height, alpha);
    }
    int64_t pixels = 0;
    int64_t largest = 0;
    int buffers = 0;
};

/// A screen that counts the loading screens drawn on it.
class CCountingScreen : public tulk::CGfxScreenSDL
{
public:
    void DrawLoadingScreen(bool) override { ++drawn; }
    int drawn = 0;
};

/// A small box body at the design-space point whose drawing runs through `points` (design
/// space pixels); of no weight, it stands still.
std::string BoxBody(float x, float y, const std::string& points, const char* density = "1")
{
    return "<Body><Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><Shapes><Shape shape_type=\"2\"><Density>" + density +
           "</Density><Vertices><Vertex x=\"-0.5\" y=\"-0.5\"/>"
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

/// Bodies drawn as long level lines: each picture is thin, but each body, as it turns, holds a
/// turned copy of it as large as a square of about 400 x 400 pixels. Lines of no weight stand
/// still and never turn.
std::string TurningLines(int count, const char* density = "1")
{
    std::string bodies;
    for (int i = 0; i < count; ++i)
    {
        const std::string y = std::to_string(100 + 10 * i);
        bodies += BoxBody(450.0f, float(100 + 10 * i), "100," + y + ";800," + y + ";", density);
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

std::string Repeated(const std::string& text, size_t count)
{
    std::string repeated;
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

std::string ManyStars(size_t count)
{
    return "<Level version=\"1.7.0\"><Collectables>" +
           Repeated("<Collectable><Position x=\"100\" y=\"100\"/><Radius>10</Radius></Collectable>", count) +
           "</Collectables></Level>";
}

/// Background elements; a shown one shows the one background image.
std::string ManyElements(size_t count, const std::string& element = "<BackgroundElement/>")
{
    return "<Level version=\"1.7.0\"><Background><BackgroundHandler>" + Repeated(element, count) +
           "</BackgroundHandler></Background></Level>";
}

/// An element of the type whose stroke runs from the design space's corner to the point: its
/// picture is as large as the stroke's box.
std::string StrokeElement(const std::string& id, const std::string& type, int reach = 1000)
{
    return "<BackgroundElement id=\"" + id + "\" type=\"" + type +
           "\"><BackgroundDrawingData><DrawData version=\"1.3.1\"><Points><DrawData>0,0;" +
           std::to_string(reach) + "," + std::to_string(reach) +
           ";</DrawData></Points></DrawData></BackgroundDrawingData></BackgroundElement>";
}

/// The picture the one background image is charged as: the screen's size.
int64_t ScreenPixels()
{
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    return int64_t(options.screenWidth) * options.screenHeight;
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
        {"lines whose turned copies pass the budget", TurningLines(60),
         "pictures of more than 8000000 pixels"},
        {"many bodies", ManyBodies(CSkriboLevel::MaxBodies + 1), "501 bodies, more than 500"},
        {"a stroke painted far too long", ZigzagStroke(), "strokes longer than 500000 pixels"},
        {"ropes of many pieces", LongRopes(), "ropes of more than 2000 pieces"},
        {"many stars", ManyStars(CSkriboLevel::MaxObjects + 1),
         "501 stars, pins and force objects, more than 500"},
        {"many background elements", ManyElements(CBackgroundHandler::MaxElements + 1),
         "501 background elements, more than 500"},
        {"shown background elements of big strokes", ManyElements(20, StrokeElement("big", "show_always")),
         "drawings and background elements that ask for pictures of more than 8000000 pixels"},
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

TEST_F(LevelLimitsTest, AnElementThatWouldBeWrittenPastTheFileSizeIsRefusedBeforehand)
{
    // Within every count and budget, but its script alone would make the file too big to read.
    const std::string script(CSkriboLevel::MaxFileBytes, 'x');
    const tulk::CXmlNodePtr root =
        tulk::ReadXmlString("<Level version=\"1.7.0\"><Events>" + script + "</Events></Level>");
    const size_t bytes = tulk::WriteXmlString(*root).size();
    EXPECT_EQ(CSkriboLevel::FindRefusal(*root),
              std::to_string(bytes) + " bytes, more than " + std::to_string(CSkriboLevel::MaxFileBytes));
    const tulk::CXmlNodePtr small = tulk::ReadXmlString("<Level version=\"1.7.0\"><Events>x</Events></Level>");
    EXPECT_EQ(CSkriboLevel::FindRefusal(*small), "");
}

TEST_F(LevelLimitsTest, ALevelAtTheLimitsLoads)
{
    EXPECT_TRUE(Read(ManyBodies(CSkriboLevel::MaxBodies)));
    EXPECT_EQ(task.GetWorld()->GetBodyCount(), int(CSkriboLevel::MaxBodies) + 1);
    EXPECT_EQ(level.GetRefusal(), "");
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyBodies(CSkriboLevel::MaxBodies))), "");
    EXPECT_TRUE(Read(TurningLines(25)));
    EXPECT_TRUE(Read(TurningLines(60, "0")));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(TurningLines(60, "0"))), "");
    EXPECT_TRUE(Read(ManyStars(CSkriboLevel::MaxObjects)));
    EXPECT_EQ(task.GetCollectables().size(), CSkriboLevel::MaxObjects);
    // Every shown element shows the one image: it is charged once.
    EXPECT_TRUE(Read(ManyElements(CBackgroundHandler::MaxElements)));
    EXPECT_EQ(level.GetBackground().GetElements().size(), CBackgroundHandler::MaxElements);
    EXPECT_EQ(level.GetBackground().GetPicturePixels(), ScreenPixels());
    // Hidden elements hold no picture, however big their strokes.
    factory.pixels = 0;
    EXPECT_TRUE(Read(ManyElements(CBackgroundHandler::MaxElements, StrokeElement("big", "hidden"))));
    EXPECT_EQ(level.GetBackground().GetPicturePixels(), 0);
    EXPECT_EQ(factory.pixels, 0);
    // Our own levels use a small part of the budget.
    for (const char* name : {"data/levels/hills_rope_bridge.xml", "data/levels/meadow_bridge.xml"})
    {
        factory.pixels = 0;
        EXPECT_TRUE(Read(level_test::ReadRepositoryFile(name))) << name;
        EXPECT_LT(factory.pixels, CDrawingBudget::MaxPicturePixels / 4) << name;
    }
}
TEST_F(LevelLimitsTest, UnknownChildrenMoveTheLoadingBarWithoutADrawPerChild)
{
    CCountingScreen screen;
    screen.SetVideoSurface(tulk::GetDisplayPanel().GetScreenSurface());
    tulk::Gfx::SetScreen(&screen);
    screen.SetLoadingProgress(10);
    EXPECT_TRUE(Read(LevelOf(Repeated("<x/>", 20000))));
    tulk::Gfx::SetScreen(nullptr);
    EXPECT_LE(screen.drawn, 41) << "at most once for each place of the bar between 50 and 90";
}

TEST_F(LevelLimitsTest, ThousandsOfElementsAreRefusedBeforeAnyIsRead)
{
    tulk::CTemporaryFolder program(true);
    // Each element read paints its stroke into a picture of its own.
    program.Write("sign.xml", "<BackgroundData><BackgroundDrawingData><DrawData version=\"1.3.1\"><Points>"
                              "<DrawData>10,10;50,50;</DrawData></Points></DrawData></BackgroundDrawingData>"
                              "</BackgroundData>");
    for (const size_t count : {2000, 10000})
    {
        SCOPED_TRACE(count);
        test::CLogCapture log;
        EXPECT_FALSE(
            Read(ManyElements(count, "<ExternalBackgroundElement filename=\"sign.xml\" id=\"s\"/>")));
        EXPECT_TRUE(log.Has("holds " + std::to_string(count) + " background elements, more than 500"));
        EXPECT_EQ(factory.buffers, 0) << "no element was made";
        EXPECT_TRUE(level.GetBackground().GetElements().empty());
    }
}

TEST_F(LevelLimitsTest, TheElementFilesOfALevelHoldAMegabyteInAll)
{
    tulk::CTemporaryFolder program(true);
    // A third of the bound, read again by every element that names it.
    const std::string padding(CBackgroundHandler::MaxElementFileBytes / 3, ' ');
    program.Write("big.xml", "<BackgroundData type=\"hidden\">" + padding + "</BackgroundData>");
    const std::string big = "<ExternalBackgroundElement filename=\"big.xml\" id=\"big\"/>";
    test::CLogCapture log;
    EXPECT_FALSE(Read(ManyElements(4, big)));
    EXPECT_TRUE(log.Has("holds background element files of more than 1048576 bytes"));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyElements(4, big))), level.GetRefusal());

    ASSERT_TRUE(Read(ManyElements(2, big)));
    CBackgroundHandler& background = level.GetBackground();
    EXPECT_FALSE(background.AddElement("big.xml", "third")) << "the level's files would pass the bound";
    EXPECT_TRUE(log.Has("[WARNING] background element 'third' refused: the level's element files would hold "
                        "more than 1048576 bytes"));
    EXPECT_TRUE(background.AddElement("missing.xml", "small"));
    EXPECT_EQ(background.GetElements().size(), 3u);
}

TEST_F(LevelLimitsTest, ScriptsAddElementsUpToTheCountAndAreRefusedWithOneWarning)
{
    ASSERT_TRUE(Read(ManyElements(CBackgroundHandler::MaxElements - 2)));
    CBackgroundHandler& background = level.GetBackground();
    test::CLogCapture log;
    EXPECT_TRUE(background.AddElement("missing.xml", "one"));
    EXPECT_TRUE(background.AddElement("missing.xml", "two"));
    // A script re-armed every millisecond asks again and again.
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(background.AddElement("missing.xml", "more"));
    EXPECT_EQ(background.GetElements().size(), CBackgroundHandler::MaxElements);
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("refused") != std::string::npos; }),
              1);
    EXPECT_TRUE(
        log.Has("[WARNING] background element 'more' refused: the level holds 500 background elements"));
    // The next level starts with its own count.
    ASSERT_TRUE(Read(ManyElements(1)));
    EXPECT_TRUE(background.AddElement("missing.xml", "again"));
}

TEST_F(LevelLimitsTest, ElementsAreChargedWhenTheyShow)
{
    // 50 elements: two shown at the start, eight at the first pin, forty only by a script.
    std::string elements;
    for (int i = 0; i < 50; ++i)
        elements += StrokeElement("e" + std::to_string(i),
                                  i < 2 ? "show_always" : (i < 10 ? "show_after_userpin" : "hidden"), 100);
    ASSERT_TRUE(Read(ManyElements(1, elements)));
    CBackgroundHandler& background = level.GetBackground();
    ASSERT_EQ(background.GetElements().size(), 50u);
    EXPECT_EQ(factory.buffers, 2) << "only the shown strokes are painted";
    const int64_t stroke = factory.pixels / 2;
    EXPECT_EQ(background.GetPicturePixels(), ScreenPixels() + 2 * stroke);

    background.SetElementVisible("e20", true);
    EXPECT_FALSE(background.FindElementById("e20")->IsHidden());
    EXPECT_NE(background.FindElementById("e20")->GetImageSprite(), nullptr);
    EXPECT_EQ(background.GetPicturePixels(), ScreenPixels() + 3 * stroke) << "the image is held already";
    level.OnGamePinAdded();
    EXPECT_EQ(factory.buffers, 11);
    EXPECT_EQ(background.GetPicturePixels(), ScreenPixels() + 11 * stroke);
    const auto shown = std::count_if(background.GetElements().begin(), background.GetElements().end(),
                                     [](const auto& element) { return !element->IsHidden(); });
    EXPECT_EQ(shown, 11);
    // Hiding and showing again paints the strokes again, and is charged again.
    background.SetElementVisible("e0", false);
    background.SetElementVisible("e0", true);
    EXPECT_EQ(background.GetPicturePixels(), ScreenPixels() + 12 * stroke);
}

TEST_F(LevelLimitsTest, AShowPastTheBudgetLeavesTheElementHiddenWithOneWarning)
{
    std::string elements;
    for (int i = 0; i < 30; ++i)
        elements += StrokeElement("b" + std::to_string(i), "hidden");
    ASSERT_TRUE(Read(ManyElements(1, elements)));
    CBackgroundHandler& background = level.GetBackground();
    test::CLogCapture log;
    for (int i = 0; i < 30; ++i)
        background.SetElementVisible("b" + std::to_string(i), true);
    for (int i = 0; i < 1000; ++i)
        background.SetElementVisible("b29", true);
    const auto shown = std::count_if(background.GetElements().begin(), background.GetElements().end(),
                                     [](const auto& element) { return !element->IsHidden(); });
    EXPECT_GE(shown, 2);
    EXPECT_LT(shown, 30);
    const CBackgroundElement& refused = *background.GetElements()[size_t(shown)];
    EXPECT_TRUE(refused.IsHidden());
    EXPECT_EQ(refused.GetImageSprite(), nullptr);
    EXPECT_EQ(refused.GetDrawingSprite(), nullptr);
    EXPECT_LE(background.GetPicturePixels(), CDrawingBudget::MaxPicturePixels);
    EXPECT_LE(factory.pixels, CDrawingBudget::MaxPicturePixels) << "no picture past the budget is painted";
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("refused") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.Has("refused: showing it, the level's pictures would take more than 8000000 pixels"));
}

TEST_F(LevelLimitsTest, TheFilesALevelsPicturesNameAreConfinedAndCostItsReadBudget)
{
    // Three stars show a collection of 500 members, each naming one small description: a level
    // of a few lines used to make every member read and instantiate without bound, and a name
    // in a description reached any file.
    tulk::CTemporaryFolder program(true);
    program.Write("d.xml", "<Sprite type=\"sprite_animated\"/>");
    program.Write("c.xml",
                  "<Sprite type=\"sprite_collection\">" +
                      Repeated("<SpriteEntry><SpriteFile>d.xml</SpriteFile></SpriteEntry>", 500) +
                      "<SpriteEntry><SpriteFile>/etc/passwd.xml</SpriteFile></SpriteEntry></Sprite>");
    const std::string stars = "<Level version=\"1.7.0\"><Collectables>" +
                              Repeated("<Collectable gfx_file=\"c.xml\"><Position x=\"100\" "
                                       "y=\"100\"/><Radius>10</Radius></Collectable>",
                                       3) +
                              "</Collectables></Level>";
    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE(load);
        test::CLogCapture log;
        EXPECT_TRUE(Read(stars)) << "the level loads with what it could read";
        EXPECT_EQ(task.GetCollectables().size(), 3u);
        const auto count = [&log](const std::string& text)
        {
            return std::count_if(log.myLines.begin(), log.myLines.end(),
                                 [&](const std::string& line)
                                 { return line.find(text) != std::string::npos; });
        };
        EXPECT_EQ(count("not read: more than 4194304 bytes read from files for the level"), 1);
        EXPECT_EQ(count("file name '/etc/passwd.xml' refused"), 1) << "once a level";
    }
}

TEST_F(LevelLimitsTest, AnOversizedFileIsRefusedBeforeItIsRead)
{
    tulk::CTemporaryFolder program(true);
    const std::string star = ManyStars(1);
    for (const uint64_t size : {CSkriboLevel::MaxFileBytes, CSkriboLevel::MaxFileBytes + 1})
    {
        SCOPED_TRACE(size);
        // A level with one star, padded with a comment to the size.
        const std::string padding = "<!--" + std::string(size - star.size() - 8, ' ') + "-->\n";
        program.Write("big.xml", padding + star);
        test::CLogCapture log;
        const bool loaded = level.LoadLevel("big.xml");
        EXPECT_EQ(loaded, size <= CSkriboLevel::MaxFileBytes);
        EXPECT_EQ(task.GetCollectables().size(), loaded ? 1u : 0u);
        EXPECT_EQ(log.Has("[ERROR] level 'big.xml' holds " + std::to_string(size) +
                          " bytes, more than " + std::to_string(CSkriboLevel::MaxFileBytes)),
                  !loaded);
    }
}
} // namespace
