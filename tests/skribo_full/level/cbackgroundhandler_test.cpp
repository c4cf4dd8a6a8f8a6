// The level background: its image, its strokes and the elements shown and hidden by pins.
#include "skribo_full/level/cbackgroundhandler.h"

#include "skribo_full/drawing/cskribodrawingdata.h"

#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/kernel/ctimedtask.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <algorithm>

namespace
{
using level_test::LevelTest;

// One background stroke from 10,10 to 200,100; tests search the saved XML for "200,100;" to see
// that it was written.
const char* const Stroke =
    "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData version=\"1.3.1\">"
    "<Points><DrawData>10,10;200,100;</DrawData></Points></DrawData></BackgroundDrawingData>";

// Builds an inline background element with the given id and visibility type, holding the one
// stroke.
std::string Element(const std::string& id, const std::string& type)
{
    return "<BackgroundElement id=\"" + id + "\" type=\"" + type + "\">" + Stroke + "</BackgroundElement>";
}

class BackgroundTest : public LevelTest
{
protected:
    // The level's own background handler; each Read refills it.
    CBackgroundHandler& background = level.GetBackground();

    // Wraps the content in Level and Background elements and reads it through the fixture's level.
    void ReadBackground(const std::string& content)
    {
        Read("<Level><Background>" + content + "</Background></Level>");
    }
};

TEST_F(BackgroundTest, EveryLevelShowsTheOneBackgroundImage)
{
    // The level's BackgroundFile is ignored: the image sprite is the handler's one ImageFile, and
    // the written level names background_01.xml in place of other.xml.
    ReadBackground(std::string(Stroke) + "<BackgroundFile>data/gfx/other.xml</BackgroundFile>");
    ASSERT_NE(background.GetImageSprite(), nullptr);
    EXPECT_EQ(background.GetImageSprite()->GetName(), CBackgroundHandler::ImageFile);
    EXPECT_NE(background.GetDrawingSprite(), nullptr) << "the strokes are painted";
    EXPECT_NE(Write().find("<BackgroundFile>data/gfx/background_01.xml</BackgroundFile>"), std::string::npos);

    // Empty drawing data leaves no drawing sprite.
    ReadBackground("<BackgroundDrawingData/>");
    EXPECT_EQ(background.GetDrawingSprite(), nullptr) << "no strokes, no picture";
}

TEST_F(BackgroundTest, ElementsAppearAsTheirTypeSays)
{
    // Type names match exactly, so "Hidden" with a capital is not hidden and the element shows;
    // the Other child is skipped, leaving five elements.
    ReadBackground("<BackgroundHandler>" + Element("always", "show_always") +
                   Element("after", "show_after_userpin") + Element("gone", "hide_after_userpin") +
                   Element("hidden", "hidden") + Element("odd", "Hidden") + "<Other/></BackgroundHandler>");
    ASSERT_EQ(background.GetElements().size(), 5u);
    // show_after_userpin starts hidden and shows after a pin; hide_after_userpin starts shown and
    // hides after one; hidden stays hidden.
    const struct
    {
        const char* id;
        bool hiddenAfterReading;
        bool hiddenAfterPins;
    } cases[] = {{"always", false, false},
                 {"after", true, false},
                 {"gone", false, true},
                 {"hidden", true, true},
                 {"odd", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(background.FindElementById(c.id)->IsHidden(), c.hiddenAfterReading) << c.id;
    // The first pin triggers the elements; gone is then shown by hand, and a second trigger must
    // not hide it again.
    level.OnGamePinAdded();
    background.FindElementById("gone")->Show();
    background.TriggerElements();
    for (const auto& c : cases)
        EXPECT_EQ(background.FindElementById(c.id)->IsHidden(),
                  c.id == std::string("gone") ? false : c.hiddenAfterPins)
            << c.id << ": a second pin changes nothing";
    EXPECT_EQ(background.FindElementById("nobody"), nullptr);
}

TEST_F(BackgroundTest, HidingLetsGoOfThePicturesButKeepsTheStrokes)
{
    ReadBackground("<BackgroundHandler>" + Element("sign", "hide_after_userpin") + "</BackgroundHandler>");
    CBackgroundElement& element = *background.FindElementById("sign");
    ASSERT_NE(element.GetDrawingSprite(), nullptr);
    // Triggering hides the element and drops both sprites, but the drawing keeps its single
    // stroke, so showing it again can repaint it.
    element.Trigger();
    EXPECT_TRUE(element.IsHidden());
    EXPECT_EQ(element.GetImageSprite(), nullptr);
    EXPECT_EQ(element.GetDrawingSprite(), nullptr);
    ASSERT_NE(element.GetDrawing(), nullptr);
    EXPECT_EQ(element.GetDrawing()->children.size(), 1u);
    element.Hide();
    element.Show();
    EXPECT_NE(element.GetImageSprite(), nullptr);
    EXPECT_NE(element.GetDrawingSprite(), nullptr) << "the strokes come back";
    EXPECT_NE(Write().find("200,100;"), std::string::npos) << "and are saved";
}

TEST_F(BackgroundTest, ExternalElementsTakeTheirIdAndAreSavedInline)
{
    tulk::CTemporaryFolder program(true);
    // The element file is written into a temporary program folder so that its relative filename
    // resolves.
    program.Write("elements/sign.xml",
                  "<BackgroundData id=\"b\" type=\"hidden\">" + std::string(Stroke) + "</BackgroundData>");
    // The reference's id a wins over the file's id b, and the file's hidden type applies; a
    // missing file still makes an element m, shown but with no image.
    ReadBackground(
        "<BackgroundHandler><ExternalBackgroundElement filename=\"elements/sign.xml\" id=\"a\"/>"
        "<ExternalBackgroundElement filename=\"elements/missing.xml\" id=\"m\"/></BackgroundHandler>");
    ASSERT_EQ(background.GetElements().size(), 2u);
    EXPECT_NE(background.FindElementById("a"), nullptr);
    EXPECT_EQ(background.FindElementById("b"), nullptr);
    EXPECT_TRUE(background.FindElementById("a")->IsHidden());
    EXPECT_EQ(background.FindElementById("m")->GetVisibility(), BackgroundVisibility::ShowAlways);
    EXPECT_EQ(background.FindElementById("m")->GetImageSprite(), nullptr) << "a missing file shows nothing";
    // Saving writes each element inline as a BackgroundElement with its id and the file's type; no
    // ExternalBackgroundElement remains.
    const std::string saved = Write();
    EXPECT_EQ(saved.find("ExternalBackgroundElement"), std::string::npos);
    EXPECT_NE(saved.find("<BackgroundElement id=\"a\" type=\"hidden\" >"), std::string::npos) << saved;
}

TEST_F(BackgroundTest, ElementsNamingOneFileShareTheDrawingReadOnceAndAreSavedInFull)
{
    tulk::CTemporaryFolder program(true);
    const std::string twoStrokes =
        "<BackgroundDrawingData><DrawData version=\"1.3.1\"><Points><DrawData>10,10;200,100;</DrawData>"
        "</Points></DrawData><DrawData version=\"1.3.1\"><Points><DrawData>30,40;60,80;</DrawData></Points>"
        "</DrawData></BackgroundDrawingData>";
    program.Write("sign.xml", "<BackgroundData type=\"show_always\">" + twoStrokes + "</BackgroundData>");
    program.Write("other.xml", "<BackgroundData type=\"hidden\">" + twoStrokes + "</BackgroundData>");
    // sign.xml, ./sign.xml and, through AddElement, .//sign.xml name one file, so a, b and d share
    // one drawing read once; other.xml and the inline element have drawings of their own.
    ReadBackground("<BackgroundHandler><ExternalBackgroundElement filename=\"sign.xml\" id=\"a\"/>"
                   "<ExternalBackgroundElement filename=\"./sign.xml\" id=\"b\"/>" +
                   Element("own", "show_always") +
                   "<ExternalBackgroundElement filename=\"other.xml\" id=\"c\"/></BackgroundHandler>");
    ASSERT_TRUE(background.AddElement(".//sign.xml", "d"));
    const CSkriboDrawingGroup* shared = background.FindElementById("a")->GetDrawing();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->children.size(), 2u);
    for (const char* id : {"b", "d"})
    {
        EXPECT_EQ(background.FindElementById(id)->GetDrawing(), shared) << id << " shares what a read";
        EXPECT_FALSE(background.FindElementById(id)->IsHidden()) << id << " takes the file's type";
    }
    EXPECT_NE(background.FindElementById("c")->GetDrawing(), shared) << "another file, another drawing";
    EXPECT_TRUE(background.FindElementById("c")->IsHidden());
    EXPECT_NE(background.FindElementById("own")->GetDrawing(), shared);

    // Hiding one sharer and showing it again leaves the drawing to the others as it was.
    background.SetElementVisible("b", false);
    background.SetElementVisible("b", true);
    EXPECT_EQ(background.FindElementById("b")->GetDrawing(), shared);
    EXPECT_EQ(shared->children.size(), 2u);

    // Saved, every element writes the strokes it shows in full, as one read of its own would.
    const std::string saved = Write();
    std::vector<std::string> written;
    // Cuts out each saved BackgroundElement up to its closing tag; five elements are written.
    for (size_t at = saved.find("<BackgroundElement "); at != std::string::npos;
         at = saved.find("<BackgroundElement ", at + 1))
        written.push_back(saved.substr(at, saved.find("</BackgroundElement>", at) - at));
    ASSERT_EQ(written.size(), 5u) << saved;
    const std::string& first = written[0];
    // Entries 1 and 4 must equal entry 0 from the first '>' on, so they differ only in the opening
    // tag.
    for (size_t i : {1, 4})
        EXPECT_EQ(written[i].substr(written[i].find('>')), first.substr(first.find('>')))
            << "all but the id as the first sharer's: " << written[i];
    for (const std::string& text : written)
        EXPECT_NE(text.find("200,100;"), std::string::npos) << text;
    // The first entry also carries the second stroke, so the shared drawing is written whole.
    EXPECT_NE(first.find("60,80;"), std::string::npos) << first;
}

TEST_F(BackgroundTest, PaintedStrokesAreKeptAndTheCanvasMadeOnce)
{
    // The first AddDrawing makes the canvas sprite at CanvasDepth, and the second keeps that
    // canvas. The third brings its own sprite and is counted as a stroke sprite; all three
    // drawings join the handler's drawing group.
    background.AddDrawing(std::make_unique<CSkriboDrawingData>(), {});
    tulk::CSprite* canvas = background.GetDrawingSprite();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetZ(), CBackgroundHandler::CanvasDepth);
    background.AddDrawing(std::make_unique<CSkriboDrawingData>(), {});
    EXPECT_EQ(background.GetDrawingSprite(), canvas);
    background.AddDrawing(std::make_unique<CSkriboDrawingData>(),
                          tulk::CSharedPtr<tulk::CSprite>(new tulk::CSprite()));
    EXPECT_EQ(background.GetStrokeSpriteCount(), 1u);
    EXPECT_EQ(background.GetDrawing()->children.size(), 3u);
    // Clearing the level drops the drawing group and the stroke sprites.
    task.ClearLevel();
    EXPECT_EQ(background.GetDrawing(), nullptr) << "cleared with the level";
    EXPECT_EQ(background.GetStrokeSpriteCount(), 0u);
}

TEST_F(BackgroundTest, ALevelWithoutABackgroundShowsTheOneImage)
{
    // A level with no Background and a level with an empty Background both still show the one
    // image.
    for (const char* text : {"<Level version=\"1.7.0\"><World/></Level>",
                             "<Level version=\"1.2.0\"><Background></Background></Level>"})
    {
        SCOPED_TRACE(text);
        Read(text);
        ASSERT_NE(background.GetImageSprite(), nullptr);
        EXPECT_EQ(background.GetImageSprite()->GetName(), CBackgroundHandler::ImageFile);
    }
}

TEST(BackgroundScreenTest, NothingOfAnEarlierScreenStaysBehindALevelWithoutABackground)
{
    // Only the background image's description and picture are packed into the program folder.
    tulk::test::CPackedProgramFolder program({"data/gfx/background_01.xml", "data/gfx/background_01.png"});
    tulk::test::CPixelTestFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
    tulk::Gfx::SetScreen(&screen);
    tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    {
        CPhysicsTask task;
        CSkriboLevel level(task);
        // A level from the fuzz corpus with unknown children, then a level whose Background is
        // empty.
        for (const std::string& text :
             {level_test::ReadRepositoryFile("fuzz/corpus/level/unknown_children.xml"),
              std::string("<Level version=\"1.2.0\"><Background/></Level>")})
        {
            // What an earlier screen (the loading screen) left on the screen surface.
            tulk::test::FillSurface(screen.GetSDLSurface(), tulk::CColor(8, 252, 8, 255));
            const tulk::CColor earlier = screen.GetPixel(0, 0);
            const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
            ASSERT_TRUE(level.LoadLevelFromXml(root.get()));
            // After a full redraw, no pixel of the 800 by 480 screen may keep the colour filled in
            // before the load.
            tulk::GetScreenLayer()->RequestFullRedraw();
            tulk::GetScreenLayer()->Update();
            int left = 0;
            for (int y = 0; y < screen.GetHeight(); ++y)
                for (int x = 0; x < screen.GetWidth(); ++x)
                    left += screen.GetPixel(x, y) == earlier ? 1 : 0;
            EXPECT_EQ(left, 0);
        }
    }
    tulk::CScreenLayer::DeleteSingleton();
    tulk::CSpriteFactory::DeleteSingleton();
    tulk::Gfx::SetScreen(nullptr);
}

/// A screen of the display's layout (32 bits, no alpha) that keeps the places reported to it.
class CDisplayScreen : public tulk::CGfxSurfaceSDL
{
public:
    // 800 by 480 in the Xrgb8888 layout, with no alpha.
    CDisplayScreen()
        : CGfxSurfaceSDL(tulk::test::MakeSurface(800, 480, tulk::test::Layout::Xrgb8888).release())
    {
    }
    // Keeps each reported dirty rectangle rather than passing it to the base, so the test can
    // count full-screen reports.
    void AddDirtyRect(const tulk::CRect& rect) override { reported.push_back(rect); }

    std::vector<tulk::CRect> reported;
};

/// A camera that only pans, as the game's does at rest: not the identity, yet nothing is zoomed.
class CPanningView : public tulk::CScreenTransform
{
public:
    // Returns false, so the view never counts as the identity, while TransformRect only shifts by
    // (7, -3) and keeps size and angle.
    bool IsIdentity() const override { return false; }
    tulk::CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const override
    {
        tulk::CTransformedRect moved;
        moved.x = x + 7.0f;
        moved.y = y - 3.0f;
        moved.w = w;
        moved.h = h;
        moved.angle = angle;
        return moved;
    }
};

TEST(BackgroundScreenTest, AFadingElementIsDrawnAsAWholeRepaintWouldDrawIt)
{
    // The depth the one background image's description gives it.
    constexpr int PaperDepth = 200;
    // The element's paper is the level's own paper, fading under it (an element read shown) or
    // over it (one first shown at play). A blinking sign used to repaint and blend the whole
    // screen on every step of every fade; only the places where something lies between the two
    // papers change. Each step is compared with the screen drawn afresh.
    tulk::test::CPackedProgramFolder program(
        {"data/gfx/background_01.xml", "data/gfx/background_01.png", "data/gfx/skribo_brush.xml",
         "data/gfx/skribo_brush_01.png", "data/gfx/skribo_brush_02.png", "data/gfx/skribo_brush_03.png",
         "data/gfx/skribo_brush_04.png", "data/gfx/skribo_brush_05.png", "data/gfx/skribo_brush_06.png"});
    tulk::CGfxFactorySDL factory;
    tulk::Gfx::SetFactory(&factory);
    CDisplayScreen screen;
    tulk::Gfx::SetScreen(&screen);
    tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    const auto stroke = [](const std::string& points, int red)
    {
        return "<DrawData version=\"1.3.1\"><Color r=\"" + std::to_string(red) +
               "\" g=\"60\" b=\"200\" a=\"255\"/><BrushFile>data/gfx/skribo_brush.xml</BrushFile><Points>"
               "<DrawData>" +
               points + "</DrawData></Points></DrawData>";
    };
    // The sign crosses one of the level's own strokes and lies over bare paper elsewhere.
    const std::string sign =
        stroke("500,40;628,40;628,120;500,120;500,40;", 200) + stroke("500,40;628,120;", 90);
    const std::string own = stroke("400,80;700,90;", 40) + stroke("100,600;900,500;", 160);
    const tulk::CIdentityTransform still;
    const CPanningView panned;
    // Each type, shown from the start or hidden and first shown at play, runs once with the still
    // view and once with the panned one.
    const struct
    {
        const char* type;
        const tulk::CScreenTransform* view;
    } cases[] = {{"show_always", &still}, {"hidden", &still}, {"show_always", &panned}, {"hidden", &panned}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.view == &panned ? ", panned" : ""));
        tulk::Gfx::SetScreenTransform(c.view);
        const std::string type = c.type;
        // Each case has its own clock starting at 1000 ms and its own tween time starting at 0.
        tulk::CFakeGameClock clock(1000);
        uint32_t tweenTime = 0;
        CPhysicsTask task;
        CSkriboLevel level(task);
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(
            "<Level version=\"1.7.0\"><Background><BackgroundDrawingData>" + own +
            "</BackgroundDrawingData><BackgroundHandler><BackgroundElement id=\"sign\" type=\"" + type +
            "\"><BackgroundDrawingData>" + sign +
            "</BackgroundDrawingData></BackgroundElement></BackgroundHandler></Background></Level>");
        ASSERT_TRUE(level.LoadLevelFromXml(root.get()));
        CBackgroundHandler& background = level.GetBackground();
        // A picture at the papers' depth, in front of the level's and behind an element's made
        // later: fading in, that paper hides it.
        tulk::CSprite between(tulk::Gfx::NewBuffer(60, 40, 255));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                between.GetImage()->PutPixel(x, y, tulk::CColor(230, 40, 40, 255));
        between.MoveTo(150, 200);
        between.SetZ(PaperDepth);
        between.SetFollowsView(true);
        between.SetParent(tulk::GetScreenLayer());
        tulk::GetScreenLayer()->Update();
        int wholeScreens = 0;
        int frames = 0;
        for (int step = 0; step < 60; ++step)
        {
            // Shown, hidden and shown again, half a second apart: each fade is taken back half way.
            if (step % 15 == 0)
                background.SetElementVisible("sign", step % 30 == 0);
            clock.Advance(50);
            tweenTime += 50;
            // Tweens advance by their own time and due timed tasks run before the layer draws what
            // changed.
            tulk::GetTweenUpdater().Update(tweenTime);
            tulk::RunDueTimedTasks();
            screen.reported.clear();
            tulk::GetScreenLayer()->Update();
            // Counts the reports that cover the whole screen; the case requires none, so each fade
            // step repaints only parts of the screen.
            wholeScreens += std::count(screen.reported.begin(), screen.reported.end(), screen.GetRect());
            frames += screen.reported.empty() ? 0 : 1;
            // Every fourth step, the screen drawn step by step is compared pixel for pixel with a
            // full redraw of the same state.
            if (step % 4 != 3)
                continue;
            const tulk::CPixelGrid stepped = screen.GetPixelGrid();
            tulk::GetScreenLayer()->RequestFullRedraw();
            tulk::GetScreenLayer()->Update();
            ASSERT_TRUE(screen.GetPixelGrid().colors == stepped.colors) << "step " << step;
        }
        // More than 20 of the 60 steps must have reported something drawn.
        EXPECT_GT(frames, 20) << "the fades draw";
        EXPECT_EQ(wholeScreens, 0);
    }
    // The screen transform, tween updater, layer, sprite factory, screen and factory are reset, so
    // later tests start without them.
    tulk::Gfx::SetScreenTransform(nullptr);
    tulk::CTweenUpdater::DeleteSingleton();
    tulk::CScreenLayer::DeleteSingleton();
    tulk::CSpriteFactory::DeleteSingleton();
    tulk::Gfx::SetScreen(nullptr);
    tulk::Gfx::SetFactory(nullptr);
}

TEST(BackgroundVisibilityTest, NamesReadBack)
{
    // Each visibility's name reads back to the same visibility.
    for (BackgroundVisibility visibility :
         {BackgroundVisibility::ShowAlways, BackgroundVisibility::ShowAfterUserPin,
          BackgroundVisibility::HideAfterUserPin, BackgroundVisibility::Hidden})
        EXPECT_EQ(StringToVisibility(VisibilityToString(visibility)), visibility);
    // An unknown name such as "HIDDEN" reads as ShowAlways.
    EXPECT_EQ(StringToVisibility("HIDDEN"), BackgroundVisibility::ShowAlways);
}
} // namespace
