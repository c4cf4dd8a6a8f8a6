// A level's named pictures on the game's own graphics factory: one picture per file however
// many objects name it and however they spell it, charged once to the level's account, and each
// body's turned copy of it charged too while it holds one; a level whose pictures do not fit the
// budget as it is read is refused.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/ctexturemanager.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"

#include <box2d/b2_world.h>

#include <cctype>
#include <vector>

namespace level_pictures_test
{
/// The bytes of a BMP file of 256 grey levels; the graphics factory tells the format by its
/// signature, whatever the name.
std::string GreyBmpBytes(int width, int height)
{
    tulk::SdlSurfacePtr image(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0));
    std::vector<char> buffer(size_t(width + 4) * height + 4096);
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    SDL_SaveBMP_RW(image.get(), memory, 0);
    const int size = int(SDL_RWtell(memory));
    SDL_RWclose(memory);
    return std::string(buffer.data(), size_t(size));
}

/// The signature and header of an 8-bit RGBA PNG file of that size, without its pixels: enough
/// to tell its size, never decoded.
std::string PngHeader(uint32_t width, uint32_t height)
{
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char(value >> shift);
    return header + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

/// The name with the case of its letters flipped by the bits of `variant`.
std::string CaseVariant(const std::string& name, size_t variant)
{
    std::string spelt = name;
    for (size_t i = 0; i < spelt.size(); ++i)
        if ((variant >> (i % 16)) & 1)
            spelt[i] = char(std::toupper(static_cast<unsigned char>(spelt[i])));
    return spelt;
}

std::string PictureBody(const std::string& file, int i, const char* rotation = "0")
{
    return "<Body><Position x=\"" + std::to_string(60 + (i % 40) * 20) + "\" y=\"" +
           std::to_string(60 + (i / 40) * 30) + "\"/><Rotation>" + rotation +
           "</Rotation><Shapes><Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-0.5\" "
           "y=\"-0.5\"/>"
           "<Vertex x=\"0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" "
           "y=\"0.5\"/></Vertices>"
           "</Shape></Shapes><Gfx type=\"file\"><GfxFilename>" +
           file + "</GfxFilename></Gfx></Body>";
}

std::string PictureStar(const std::string& file)
{
    return "<Collectable gfx_file=\"" + file +
           "\"><Position x=\"100\" y=\"100\"/><Radius>10</Radius></Collectable>";
}

class LevelPicturesTest : public ::testing::Test
{
protected:
    LevelPicturesTest() { tulk::Gfx::SetFactory(&myFactory); }
    ~LevelPicturesTest() override
    {
        task.ClearLevel();
        tulk::Gfx::SetFactory(nullptr);
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
    }
    /// The graphics pack: a small picture, and `huge` when asked for.
    void WritePack(bool huge = false)
    {
        std::vector<tulk::CPackFile> files{{"data/gfx/ui/credit.png", GreyBmpBytes(40, 30)},
                                           {"data/gfx/big.png", GreyBmpBytes(600, 600)}};
        if (huge)
            files.push_back({"data/gfx/huge.png", PngHeader(2900, 2900)});
        myFolder.Write("gfx.rmd", tulk::MakePackBytes(files));
    }
    bool Read(const std::string& text)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
        return level.LoadLevelFromXml(root.get(), "pictures.xml");
    }

    tulk::CTemporaryFolder myFolder{true};
    tulk::CGfxFactorySDL myFactory;
    CPhysicsTask task;
    CSkriboLevel level{task};
};

TEST_F(LevelPicturesTest, ObjectsNamingOnePictureEachTheirWayShareItWithinTheBudget)
{
    // Each spelling used to decode the picture anew, and none was charged to the budget.
    WritePack();
    std::string bodies;
    std::string stars;
    for (int i = 0; i < 498; ++i)
        bodies += PictureBody(CaseVariant("data/gfx/ui/credit.png", size_t(i)), i);
    for (int i = 0; i < 500; ++i)
        stars += PictureStar(CaseVariant("data/gfx/ui/credit.png", size_t(i) * 7));
    test::CLogCapture log;
    EXPECT_TRUE(Read("<Level version=\"1.7.0\"><World><Bodies>" + bodies + "</Bodies></World><Collectables>" +
                     stars + "</Collectables></Level>"));
    EXPECT_FALSE(log.Has("[ERROR]"));
    EXPECT_EQ(tulk::GetTextureManager().GetUsers("data/gfx/ui/credit.png"), 498 + 500);
}

TEST_F(LevelPicturesTest, BodiesTurningCopiesOfOnePictureAreChargedEachAndRefusedPastTheBudget)
{
    // Each body that turns holds a turned copy of its own, up to 720,000 pixels of a 600 x 600
    // picture (a level of 270 such bodies took 330 MB in the game). Read turned, eleven do not
    // fit beside the picture: the level is refused.
    WritePack();
    const auto bodies = [](int count, const char* rotation)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += PictureBody(CaseVariant("data/gfx/big.png", size_t(i)), i, rotation);
        return "<Level version=\"1.7.0\"><World><Bodies>" + text + "</Bodies></World></Level>";
    };
    test::CLogCapture log;
    EXPECT_TRUE(Read(bodies(10, "0.7")));
    EXPECT_EQ(tulk::GetTextureManager().GetUsers("data/gfx/big.png"), 10);
    EXPECT_FALSE(Read(bodies(11, "0.7")));
    EXPECT_TRUE(log.Has("[ERROR] level 'pictures.xml' holds drawings and background elements that ask for "
                        "pictures of more than 8000000 pixels"));
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(bodies(11, "0.7"))), level.GetRefusal());
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(bodies(10, "0.7"))), "");

    // Read unturned, twenty bodies load: each holds a copy only once it turns, and past the
    // budget a body turns without one (it shows nothing) rather than taking more. (270 of them
    // would cover far more screen than a level may show.)
    ASSERT_TRUE(Read(bodies(20, "0")));
    const tulk::CPictureAccount& account = *task.GetPictureAccount();
    EXPECT_EQ(account.GetTaken(tulk::CPictureAccount::Held), 600 * 600);
    int withoutPicture = 0;
    for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
    {
        if (CSkriboGraphicsBridge* bridge = GetBridge(body))
        {
            bridge->GetMainSprite()->SetRotation(0.7f);
            withoutPicture += bridge->GetMainSprite()->GetImage()->IsNull() ? 1 : 0;
        }
    }
    EXPECT_GE(withoutPicture, 10);
    EXPECT_LE(account.GetPeak(tulk::CPictureAccount::Held), CDrawingBudget::MaxPicturePixels);
}

TEST_F(LevelPicturesTest, ALevelWhosePicturesPassTheBudgetIsRefusedWithItsLine)
{
    // 2900 x 2900 pixels: more than the budget's 8,000,000 on its own. Refused by its header,
    // it is never decoded (its pixels are missing: decoding it would log an error).
    WritePack(true);
    const std::string text = "<Level version=\"1.7.0\"><World><Bodies>" +
                             PictureBody("data/gfx/ui/credit.png", 0) + PictureBody("Data/GFX/huge.png", 1) +
                             "</Bodies></World></Level>";
    test::CLogCapture log;
    EXPECT_FALSE(Read(text));
    EXPECT_TRUE(log.Has("[ERROR] level 'pictures.xml' holds drawings and background elements that ask for "
                        "pictures of more than 8000000 pixels"));
    EXPECT_FALSE(log.Has("Couldn't load image file"));
    EXPECT_EQ(tulk::GetTextureManager().GetUsers("data/gfx/huge.png"), -1) << "never kept";
    EXPECT_EQ(CSkriboLevel::FindRefusal(*tulk::ReadXmlString(text)), level.GetRefusal());
}
} // namespace level_pictures_test
