// The level background: its image, its strokes and the elements shown and hidden by pins.
#include "skribo_full/level/cbackgroundhandler.h"

#include "skribo_full/drawing/cskribodrawingdata.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/pixeltestsupport.h"

namespace
{
using level_test::LevelTest;

const char* const Stroke =
    "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData version=\"1.3.1\">"
    "<Points><DrawData>10,10;200,100;</DrawData></Points></DrawData></BackgroundDrawingData>";

std::string Element(const std::string& id, const std::string& type)
{
    return "<BackgroundElement id=\"" + id + "\" type=\"" + type + "\">" + Stroke + "</BackgroundElement>";
}

class BackgroundTest : public LevelTest
{
protected:
    CBackgroundHandler& background = level.GetBackground();

    void ReadBackground(const std::string& content)
    {
        Read("<Level><Background>" + content + "</Background></Level>");
    }
};

TEST_F(BackgroundTest, EveryLevelShowsTheOneBackgroundImage)
{
    ReadBackground(std::string(Stroke) + "<BackgroundFile>data/gfx/other.xml</BackgroundFile>");
    ASSERT_NE(background.GetImageSprite(), nullptr);
    EXPECT_EQ(background.GetImageSprite()->GetName(), CBackgroundHandler::ImageFile);
    EXPECT_NE(background.GetDrawingSprite(), nullptr) << "the strokes are painted";
    EXPECT_NE(Write().find("<BackgroundFile>data/gfx/background_01.xml</BackgroundFile>"), std::string::npos);

    ReadBackground("<BackgroundDrawingData/>");
    EXPECT_EQ(background.GetDrawingSprite(), nullptr) << "no strokes, no picture";
}

TEST_F(BackgroundTest, ElementsAppearAsTheirTypeSays)
{
    ReadBackground("<BackgroundHandler>" + Element("always", "show_always") +
                   Element("after", "show_after_userpin") + Element("gone", "hide_after_userpin") +
                   Element("hidden", "hidden") + Element("odd", "Hidden") + "<Other/></BackgroundHandler>");
    ASSERT_EQ(background.GetElements().size(), 5u);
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
    program.Write("elements/sign.xml",
                  "<BackgroundData id=\"b\" type=\"hidden\">" + std::string(Stroke) + "</BackgroundData>");
    ReadBackground(
        "<BackgroundHandler><ExternalBackgroundElement filename=\"elements/sign.xml\" id=\"a\"/>"
        "<ExternalBackgroundElement filename=\"elements/missing.xml\" id=\"m\"/></BackgroundHandler>");
    ASSERT_EQ(background.GetElements().size(), 2u);
    EXPECT_NE(background.FindElementById("a"), nullptr);
    EXPECT_EQ(background.FindElementById("b"), nullptr);
    EXPECT_TRUE(background.FindElementById("a")->IsHidden());
    EXPECT_EQ(background.FindElementById("m")->GetVisibility(), BackgroundVisibility::ShowAlways);
    EXPECT_EQ(background.FindElementById("m")->GetImageSprite(), nullptr) << "a missing file shows nothing";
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
    for (size_t at = saved.find("<BackgroundElement "); at != std::string::npos;
         at = saved.find("<BackgroundElement ", at + 1))
        written.push_back(saved.substr(at, saved.find("</BackgroundElement>", at) - at));
    ASSERT_EQ(written.size(), 5u) << saved;
    const std::string& first = written[0];
    for (size_t i : {1, 4})
        EXPECT_EQ(written[i].substr(written[i].find('>')), first.substr(first.find('>')))
            << "all but the id as the first sharer's: " << written[i];
    for (const std::string& text : written)
        EXPECT_NE(text.find("200,100;"), std::string::npos) << text;
    EXPECT_NE(first.find("60,80;"), std::string::npos) << first;
}

TEST_F(BackgroundTest, PaintedStrokesAreKeptAndTheCanvasMadeOnce)
{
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
    task.ClearLevel();
    EXPECT_EQ(background.GetDrawing(), nullptr) << "cleared with the level";
    EXPECT_EQ(background.GetStrokeSpriteCount(), 0u);
}

TEST_F(BackgroundTest, ALevelWithoutABackgroundShowsTheOneImage)
{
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
    tulk::test::CPackedProgramFolder program({"data/gfx/background_01.xml", "data/gfx/background_01.png"});
    tulk::test::CPixelTestFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
    tulk::Gfx::SetScreen(&screen);
    tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    {
        CPhysicsTask task;
        CSkriboLevel level(task);
        for (const std::string& text :
             {level_test::ReadRepositoryFile("fuzz/corpus/level/unknown_children.xml"),
              std::string("<Level version=\"1.2.0\"><Background/></Level>")})
        {
            // What an earlier screen (the loading screen) left on the screen surface.
            tulk::test::FillSurface(screen.GetSDLSurface(), tulk::CColor(8, 252, 8, 255));
            const tulk::CColor earlier = screen.GetPixel(0, 0);
            const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
            ASSERT_TRUE(level.LoadLevelFromXml(root.get()));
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

TEST(BackgroundVisibilityTest, NamesReadBack)
{
    for (BackgroundVisibility visibility :
         {BackgroundVisibility::ShowAlways, BackgroundVisibility::ShowAfterUserPin,
          BackgroundVisibility::HideAfterUserPin, BackgroundVisibility::Hidden})
        EXPECT_EQ(StringToVisibility(VisibilityToString(visibility)), visibility);
    EXPECT_EQ(StringToVisibility("HIDDEN"), BackgroundVisibility::ShowAlways);
}
} // namespace
