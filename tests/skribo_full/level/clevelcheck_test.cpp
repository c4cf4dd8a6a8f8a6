// The editor's level check answers what reading the whole level answers (CSkriboLevel::
// FindRefusal), for levels just within and just past each bound, reached by edits as an author
// makes them one after another; and it decides from the level's parts, never reading the whole
// level, at a bound as away from it.
#include "skribo_full/level/clevelcheck.h"

#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include "tests/support/bmpbytes.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using test::BmpBytes;

/// A picture as large as the screen: the paper's, which the level's bodies may show too.
constexpr const char* ScreenPicture = "data/gfx/background_01.png";

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

/// A box body at the design point, turned by `rotation` radians, with the Gfx element's content.
std::string Body(double x, double y, const std::string& gfx, const char* rotation = "0")
{
    return "<Body><Position x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"/><Rotation>" + rotation +
           "</Rotation><Shapes><Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-0.5\" "
           "y=\"-0.5\"/><Vertex x=\"0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" "
           "y=\"0.5\"/></Vertices></Shape></Shapes>" +
           gfx + "</Body>";
}

/// A drawing of one stroke through the design points ("x,y;x,y;").
std::string Drawing(const std::string& points)
{
    return "<Gfx type=\"drawing_collection\"><DrawingData><DrawData version=\"1.3.1\"><Points><DrawData>" +
           points + "</DrawData></Points></DrawData></DrawingData></Gfx>";
}

/// A drawn rectangle of design size w x h about the point: its picture is as large.
std::string DrawnBody(double x, double y, double w, double h, const char* rotation = "0")
{
    const auto point = [](double px, double py) { return Number(px) + "," + Number(py) + ";"; };
    return Body(x, y,
                Drawing(point(x - w / 2, y - h / 2) + point(x + w / 2, y - h / 2) +
                        point(x + w / 2, y + h / 2) + point(x - w / 2, y + h / 2) +
                        point(x - w / 2, y - h / 2 + 4)),
                rotation);
}

std::string PictureBody(double x, double y, const char* rotation = "0")
{
    return Body(x, y, std::string("<Gfx type=\"file\"><GfxFilename>") + ScreenPicture + "</GfxFilename></Gfx>",
                rotation);
}

std::string Star(double x)
{
    return "<Collectable><Position x=\"" + Number(x) + "\" y=\"100\"/><Radius>10</Radius></Collectable>";
}

std::string Rope(int index, double length)
{
    return "<RopeBody game_specific=\"da_rope_" + std::to_string(index) + "\"><RopeData><Vertices>0," +
           std::to_string(10 * index) + ";" + Number(length) + "," + std::to_string(10 * index) +
           ";</Vertices></RopeData></RopeBody>";
}

/// A level as an author edits it, part by part.
struct CLevelParts
{
    std::string events;
    /// The Background element's content; without any the level shows the paper.
    std::string background;
    std::vector<std::string> stars;
    std::vector<std::string> bodies;
    std::vector<std::string> ropes;

    std::string Text() const
    {
        const auto join = [](const std::vector<std::string>& parts)
        {
            std::string text;
            for (const std::string& part : parts)
                text += part;
            return text;
        };
        return "<Level version=\"1.7.0\"><Events>" + events + "</Events>" +
               (background.empty() ? "" : "<Background>" + background + "</Background>") + "<Collectables>" +
               join(stars) + "</Collectables><World><Bodies>" + join(bodies) + "</Bodies></World><Ropes>" +
               join(ropes) + "</Ropes></Level>";
    }
};

/// One edit of the author's and whether the reader refuses the level it makes.
struct CEdit
{
    const char* what;
    std::function<void(CLevelParts&)> edit;
    bool refused;
};

/// A level beside a bound, and edits that take it past the bound and back.
struct CBoundCase
{
    const char* bound;
    std::function<CLevelParts()> make;
    std::vector<CEdit> edits;
};

/// What the whole level's read answers.
std::string WholeRead(const CLevelParts& level)
{
    return CSkriboLevel::FindRefusal(*tulk::ReadXmlString(level.Text()));
}

/// The least count in [low, high] that makes a level the reader refuses, by halving: the
/// levels on either side of a bound whose place depends on what a read makes.
size_t FirstRefused(size_t low, size_t high, const std::function<CLevelParts(size_t)>& make)
{
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (WholeRead(make(middle)).empty())
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

/// Each edit in turn, each level checked by one check as the editor checks its states.
void CheckEdits(const CBoundCase& c)
{
    CLevelCheck check;
    CLevelParts level = c.make();
    const auto expect = [&check](const CLevelParts& edited, bool refused, const std::string& what)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(edited.Text());
        const std::string whole = CSkriboLevel::FindRefusal(*root);
        EXPECT_EQ(check.FindRefusal(*root), whole) << what;
        EXPECT_EQ(!whole.empty(), refused) << what << ": the level is not where the case means it to be";
    };
    expect(level, false, "as it is");
    for (const CEdit& edit : c.edits)
    {
        edit.edit(level);
        expect(level, edit.refused, edit.what);
    }
    EXPECT_EQ(check.GetWholeReads(), 0u) << "the check decides from the parts, at the bound as away from it";
}
class LevelCheckTest : public ::testing::Test

{
protected:
    LevelCheckTest()
    {
        tulk::Gfx::SetFactory(&factory);
        std::vector<tulk::CPackFile> files = {
            {CBackgroundHandler::ImageFile, std::string("<Sprite><ImageFilename>") + ScreenPicture +
                                                "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"1025\" "
                                                "h=\"768\"/></Sprite>"},
            {ScreenPicture, BmpBytes(800, 480)}};
        for (int index = 1; index <= CPhysicsTask::RopeSpriteCount; ++index)
            files.push_back({CPhysicsTask::RopeSpriteFile(tulk::CColor(), index), BmpBytes(48, 14)});
        program.Write("gfx.rmd", tulk::MakePackBytes(files));
        // Element files of a third of what a level's may hold in all.
        const std::string padding(CBackgroundHandler::MaxElementFileBytes / 3, ' ');
        for (const char* name : {"big1.xml", "big2.xml", "big3.xml"})
            program.Write(name, "<BackgroundData type=\"hidden\">" + padding + "</BackgroundData>");
    }
    ~LevelCheckTest() override
    {
        tulk::Gfx::SetFactory(nullptr);
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
    }

    tulk::CGfxFactorySDL factory;
    tulk::CTemporaryFolder program{true};
};

/// The picture held meanwhile, as the edited world holds the pictures its level names: a read
/// then shares it without a charge.
class CHeldPicture
{
public:
    CHeldPicture() : mySprite(tulk::GetSpriteFactory().LoadSprite(ScreenPicture)) {}

private:
    tulk::CSharedPtr<tulk::CSprite> mySprite;
};

/// Drawn pictures wider than the screen (1572 x 385 pixels each): they reach the bound of
/// pictures held long before the screen they cover reaches its own.
CLevelParts WidePictures(size_t count)
{
    CLevelParts level;
    for (size_t i = 0; i < count; ++i)
        level.bodies.push_back(DrawnBody(1000.0, 100.0 + 40.0 * double(i), 2000.0, 600.0));
    return level;
}

/// Bodies showing the screen-sized picture turned: the file is held once, but each body holds a
/// turned copy of it (some 920 x 880 pixels), so they reach the bound of pictures held long
/// before the screen they cover, and paint nothing.
CLevelParts TurnedPictures(size_t count)
{
    CLevelParts level;
    for (size_t i = 0; i < count; ++i)
        level.bodies.push_back(PictureBody(100.0 + 40.0 * double(i), 100.0, "0.7"));
    return level;
}

/// A stroke running far past its picture's size limit: it paints little, but asks for all of it.
CLevelParts FarStroke(size_t length)
{
    CLevelParts level;
    level.bodies.push_back(Body(100.0, 100.0, Drawing("100,100;" + std::to_string(100 + length) + ",100;")));
    return level;
}

/// Levels just within and just past each bound, found by reading them whole as they stand
/// now, and edits of each.
void CheckBesideEveryBound()
{
    const size_t turnedPictures = FirstRefused(1, 40, TurnedPictures);
    // Points much farther out are left out of a drawing (so a longer stroke paints nothing).
    const size_t farStroke = FirstRefused(1000, 120000, FarStroke);
    const size_t ropeLength = FirstRefused(25, 100000,
                                           [](size_t length)
                                           {
                                               CLevelParts level;
                                               level.ropes = {Rope(0, 250.0), Rope(1, double(length))};
                                               return level;
                                           });
    // The level's own paper and as many screen-sized pictures more as the bound takes.
    const size_t screens = size_t(CDrawingBudget::MaxShownPixels / (800 * 480));
    const auto addBody = [](std::string body)
    { return [body](CLevelParts& level) { level.bodies.push_back(body); }; };
    const auto dropLast = [](CLevelParts& level) { level.bodies.pop_back(); };

    const CBoundCase cases[] = {
        {"the file's elements and attributes",
         []
         {
             CLevelParts level;
             level.bodies = {DrawnBody(300, 300, 100, 100)};
             const size_t items = CSkriboLevel::CountElements(*tulk::ReadXmlString(level.Text())).xmlItems;
             for (size_t i = items; i < MaxLevelXmlItems; ++i)
                 level.events += "<x/>";
             return level;
         },
         {{"a star", [](CLevelParts& level) { level.stars.push_back(Star(200)); }, true},
          {"the star taken back", [](CLevelParts& level) { level.stars.clear(); }, false},
          {"the body moved", [](CLevelParts& level) { level.bodies = {DrawnBody(310, 300, 100, 100)}; },
           false},
          {"a note more", [](CLevelParts& level) { level.events += "<x/>"; }, true}}},
        {"the file's size",
         []
         {
             CLevelParts level;
             level.bodies = {DrawnBody(300, 300, 100, 100)};
             const size_t bytes = tulk::WriteXmlString(*tulk::ReadXmlString(level.Text())).size();
             level.events = std::string(CSkriboLevel::MaxFileBytes - bytes - 40, 'x');
             return level;
         },
         {{"a star", [](CLevelParts& level) { level.stars.push_back(Star(200)); }, true},
          {"the star taken back", [](CLevelParts& level) { level.stars.clear(); }, false},
          {"the body moved", [](CLevelParts& level) { level.bodies = {DrawnBody(310, 300, 100, 100)}; },
           false}}},
        {"bodies",
         []
         {
             CLevelParts level;
             for (size_t i = 0; i < CSkriboLevel::MaxBodies; ++i)
                 level.bodies.push_back(Body(double(i % 40) * 20, double(i / 40) * 30, "<Gfx/>"));
             return level;
         },
         {{"one more", addBody(Body(5, 5, "<Gfx/>")), true},
          {"another moved", [](CLevelParts& level) { level.bodies[3] = Body(7, 7, "<Gfx/>"); }, true},
          {"one erased", dropLast, false}}},
        {"stars, pins and force objects",
         []
         {
             CLevelParts level;
             for (size_t i = 0; i < CSkriboLevel::MaxObjects; ++i)
                 level.stars.push_back(Star(double(i)));
             return level;
         },
         {{"one more", [](CLevelParts& level) { level.stars.push_back(Star(-1)); }, true},
          {"two erased", [](CLevelParts& level) { level.stars.resize(level.stars.size() - 2); }, false}}},
        {"background elements",
         []
         {
             CLevelParts level;
             std::string elements;
             for (size_t i = 0; i < CBackgroundHandler::MaxElements; ++i)
                 elements += "<BackgroundElement id=\"e" + std::to_string(i) + "\" type=\"hidden\"/>";
             level.background = "<BackgroundHandler>" + elements + "</BackgroundHandler>";
             return level;
         },
         {{"one more",
           [](CLevelParts& level)
           {
               level.background.insert(level.background.find("</BackgroundHandler>"),
                                       "<BackgroundElement id=\"more\" type=\"hidden\"/>");
           },
           true}}},
        {"background element files",
         []
         {
             CLevelParts level;
             level.background =
                 "<BackgroundHandler><ExternalBackgroundElement filename=\"big1.xml\" id=\"a\"/>"
                 "<ExternalBackgroundElement filename=\"big2.xml\" id=\"b\"/></BackgroundHandler>";
             return level;
         },
         {{"a third file",
           [](CLevelParts& level)
           {
               level.background.insert(level.background.find("</BackgroundHandler>"),
                                       "<ExternalBackgroundElement filename=\"big3.xml\" id=\"c\"/>");
           },
           true}}},
        {"pictures held",
         [=] { return TurnedPictures(turnedPictures - 1); },
         {{"a body moved", [](CLevelParts& level) { level.bodies[0] = PictureBody(90, 100, "0.7"); }, false},
          {"one more", addBody(PictureBody(700, 100, "0.7")), true},
          {"it erased", dropLast, false},
          {"a body turned back, holding no turned copy",
           [](CLevelParts& level) { level.bodies[1] = PictureBody(140, 100); }, false},
          {"and a wider turned picture more", addBody(DrawnBody(1000, 700, 2000, 600, "0.7")), true},
          {"it erased", dropLast, false},
          {"a small box", addBody(DrawnBody(300, 300, 50, 50)), false}}},
        {"screen covered",
         [=]
         {
             CLevelParts level;
             for (size_t i = 0; i + 1 < screens; ++i)
                 level.bodies.push_back(PictureBody(double(i) * 10, 100));
             return level;
         },
         {{"a body moved", [](CLevelParts& level) { level.bodies[0] = PictureBody(3, 100); }, false},
          {"one more", addBody(PictureBody(500, 100)), true},
          {"it erased", dropLast, false}}},
        {"strokes painted",
         [=] { return FarStroke(farStroke - 1); },
         {{"a small box", addBody(DrawnBody(300, 300, 50, 50)), true},
          {"it erased", dropLast, false},
          {"the stroke drawn again a little longer",
           [=](CLevelParts& level) { level = FarStroke(farStroke); }, true},
          {"and shorter", [=](CLevelParts& level) { level = FarStroke(farStroke - 2); }, false}}},
        {"rope pieces",
         [=]
         {
             CLevelParts level;
             level.ropes = {Rope(0, 250.0), Rope(1, double(ropeLength - 1))};
             return level;
         },
         {{"a rope moved", [=](CLevelParts& level) { level.ropes[0] = Rope(2, 250.0); }, false},
          {"a short rope more", [](CLevelParts& level) { level.ropes.push_back(Rope(3, 50.0)); }, true},
          {"it erased", [](CLevelParts& level) { level.ropes.pop_back(); }, false}}},
    };
    for (const CBoundCase& c : cases)
    {
        SCOPED_TRACE(c.bound);
        CheckEdits(c);
    }
}

TEST_F(LevelCheckTest, AnswersAsTheWholeReadBesideEveryBoundAfterEdits)
{
    CheckBesideEveryBound();
    // As in the editor, whose world holds the pictures its level names: a part's read then
    // shares them (so the screen the bodies cover decides, not the picture each part reads).
    SCOPED_TRACE("the picture held");
    const CHeldPicture held;
    CheckBesideEveryBound();
}

TEST_F(LevelCheckTest, ALevelWithinTheBoundsIsCheckedFromTheParts)
{
    CLevelParts level = WidePictures(3);
    level.stars = {Star(10), Star(20)};
    level.ropes = {Rope(0, 125.0)};
    CLevelCheck check;
    const auto checked = [&check, &level]
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(level.Text());
        return check.FindRefusal(*root);
    };
    EXPECT_EQ(checked(), "");
    // The paper, three bodies, two stars and a rope.
    EXPECT_EQ(check.GetPartsMeasured(), 7u);
    EXPECT_EQ(checked(), "");
    EXPECT_EQ(check.GetPartsMeasured(), 7u) << "nothing changed, nothing is read";
    level.bodies.push_back(DrawnBody(300, 300, 50, 50));
    level.stars.pop_back();
    EXPECT_EQ(checked(), "");
    EXPECT_EQ(check.GetPartsMeasured(), 8u) << "only the new body is read";
    EXPECT_EQ(check.GetWholeReads(), 0u);
}

TEST_F(LevelCheckTest, ALevelOfAnOlderVersionIsReadWhole)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlString(
        "<Level version=\"1.1\"><Collectable><Position x=\"1\" y=\"1\"/></Collectable></Level>");
    CLevelCheck check;
    EXPECT_EQ(check.FindRefusal(*root), CSkriboLevel::FindRefusal(*root));
    EXPECT_EQ(check.GetWholeReads(), 1u);
    EXPECT_EQ(check.GetPartsMeasured(), 0u);
}
} // namespace
