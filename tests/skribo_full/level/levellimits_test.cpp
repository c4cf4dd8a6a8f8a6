// Levels beyond what a level may ask for (far strokes, many bodies, long strokes, long ropes,
// many stars, background elements, big files) are refused before they take the memory and the
// time they ask for, and hostile shapes within the limits cost work linear in their size.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/platform/cdisplaypanel.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/bmpbytes.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/roomyworktime.h"
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/kernel/ctimedtask.h"

#include <box2d/b2_world.h>

#include <algorithm>

namespace
{
/// Counts the picture area the level's reading allocates.
class CCountingGfxFactory : public tulk::CGfxFactorySDL
{
public:
    tulk::CGfxSurface* NewBuffer(int width, int height, int alpha) override
    {
        pixels += int64_t(width) * height;
        largest = std::max(largest, int64_t(width) * height);
        ++buffers;
        return CGfxFactorySDL::NewBuffer(width, height, alpha);
    }
    int64_t pixels = 0;
    int64_t largest = 0;
    int buffers = 0;
};

using test::BmpBytes;

/// A screen that counts the loading screens drawn on it.
class CCountingScreen : public tulk::CGfxScreenSDL
{
public:
    void DrawLoadingScreen(bool) override { ++drawn; }
    int drawn = 0;
};

/// A small box body at the design-space point, turned by `rotation` radians, whose drawing
/// runs through `points` (design space pixels); of no weight, it stands still.
std::string BoxBody(float x, float y, const std::string& points, const char* density = "1",
                    const char* rotation = "0")
{
    return "<Body><Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><Rotation>" +
           rotation + "</Rotation><Shapes><Shape shape_type=\"2\"><Density>" + density +
           "</Density><Vertices><Vertex x=\"-0.5\" y=\"-0.5\"/>"
           "<Vertex x=\"0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" "
           "y=\"0.5\"/></Vertices>"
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
        bodies += BoxBody(x, y,
                          std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(x + 10) + "," +
                              std::to_string(y + 10) + ";");
    }
    return LevelOf(bodies);
}

/// Bodies drawn as long level lines: each picture is thin, but each body, once it turns, holds
/// a turned copy of it as large as a square of about 400 x 400 pixels (a body read turned holds
/// one at once). Lines of no weight stand still and never turn.
std::string TurningLines(int count, const char* density = "1", const char* rotation = "0")
{
    std::string bodies;
    for (int i = 0; i < count; ++i)
    {
        const std::string y = std::to_string(100 + 10 * i);
        bodies += BoxBody(450.0f, float(100 + 10 * i), "100," + y + ";800," + y + ";", density, rotation);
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

/// The one background image's size when a test makes it a picture (UseScreenPicture).
constexpr int64_t PicturePixels = 800 * 480;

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
    /// The pixels the pictures of the level read last hold now.
    int64_t HeldPixels() const
    {
        return task.GetPictureAccount() ? task.GetPictureAccount()->GetTaken(tulk::CPictureAccount::Held) : 0;
    }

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
    /// The one background image becomes a screen-sized picture, as the game's own, in the test's
    /// program folder.
    void UseScreenPicture(tulk::CTemporaryFolder& program)
    {
        program.Write("gfx.rmd", tulk::MakePackBytes({{CBackgroundHandler::ImageFile,
                                                       "<Sprite><ImageFilename>data/gfx/background_01.png"
                                                       "</ImageFilename><ImageRect x=\"0\" y=\"0\" "
                                                       "w=\"1025\" h=\"768\"/></Sprite>"},
                                                      {"data/gfx/background_01.png", BmpBytes(800, 480)}}));
    }
    int64_t ShownPixels() const
    {
        return task.GetPictureAccount() ? task.GetPictureAccount()->GetTaken(tulk::CPictureAccount::Shown)
                                        : 0;
    }

    /// These levels are heavy on purpose; the bounds they meet are the named ones.
    test::CRoomyWorkTime roomyTime;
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
        {"lines read turned, whose turned copies pass the budget", TurningLines(60, "1", "0.7"),
         "pictures of more than 8000000 pixels"},
        {"many bodies", ManyBodies(CSkriboLevel::MaxBodies + 1), "501 bodies, more than 500"},
        {"a stroke painted far too long", ZigzagStroke(), "strokes painting more than 24000000 pixels"},
        {"ropes of many pieces", LongRopes(), "ropes of more than 500 pieces"},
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

        // Asked beforehand: the same answer, without the refusal's line, and the pictures made
        // to learn it stay within the budget and go with the answer.
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(c.level);
        factory.pixels = 0;
        const size_t childrenBefore = tulk::GetScreenLayer()->GetVisibleChildren().size();
        test::CLogCapture quiet;
        GetCollisionPairTable().AddReason(task.GetGroundBody(), task.GetGroundBody());
        EXPECT_EQ(CSkriboLevel::FindRefusal(*root), level.GetRefusal());
        EXPECT_EQ(GetCollisionPairTable().GetSize(), 1u) << "the world in play keeps its pairs";
        GetCollisionPairTable().Clear();
        EXPECT_FALSE(quiet.Has("[ERROR]"));
        EXPECT_LE(factory.pixels, CDrawingBudget::MaxPicturePixels);
        EXPECT_EQ(tulk::GetScreenLayer()->GetVisibleChildren().size(), childrenBefore)
            << "no picture is kept";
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
    const tulk::CXmlNodePtr small =
        tulk::ReadXmlString("<Level version=\"1.7.0\"><Events>x</Events></Level>");
    EXPECT_EQ(CSkriboLevel::FindRefusal(*small), "");
}

TEST_F(LevelLimitsTest, ALevelAtTheLimitsLoads)
{
    EXPECT_TRUE(Read(ManyBodies(CSkriboLevel::MaxBodies)));
    EXPECT_EQ(task.GetWorld()->GetBodyCount(), int(CSkriboLevel::MaxBodies) + 1);
    EXPECT_EQ(level.GetRefusal(), "");
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyBodies(CSkriboLevel::MaxBodies))), "");
    EXPECT_TRUE(Read(TurningLines(20)));
    EXPECT_TRUE(Read(TurningLines(20, "0")));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(TurningLines(20, "0"))), "");
    EXPECT_TRUE(Read(ManyStars(CSkriboLevel::MaxObjects)));
    EXPECT_EQ(task.GetCollectables().size(), CSkriboLevel::MaxObjects);
    // Every shown element shows the one image: it is held once, and shown once beside the level's
    // own background.
    tulk::CTemporaryFolder program(true);
    UseScreenPicture(program);
    EXPECT_TRUE(Read(ManyElements(CBackgroundHandler::MaxElements)));
    EXPECT_EQ(level.GetBackground().GetElements().size(), CBackgroundHandler::MaxElements);
    EXPECT_EQ(HeldPixels(), PicturePixels);
    EXPECT_EQ(ShownPixels(), 2 * PicturePixels);
    // Hidden elements hold no picture, however big their strokes.
    factory.pixels = 0;
    EXPECT_TRUE(Read(ManyElements(CBackgroundHandler::MaxElementStrokes, StrokeElement("big", "hidden"))));
    EXPECT_EQ(HeldPixels(), PicturePixels) << "the level's own background only";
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
    // Each a third of the bound: three files pass it.
    const std::string padding(CBackgroundHandler::MaxElementFileBytes / 3, ' ');
    for (const char* name : {"big1.xml", "big2.xml", "big3.xml", "big4.xml"})
        program.Write(name, "<BackgroundData type=\"hidden\">" + padding + "</BackgroundData>");
    const auto big = [](int file)
    { return "<ExternalBackgroundElement filename=\"big" + std::to_string(file) + ".xml\" id=\"big\"/>"; };
    test::CLogCapture log;
    EXPECT_FALSE(Read(ManyElements(1, big(1) + big(2) + big(3) + big(4))));
    EXPECT_TRUE(log.Has("holds background element files of more than 1048576 bytes"));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyElements(1, big(1) + big(2) + big(3)))),
              level.GetRefusal());

    ASSERT_TRUE(Read(ManyElements(1, big(1) + big(2))));
    CBackgroundHandler& background = level.GetBackground();
    EXPECT_FALSE(background.AddElement("big3.xml", "third")) << "the level's files would pass the bound";
    EXPECT_TRUE(log.Has("[WARNING] background element 'third' refused: the level's element files would hold "
                        "more than 1048576 bytes"));
    EXPECT_TRUE(background.AddElement("missing.xml", "small"));
    // A file read already is not read or counted again.
    EXPECT_TRUE(background.AddElement("BIG1.xml", "again"));
    EXPECT_EQ(background.GetElements().size(), 4u);
}

TEST_F(LevelLimitsTest, ElementsNamingOneFileReadItOnceAndCountItOnce)
{
    tulk::CTemporaryFolder program(true);
    // An element file of 21 KB: sixty elements naming it used to count 1.26 MB of element
    // files. Its stroke is short enough for sixty elements to hold it within the bound of points.
    std::string points;
    for (int i = 0; i < 150; ++i)
        points += std::to_string(100 + i % 200) + "," + std::to_string(100 + (i * 7) % 150) + ";";
    program.Write("sign.xml",
                  "<BackgroundData type=\"hidden\"><BackgroundDrawingData><DrawData version=\"1.3.1\">"
                  "<Points><DrawData>" +
                      points + "</DrawData></Points></DrawData></BackgroundDrawingData><Notes>" +
                      std::string(21 * 1024, 'n') + "</Notes></BackgroundData>");
    std::string elements;
    for (int i = 0; i < 60; ++i)
        elements += "<ExternalBackgroundElement filename=\"" +
                    std::string(i % 2 ? "sign.xml" : ".//sign.xml") + "\" id=\"s" + std::to_string(i) +
                    "\"/>";
    test::CLogCapture log;
    ASSERT_TRUE(Read(ManyElements(1, elements)));
    const CBackgroundHandler& background = level.GetBackground();
    ASSERT_EQ(background.GetElements().size(), 60u);
    for (const auto& element : background.GetElements())
    {
        ASSERT_NE(element->GetDrawing(), nullptr) << element->GetId() << " reads the file";
        EXPECT_EQ(element->GetDrawing()->children.size(), 1u)
            << element->GetId() << " reads the file's strokes";
    }
    EXPECT_FALSE(log.Has("refused"));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(ManyElements(1, elements))), "");
}

/// A drawing group of `strokes` strokes of `points` points each, in a hidden element's content.
std::string HiddenStrokes(size_t strokes, size_t points = 2)
{
    return " type=\"hidden\"><BackgroundDrawingData>" +
           Repeated("<DrawData version=\"1.3.1\"><Points><DrawData>" + Repeated("1,2;", points) +
                        "</DrawData></Points></DrawData>",
                    strokes) +
           "</BackgroundDrawingData>";
}

TEST_F(LevelLimitsTest, TheStrokesALevelsElementsHoldAreBoundedEachElementCountingItsOwn)
{
    // An element file is read once however many elements name it, but each of them holds its
    // strokes and writes them when the level is saved: 500 elements naming a file of 1500
    // strokes made 750,000 strokes (1.3 GB, 18 s).
    tulk::CTemporaryFolder program(true);
    const uint64_t strokesEach = CBackgroundHandler::MaxElementStrokes / 40;
    program.Write("strokes.xml", "<BackgroundData" + HiddenStrokes(strokesEach) + "</BackgroundData>");
    const uint64_t pointsEach = CBackgroundHandler::MaxElementStrokePoints / 20;
    program.Write("points.xml", "<BackgroundData" + HiddenStrokes(1, pointsEach) + "</BackgroundData>");
    const auto naming = [](const char* file, size_t count)
    {
        return Repeated("<ExternalBackgroundElement filename=\"" + std::string(file) + "\" id=\"e\"/>",
                        count);
    };
    const std::string inlineStrokes = "<BackgroundElement id=\"i\"" +
                                      HiddenStrokes(CBackgroundHandler::MaxElementStrokes / 2) +
                                      "</BackgroundElement>";
    const std::string strokesBound = "background elements holding more than " +
                                     std::to_string(CBackgroundHandler::MaxElementStrokes) + " strokes";
    const std::string pointsBound = "background elements holding strokes of more than " +
                                    std::to_string(CBackgroundHandler::MaxElementStrokePoints) + " points";
    const struct
    {
        const char* name;
        std::string elements;
        std::string refusal;
    } cases[] = {
        {"elements naming one file up to the strokes' bound", naming("strokes.xml", 40), ""},
        {"one element more", naming("strokes.xml", 41), strokesBound},
        {"inline elements up to the bound", Repeated(inlineStrokes, 2), ""},
        {"inline elements and one naming a file", Repeated(inlineStrokes, 2) + naming("strokes.xml", 1),
         strokesBound},
        {"an inline element past the bound",
         Repeated(inlineStrokes, 2) + "<BackgroundElement" + HiddenStrokes(1) + "</BackgroundElement>",
         strokesBound},
        {"elements naming a long stroke up to the points' bound", naming("points.xml", 20), ""},
        {"one element more naming the long stroke", naming("points.xml", 21), pointsBound},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::CLogCapture log;
        const std::string text = ManyElements(1, c.elements);
        EXPECT_EQ(Read(text), c.refusal.empty());
        EXPECT_EQ(level.GetRefusal(), c.refusal);
        EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(text)), c.refusal);
        if (c.refusal.empty())
            EXPECT_FALSE(level.GetBackground().GetElements().empty());
        else
            EXPECT_TRUE(log.Has("[ERROR] level 'hostile.xml' holds " + c.refusal));
    }
}

TEST_F(LevelLimitsTest, ScriptsAddingElementsPastTheStrokeBoundAreRefusedWithOneWarning)
{
    tulk::CTemporaryFolder program(true);
    const uint64_t strokesEach = CBackgroundHandler::MaxElementStrokes / 4;
    program.Write("sign.xml", "<BackgroundData" + HiddenStrokes(strokesEach) + "</BackgroundData>");
    program.Write("long.xml", "<BackgroundData" +
                                  HiddenStrokes(1, CBackgroundHandler::MaxElementStrokePoints / 3 + 1) +
                                  "</BackgroundData>");
    ASSERT_TRUE(Read(ManyElements(1, "<ExternalBackgroundElement filename=\"sign.xml\" id=\"read\"/>")));
    CBackgroundHandler& background = level.GetBackground();
    test::CLogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(background.AddElement("sign.xml", "added"));
    // Timers adding the level's element every millisecond ask again and again.
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(background.AddElement("sign.xml", "more"));
    EXPECT_EQ(background.GetElements().size(), 4u);
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("refused") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.Has("[WARNING] background element 'more' refused: the level's elements would hold more "
                        "than " +
                        std::to_string(CBackgroundHandler::MaxElementStrokes) + " strokes"));
    EXPECT_TRUE(background.AddElement("missing.xml", "empty")) << "an element without strokes still fits";
    EXPECT_EQ(background.FindElementById("added")->GetDrawing(),
              background.FindElementById("read")->GetDrawing());

    // The next level starts with its own count; a stroke of too many points is refused alike.
    ASSERT_TRUE(Read(ManyElements(1)));
    EXPECT_TRUE(background.AddElement("long.xml", "long"));
    EXPECT_TRUE(background.AddElement("long.xml", "long"));
    EXPECT_FALSE(background.AddElement("long.xml", "long again"));
    EXPECT_TRUE(log.Has("[WARNING] background element 'long again' refused: the level's elements would hold "
                        "strokes of more than " +
                        std::to_string(CBackgroundHandler::MaxElementStrokePoints) + " points"));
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
    tulk::CTemporaryFolder program(true);
    UseScreenPicture(program);
    tulk::CFakeGameClock clock(1000);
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
    EXPECT_EQ(HeldPixels(), PicturePixels + 2 * stroke) << "the image is held once";

    background.SetElementVisible("e20", true);
    EXPECT_FALSE(background.FindElementById("e20")->IsHidden());
    EXPECT_NE(background.FindElementById("e20")->GetImageSprite(), nullptr);
    EXPECT_EQ(HeldPixels(), PicturePixels + 3 * stroke) << "the image is held already";
    level.OnGamePinAdded();
    EXPECT_EQ(factory.buffers, 11);
    EXPECT_EQ(HeldPixels(), PicturePixels + 11 * stroke);
    const auto shown = std::count_if(background.GetElements().begin(), background.GetElements().end(),
                                     [](const auto& element) { return !element->IsHidden(); });
    EXPECT_EQ(shown, 11);
    // A hidden element holds its pictures until their fade is over, then gives them back; showing
    // it again paints its strokes again.
    background.SetElementVisible("e0", false);
    tulk::RunDueTimedTasks();
    EXPECT_EQ(HeldPixels(), PicturePixels + 11 * stroke) << "fading out";
    clock.Advance(CBackgroundElement::FadeHoldMs);
    tulk::RunDueTimedTasks();
    tulk::RunDueTimedTasks();
    EXPECT_EQ(HeldPixels(), PicturePixels + 10 * stroke);
    EXPECT_EQ(ShownPixels(), 2 * PicturePixels + 10 * stroke)
        << "the background, the elements' one image and ten elements' strokes";
    background.SetElementVisible("e0", true);
    EXPECT_EQ(HeldPixels(), PicturePixels + 11 * stroke);
}

TEST_F(LevelLimitsTest, AnElementShownAndHiddenAgainAndAgainKeepsShowing)
{
    // A blinking sign: shown for half a second, hidden for half a second, far more often than
    // the budget could hold its 300 x 300 picture at once.
    tulk::CTemporaryFolder program(true);
    UseScreenPicture(program);
    tulk::CFakeGameClock clock(1000);
    ASSERT_TRUE(Read(ManyElements(1, StrokeElement("sign", "hidden", 300))));
    CBackgroundHandler& background = level.GetBackground();
    test::CLogCapture log;
    int64_t mostHeld = 0;
    const int buffers = factory.buffers;
    for (int blink = 0; blink < 2000; ++blink)
    {
        background.SetElementVisible("sign", true);
        ASSERT_FALSE(background.FindElementById("sign")->IsHidden()) << "blink " << blink;
        ASSERT_NE(background.FindElementById("sign")->GetDrawingSprite(), nullptr) << "blink " << blink;
        // Half a second of play each way, as the game's frame loop gives it.
        clock.Advance(500);
        CDrawingBudget::RefillPainting(task.GetPictureAccount().get(), 500);
        tulk::RunDueTimedTasks();
        background.SetElementVisible("sign", false);
        clock.Advance(500);
        CDrawingBudget::RefillPainting(task.GetPictureAccount().get(), 500);
        tulk::RunDueTimedTasks();
        mostHeld = std::max(mostHeld, HeldPixels());
    }
    EXPECT_FALSE(log.Has("refused"));
    EXPECT_LT(mostHeld, PicturePixels + 4 * 310 * 310) << "a few fading copies at most";
    EXPECT_EQ(factory.buffers - buffers, 1)
        << "shown again as it fades out, the sign's picture is taken back";
    // Hidden for longer than its fade, it lets its picture go, and paints it anew when shown.
    background.SetElementVisible("sign", false);
    clock.Advance(CElementPictures::LeaveMs);
    tulk::RunDueTimedTasks();
    EXPECT_EQ(HeldPixels(), PicturePixels);
    background.SetElementVisible("sign", true);
    EXPECT_EQ(factory.buffers - buffers, 2);
    EXPECT_GT(int64_t(2000) * 300 * 300, CDrawingBudget::MaxPicturePixels) << "the shows alone would pass it";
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
    EXPECT_LE(HeldPixels(), CDrawingBudget::MaxPicturePixels);
    EXPECT_LE(factory.pixels, CDrawingBudget::MaxPicturePixels + 1000 * 1000)
        << "no picture past the budget is painted";
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("refused") != std::string::npos; }),
              2)
        << "the account's line and the element's";
    EXPECT_TRUE(log.Has("refused: showing it, the level's pictures would pass its budget"));
}

TEST_F(LevelLimitsTest, TheScreenALevelsPicturesCoverIsBounded)
{
    tulk::CTemporaryFolder program(true);
    UseScreenPicture(program);
    const auto bodies = [](size_t count)
    {
        return Repeated("<Body><Position x=\"100\" y=\"100\"/><Shapes><Shape shape_type=\"1\"><Radius>0.5"
                        "</Radius></Shape></Shapes><Gfx type=\"file\"><GfxFilename>data/gfx/background_01.png"
                        "</GfxFilename></Gfx></Body>",
                        count);
    };
    const auto withBodies = [](const std::string& bodies, const std::string& elements)
    {
        return "<Level version=\"1.7.0\"><Background><BackgroundHandler>" + elements +
               "</BackgroundHandler></Background><World><Bodies>" + bodies + "</Bodies></World></Level>";
    };
    // Twenty screens: the level's own background and nineteen screen-sized pictures more.
    const size_t screens = size_t(CDrawingBudget::MaxShownPixels / PicturePixels);
    program.Write("shown.xml", "<BackgroundData/>");
    const struct
    {
        const char* name;
        std::string level;
        bool refused;
    } cases[] = {
        {"fixed bodies whose picture is the screen-sized picture", withBodies(bodies(480), ""), true},
        {"bodies up to the bound and a shown element",
         withBodies(bodies(screens - 1), "<BackgroundElement/>"), true},
        {"bodies up to the bound", withBodies(bodies(screens - 1), ""), false},
        // Elements show the one image at one place: shown once, however many show it.
        {"elements all showing the screen-sized image", ManyElements(500), false},
        {"elements naming one file that shows it",
         ManyElements(1, Repeated("<ExternalBackgroundElement filename=\"shown.xml\" id=\"e\"/>", 500)),
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::CLogCapture log;
        EXPECT_EQ(Read(c.level), !c.refused);
        EXPECT_EQ(log.Has("[ERROR] level 'hostile.xml' holds drawings and background elements that ask for "
                          "shown pictures covering more than 7680000 pixels of screen"),
                  c.refused);
        EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(c.level)), level.GetRefusal());
        EXPECT_LE(ShownPixels(), CDrawingBudget::MaxShownPixels);
    }
    EXPECT_TRUE(Read(ManyElements(500)));
    EXPECT_EQ(ShownPixels(), 2 * PicturePixels) << "the level's background and the elements' one image";

    // At play, an element shown past the bound stays hidden, with one warning; one hidden gives
    // its screen back once its fade is over.
    tulk::CFakeGameClock clock(1000);
    ASSERT_TRUE(Read(withBodies(bodies(screens - 2), "<BackgroundElement id=\"first\"/>" +
                                                         Repeated(StrokeElement("later", "hidden"), 100))));
    EXPECT_EQ(ShownPixels(), CDrawingBudget::MaxShownPixels);
    CBackgroundHandler& background = level.GetBackground();
    test::CLogCapture log;
    for (int i = 0; i < 100; ++i)
        background.SetElementVisible("later", true);
    EXPECT_TRUE(background.FindElementById("later")->IsHidden());
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("[WARNING]") != std::string::npos; }),
              2)
        << "the account's line and the element's, once";
    EXPECT_LE(ShownPixels(), CDrawingBudget::MaxShownPixels);
    background.SetElementVisible("first", false);
    clock.Advance(CBackgroundElement::FadeHoldMs);
    tulk::RunDueTimedTasks();
    tulk::RunDueTimedTasks();
    EXPECT_EQ(ShownPixels(), CDrawingBudget::MaxShownPixels - PicturePixels);
    background.SetElementVisible("first", true);
    EXPECT_FALSE(background.FindElementById("first")->IsHidden())
        << "a hidden element's screen is given back";
}

TEST_F(LevelLimitsTest, OurOwnLevelsShowFarLessThanTheBound)
{
    tulk::CTemporaryFolder program(true);
    UseScreenPicture(program);
    for (const std::string& name : level_test::ShippedLevelFiles())
    {
        ASSERT_TRUE(Read(level_test::ReadRepositoryFile(name))) << name;
        EXPECT_LT(task.GetPictureAccount()->GetPeak(tulk::CPictureAccount::Shown),
                  CDrawingBudget::MaxShownPixels / 4)
            << name;
    }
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

TEST_F(LevelLimitsTest, AFileOfTooManyElementsAndAttributesIsRefusedWithoutKeepingItsTree)
{
    // A file of tiny elements makes a tree 25 times its size: 200,000 of them in a level file
    // of 1 MB took 25 MB.
    tulk::CTemporaryFolder program(true);
    // Notes of nine attributes each, so that the file as the game writes it stays under its 1 MB;
    // the level (with its version), its world, its bodies and its ropes are five.
    const std::string note = "<x a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\"/>";
    const size_t notesAtBound = (MaxLevelXmlItems - 5) / 10;
    const std::string plain = Repeated("<y/>", MaxLevelXmlItems - 5 - notesAtBound * 10);
    const std::string bound = std::to_string(MaxLevelXmlItems);
    for (const size_t notes : {notesAtBound, notesAtBound + 1})
    {
        SCOPED_TRACE(notes);
        const std::string text = LevelOf(plain + Repeated(note, notes));
        program.Write("notes.xml", text);
        test::CLogCapture log;
        const bool within = notes == notesAtBound;
        EXPECT_EQ(level.LoadLevel("notes.xml"), within);
        EXPECT_EQ(log.Has("[ERROR] level 'notes.xml' holds more than " + bound + " elements and attributes"),
                  !within);
        // A tree read elsewhere (the editor's, a level picture's) is counted as it is.
        const std::string refusal =
            within ? "" : std::to_string(MaxLevelXmlItems + 10) + " elements and attributes, more than " + bound;
        EXPECT_EQ(Read(text), within);
        EXPECT_EQ(level.GetRefusal(), refusal);
        EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(text)), refusal);
    }
    // Every other file read for the level is held to a bound of its own: an element file past
    // it gives nothing.
    program.Write("notes.xml", "<BackgroundData type=\"show_always\">" +
                                   Repeated("<x/>", MaxLevelReadXmlItems) + "</BackgroundData>");
    test::CLogCapture log;
    EXPECT_TRUE(Read(ManyElements(1, "<ExternalBackgroundElement filename=\"notes.xml\" id=\"n\"/>")));
    EXPECT_TRUE(log.Has("more than " + std::to_string(MaxLevelReadXmlItems) +
                        " elements and attributes; it is not read"));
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
        EXPECT_EQ(log.Has("[ERROR] level 'big.xml' holds " + std::to_string(size) + " bytes, more than " +
                          std::to_string(CSkriboLevel::MaxFileBytes)),
                  !loaded);
    }
}
} // namespace
