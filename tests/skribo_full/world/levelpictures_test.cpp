// The pictures a level names for its bodies, stars and pins are charged to the level's picture
// account by their size while they are held, once per file however the level spells its name;
// and each body that turns for the turned copy of its picture it holds while it holds it.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpin.h"
#include "skribo_full/world/cwallpin.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/logcapture.h"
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
    const auto account = CDrawingBudget::NewLevelAccount("pictures.xml");
    const tulk::CPictureScope scope(account);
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

    EXPECT_EQ(account->GetTaken(tulk::CPictureAccount::Held), 30 * 20 + 10 * 10 + 6 * 5 + 4 * 4)
        << "no body is turned yet, and every spelling shares one picture";
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), 4) << "one decoded picture for every spelling";
    EXPECT_EQ(Users("data/gfx/star.png"), 2);

    // A body that turns holds a turned copy of its own, charged while it holds it, even when it
    // is turned outside the level's scope (as the screen is drawn).
    const int64_t before = account->GetTaken(tulk::CPictureAccount::Held);
    {
        const tulk::CPictureScope outside(nullptr);
        bodies[0]->GetMainSprite()->SetRotation(0.7f);
        bodies[1]->GetMainSprite()->SetRotation(0.7f);
    }
    const tulk::CGfxSurface* turned = bodies[0]->GetMainSprite()->GetImage();
    const int64_t copy = int64_t(turned->GetImageWidth()) * turned->GetImageHeight();
    EXPECT_GT(copy, 30 * 20);
    EXPECT_EQ(account->GetTaken(tulk::CPictureAccount::Held), before + 2 * copy);
    bodies.clear();
    EXPECT_EQ(account->GetTaken(tulk::CPictureAccount::Held), before) << "the copies went with their bodies";
}

TEST_F(LevelPicturesTest, ABodyThatStandsStillUnturnedHoldsNoTurnedCopyAndIsNotChargedForOne)
{
    const struct
    {
        float turn;
        bool holdsCopy;
    } cases[] = {
        {0.0f, false},
        {0.5f, true},
        {-2.0f, true},
    };
    for (const auto& c : cases)
    {
        const auto account = CDrawingBudget::NewLevelAccount("still.xml");
        const tulk::CPictureScope scope(account);
        CSkriboGraphicsBridge body;
        ReadInto(body, BodyPicture("data/gfx/ui/credit.png"));
        body.GetMainSprite()->SetRotation(c.turn);
        const tulk::CGfxSurface* image = body.GetMainSprite()->GetImage();
        const int64_t copy = c.holdsCopy ? int64_t(image->GetImageWidth()) * image->GetImageHeight() : 0;
        EXPECT_EQ(account->GetTaken(tulk::CPictureAccount::Held), 30 * 20 + copy) << c.turn;
        EXPECT_EQ(image == body.GetMainSprite()->GetSourceImage(), !c.holdsCopy) << c.turn;
    }
}

TEST_F(LevelPicturesTest, PicturesPastTheBudgetAreRefusedAndSpendIt)
{
    // Room for a 10 x 10 picture and little more, as when the level's drawings took the rest.
    const auto account = std::make_shared<tulk::CPictureAccount>(
        "level 'full.xml'", tulk::CPictureAccount::CLimits{150, CDrawingBudget::MaxShownPixels,
                                                           CDrawingBudget::MaxPaintedPixels});
    const tulk::CPictureScope scope(account);
    CSkriboGraphicsBridge small;
    ReadInto(small, BodyPicture("data/gfx/star.png"));
    EXPECT_FALSE(small.GetMainSprite()->GetImage()->IsNull());
    EXPECT_FALSE(account->HasRefused(tulk::CPictureAccount::Held));

    test::CLogCapture log;
    CSkriboGraphicsBridge large;
    ReadInto(large, BodyPicture("data/gfx/ui/credit.png"));
    ASSERT_NE(large.GetMainSprite(), nullptr) << "the body keeps a sprite, which draws nothing";
    EXPECT_TRUE(large.GetMainSprite()->GetImage()->IsNull());
    EXPECT_TRUE(account->HasRefused(tulk::CPictureAccount::Held));
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), -1) << "never decoded";
    EXPECT_TRUE(log.Has("[WARNING] level 'full.xml': the picture 'data/gfx/ui/credit.png' is refused"));

    // A picture the level already holds costs nothing more, and a turn of it that does not fit
    // leaves the body showing nothing rather than taking more.
    CCollectable star;
    ReadInto(star, Named("Collectable", "data/gfx/star.png"));
    EXPECT_FALSE(star.GetSprite()->GetImage()->IsNull());
    EXPECT_EQ(Users("data/gfx/star.png"), 2);
    small.GetMainSprite()->SetRotation(0.7f);
    EXPECT_TRUE(small.GetMainSprite()->GetImage()->IsNull());
    EXPECT_LE(account->GetPeak(tulk::CPictureAccount::Held), 150);
}

TEST_F(LevelPicturesTest, ALevelCheckedBeforehandChargesEachFileOnceToItsOwnWorldAndKeepsNoPicture)
{
    // A level checked beforehand (the editor's save) is read into a world of its own, which
    // takes its pictures with it.
    std::string bodies;
    for (int i = 0; i < 5; ++i)
        bodies += "<Body><Position x=\"100\" y=\"100\"/><Shapes><Shape shape_type=\"1\"><Radius>0.5</Radius>"
                  "</Shape></Shapes>" +
                  BodyPicture(i % 2 ? "data/gfx/ui/credit.png" : "DATA/GFX/UI/CREDIT.PNG") + "</Body>";
    const tulk::CXmlNodePtr level = tulk::ReadXmlString("<Level version=\"1.7.0\"><World><Bodies>" + bodies +
                                                        "</Bodies></World></Level>");
    {
        CPhysicsTask task;
        CSkriboLevel reader(task);
        ASSERT_TRUE(reader.LoadLevelFromXml(level.get(), "checked.xml"));
        EXPECT_EQ(task.GetPictureAccount()->GetTaken(tulk::CPictureAccount::Held), 30 * 20)
            << "one picture for every spelling, and no body turned yet";
    }
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), -1) << "gone with its world";
    EXPECT_EQ(CSkriboLevel::FindRefusal(*level), "");
    EXPECT_EQ(Users("data/gfx/ui/credit.png"), -1);
}

TEST_F(LevelPicturesTest, OutsideALevelNothingIsCharged)
{
    CSkriboGraphicsBridge body;
    ReadInto(body, BodyPicture("data/gfx/ui/credit.png"));
    EXPECT_FALSE(body.GetMainSprite()->GetImage()->IsNull());
    EXPECT_EQ(tulk::CPictureAccount::GetCurrent(), nullptr) << "an account is current only inside its scope";
    EXPECT_EQ(body.GetMainSprite()->GetImage()->GetPictureAccount(), nullptr);
}
} // namespace level_pictures_test
