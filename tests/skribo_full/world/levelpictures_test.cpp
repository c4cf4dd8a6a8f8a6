// The pictures a level names for its bodies, stars and pins are charged to the level's drawing
// budget by their size, once per file however the level spells its name; and each body, which
// turns, for the turned copy of its picture it holds.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpin.h"
#include "skribo_full/world/cwallpin.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <box2d/b2_world.h>

#include <memory>
#include <string>
#include <vector>

namespace level_pictures_test
{
/// The bytes of a BMP file of one colour; the graphics factory tells the format by its
/// signature, whatever the name.
std::string BmpBytes(int width, int height)
{
    tulk::SdlSurfacePtr image = tulk::test::MakeSurface(width, height, tulk::test::Layout::Rgb888);
    tulk::test::FillSurface(image.get(), tulk::CColor(200, 100, 50));
    std::vector<char> buffer(size_t(width) * height * 4 + 1024);
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    SDL_SaveBMP_RW(image.get(), memory, 0);
    const int size = int(SDL_RWtell(memory));
    SDL_RWclose(memory);
    return std::string(buffer.data(), size_t(size));
}

template <class T> void ReadInto(T& object, const std::string& text)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
    tulk::XmlReadNode(root.get(), object);
}

std::string BodyPicture(const std::string& file)
{
    return "<Gfx type=\"file\"><GfxFilename>" + file + "</GfxFilename></Gfx>";
}

std::string Named(const char* element, const std::string& file)
{
    return std::string("<") + element + " gfx_file=\"" + file + "\"><Position x=\"100\" y=\"100\"/></" +
           element + ">";
}

/// The game's own graphics factory over a graphics pack of a few pictures.
class LevelPicturesTest : public tulk::test::CSpriteTest
{
protected:
    void SetUp() override
    {
        myFolder.Write("gfx.rmd", tulk::MakePackBytes({
                                      {"data/gfx/ui/credit.png", BmpBytes(30, 20)},
                                      {"data/gfx/star.png", BmpBytes(10, 10)},
                                      {"data/gfx/star.xml", "<Sprite><ImageFilename>data/gfx/star.png"
                                                            "</ImageFilename></Sprite>"},
                                      {"data/gfx/pin.png", BmpBytes(6, 5)},
                                      {"data/gfx/wall.png", BmpBytes(4, 4)},
                                  }));
        CSpriteTest::SetUp();
        tulk::Gfx::SetFactory(&mySdlFactory);
    }

    static int Users(const std::string& file) { return tulk::GetTextureManager().GetUsers(file); }

    tulk::CTemporaryFolder myFolder{true};
    tulk::CGfxFactorySDL mySdlFactory;
    b2World myWorld{b2Vec2(0.0f, -10.0f)};
};

TEST_F(LevelPicturesTest, EachFileALevelNamesIsChargedOnceByItsSize)
{
    CDrawingBudget budget;
    std::vector<std::unique_ptr<CSkriboGraphicsBridge>> bodies;
    for (const char* name : {"data/gfx/ui/credit.png", "Data/gfx/ui/CREDIT.png", "dAta//gfx/ui/credit.png"})
    {
        bodies.push_back(std::make_unique<CSkriboGraphicsBridge>());
        ReadInto(*bodies.back(), BodyPicture(name));
        ASSERT_NE(bodies.back()->GetMainSprite(), nullptr) << name;
        EXPECT_EQ(bodies.back()->GetMainSprite()->GetImage()->GetWidth(), 30) << name;
    }
    std::vector<std::unique_ptr<CCollectable>> stars;
    for (const char* name : {"data/gfx/star.xml", "DATA/gfx/star.xml"})
    {
        stars.push_back(std::make_unique<CCollectable>());
        ReadInto(*stars.back(), Named("Collectable", name));
    }
    CUserPin pin(&myWorld);
    ReadInto(pin, Named("UserPin", "data/gfx/pin.png"));
    CWallPin wallPin;
    ReadInto(wallPin, Named("WallPin", "data/gfx/wall.png"));
    CWallPin creditPin;
    ReadInto(creditPin, Named("WallPin", "data\\gfx\\ui\\credit.png"));

    // A 30 x 20 picture turned by 45 degrees takes a square of 35 x 35 pixels: 1250 at most.
    const int64_t turned = 1250;
    EXPECT_EQ(CDrawingBudget::TurnedPixels(30, 20), turned);
    // Sides a file's header may give, of billions of pixels, stay in range past any budget.
    EXPECT_GT(CDrawingBudget::TurnedPixels(0x7fffffff, 0x7fffffff), CDrawingBudget::MaxPicturePixels);
    EXPECT_EQ(budget.GetPicturePixels(), 30 * 20 + 3 * turned + 10 * 10 + 6 * 5 + 4 * 4)
        << "the stars and pins do not turn";
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), 4) << "one decoded picture for every spelling";
    EXPECT_EQ(Users("data/gfx/star.png"), 2);

    // A picture held before the level named it is charged all the same, once.
    CDrawingBudget nextLevel;
    CSkriboGraphicsBridge again;
    ReadInto(again, BodyPicture("data/gfx/ui/credit.png"));
    ReadInto(again, BodyPicture("data/gfx/UI/credit.png"));
    EXPECT_EQ(nextLevel.GetPicturePixels(), 30 * 20 + 2 * turned);
}

TEST_F(LevelPicturesTest, ABodyThatStandsStillUnturnedHoldsNoTurnedCopyAndIsNotChargedForOne)
{
    const struct
    {
        bool moves;
        float angle;
        int64_t charged;
    } cases[] = {
        {false, 0.0f, 0},
        {false, 0.5f, CDrawingBudget::TurnedPixels(30, 20)},
        {true, 0.0f, CDrawingBudget::TurnedPixels(30, 20)},
    };
    for (const auto& c : cases)
    {
        CDrawingBudget budget;
        CSkriboGraphicsBridge body;
        body.SetBodyStance(c.moves, c.angle);
        ReadInto(body, BodyPicture("data/gfx/ui/credit.png"));
        EXPECT_EQ(budget.GetPicturePixels(), 30 * 20 + c.charged) << c.moves << " " << c.angle;
    }
}

TEST_F(LevelPicturesTest, PicturesPastTheBudgetAreRefusedAndSpendIt)
{
    // Spent all but a few pixels already, as by the level's drawings: enough for a 10 x 10
    // picture and its turned copy of 200 pixels.
    CDrawingBudget budget(CDrawingBudget::Painting, CDrawingBudget::MaxPicturePixels - 400);
    CSkriboGraphicsBridge small;
    ReadInto(small, BodyPicture("data/gfx/star.png"));
    EXPECT_FALSE(small.GetMainSprite()->GetImage()->IsNull());
    EXPECT_FALSE(budget.IsSpent());

    CSkriboGraphicsBridge large;
    ReadInto(large, BodyPicture("data/gfx/ui/credit.png"));
    ASSERT_NE(large.GetMainSprite(), nullptr) << "the body keeps a sprite, which draws nothing";
    EXPECT_TRUE(large.GetMainSprite()->GetImage()->IsNull());
    EXPECT_TRUE(budget.IsSpent());
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), -1);

    // Once spent, not even a held picture is handed out.
    CCollectable star;
    ReadInto(star, Named("Collectable", "data/gfx/star.png"));
    EXPECT_TRUE(star.GetSprite()->GetImage()->IsNull());
    EXPECT_EQ(Users("data/gfx/star.png"), 1);
}

TEST_F(LevelPicturesTest, ADryBudgetCountsEachFileOnceAndKeepsNoPicture)
{
    CDrawingBudget dry(CDrawingBudget::Dry);
    std::vector<std::unique_ptr<CSkriboGraphicsBridge>> bodies;
    for (int i = 0; i < 5; ++i)
    {
        bodies.push_back(std::make_unique<CSkriboGraphicsBridge>());
        ReadInto(*bodies.back(), BodyPicture(i % 2 ? "data/gfx/ui/credit.png" : "DATA/GFX/UI/CREDIT.PNG"));
        EXPECT_TRUE(bodies.back()->GetMainSprite()->GetImage()->IsNull());
    }
    EXPECT_EQ(dry.GetPicturePixels(), 30 * 20 + 5 * CDrawingBudget::TurnedPixels(30, 20));
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), -1);
}

TEST_F(LevelPicturesTest, OutsideALevelNothingIsCharged)
{
    CSkriboGraphicsBridge body;
    ReadInto(body, BodyPicture("data/gfx/ui/credit.png"));
    EXPECT_FALSE(body.GetMainSprite()->GetImage()->IsNull());
    EXPECT_EQ(tulk::Gfx::GetPictureAdmission(), nullptr) << "the budget's admission lasts one load";
}
} // namespace level_pictures_test
