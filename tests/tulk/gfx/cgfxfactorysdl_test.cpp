/*
 * Tests the SDL graphics factory against a pack file written into a temporary folder before each
 * test. The pack holds two small PNGs, a BMP stored under a .png name, bytes that are no image,
 * and a bare PNG header that claims 3000 x 2000 pixels. A ".jpg" name and every spelling the packs
 * accept resolve to one normalised ".png" name. That file is decoded once and shared through the
 * texture manager, whose user count is -1 for a name that is not registered. A picture account in
 * scope is charged the pixels of each decoded picture or buffer once while it is held, and can
 * refuse a PNG from its header alone. Work ceilings, buffer filling and layout, and the wrapping
 * of surfaces are also checked.
 */
#include "tulk/gfx/cgfxfactorysdl.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/ctypedvalue.h"

#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/workceiling.h"
#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
// 2 x 2 RGBA: red, green at half opacity / blue, clear white.
const char RgbaPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x15\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x08\x1b\x18\x80\x34\x08\x30\x00\x00\x43\xd3\x08\x79\xc9\x15\x1c\x0f"
    "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// 2 x 1 RGB: magenta, (10, 20, 30).
const char RgbPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x01\x08\x02\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xf0\x9f\x4b\x44\x0e\x00\x0a\x61\x02\x3b\xa5\xaa\xb2\xee\x00\x00\x00\x00\x49\x45"
    "\x4e\x44\xae\x42\x60\x82";

// Assumes that the image was made by the SDL factory. Comparing the SDL surfaces of two loads
// tells whether they share one decoded picture.
SDL_Surface* SdlSurfaceOf(const CGfxSurface& image)
{
    return static_cast<const CGfxSurfaceSDL&>(image).GetSDLSurface();
}

// sizeof counts the literal's terminating NUL, which is dropped here. Building the string from an
// explicit length keeps the zero bytes inside the data, which a plain C-string constructor would
// cut off.
std::string Bytes(const char* data, size_t sizeWithNul)
{
    return std::string(data, sizeWithNul - 1);
}

/// The signature and header of a PNG file of that size, without its pixels.
std::string PngHeader(uint32_t width, uint32_t height)
{
    // Keeps the first 33 bytes of the RGBA file and writes the width at offsets 16 to 19 and the
    // height at 20 to 23, most significant byte first. For 3000 the width bytes are 00 00 0B B8.
    // The result has no pixel data behind the header.
    std::string header = Bytes(RgbaPng, sizeof(RgbaPng)).substr(0, 33);
    for (int i = 0; i < 4; ++i)
    {
        header[16 + i] = char(width >> (24 - 8 * i));
        header[20 + i] = char(height >> (24 - 8 * i));
    }
    return header;
}

/// A 3 x 2 BMP file's bytes, all one colour.
std::string BmpBytes()
{
    // Saves a 3 x 2 surface filled with (1, 2, 3) as a BMP into a 4096-byte memory buffer.
    // SDL_RWtell after the save gives the number of bytes written, and the string is cut to that
    // length. A 3 x 2 BMP is far smaller than the buffer.
    SdlSurfacePtr image = test::MakeSurface(3, 2, test::Layout::Rgb888);
    test::FillSurface(image.get(), CColor(1, 2, 3));
    std::vector<char> buffer(4096);
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    SDL_SaveBMP_RW(image.get(), memory, 0);
    const int size = int(SDL_RWtell(memory));
    SDL_RWclose(memory);
    return std::string(buffer.data(), size_t(size));
}

// Same pattern as the warning capture, but it keeps only error-level lines.
class CErrorCapture : public ILogListener
{
public:
    CErrorCapture() { GetLogger().AddListener(this); }
    ~CErrorCapture() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == LogError)
            lines.push_back(line);
    }

    std::vector<std::string> lines;
};

class GfxFactorySDLTest : public ::testing::Test
{
protected:
    // Every test gets a fresh pack named "gfx.rmd". The loose copy of the RGBA file is written
    // beside the pack, outside it, so tests can show that only what a pack holds is loaded.
    void SetUp() override
    {
        myFolder.Write("gfx.rmd", MakePackBytes({
                                      {"data/gfx/a.png", Bytes(RgbaPng, sizeof(RgbaPng))},
                                      {"data/gfx/rgb.png", Bytes(RgbPng, sizeof(RgbPng))},
                                      {"data/gfx/bitmap.png", BmpBytes()},
                                      {"data/gfx/broken.png", "not an image"},
                                      {"data/gfx/header.png", PngHeader(3000, 2000)},
                                  }));
        myFolder.Write("data/gfx/loose.png", Bytes(RgbaPng, sizeof(RgbaPng)));
    }

    std::unique_ptr<CGfxSurface> Load(const std::string& name)
    {
        // The caller owns the loaded image. The colour key applies to pictures that are read
        // without alpha.
        return std::unique_ptr<CGfxSurface>(myFactory.LoadImage(name, Gfx::ColorKey));
    }

    CTemporaryFolder myFolder{true};
    CGfxFactorySDL myFactory;
};

// The first load reads the pack's ".png" for a ".jpg" name. It is named by its full path in the
// folder and registered under the normalised name. A second load shares the same SDL surface,
// keeps the name it was asked for, and raises the user count to 2. Releasing both images drops the
// registration to -1.
TEST_F(GfxFactorySDLTest, JpgNamesReadThePngOfThePackAndShareIt)
{
    auto first = Load("data/gfx/a.jpg");
    ASSERT_FALSE(first->IsNull());
    EXPECT_EQ(first->GetName(), myFolder.Path("data/gfx/a.png"));
    EXPECT_EQ(first->GetWidth(), 2);
    EXPECT_EQ(first->GetPixel(0, 0), CColor(255, 0, 0, 255));
    EXPECT_EQ(first->GetPixel(1, 0), CColor(0, 255, 0, 128));
    EXPECT_EQ(first->GetPixel(1, 1).a, 0);
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 1) << "registered under the file read";

    auto second = Load("data/gfx/a.jpg");
    EXPECT_EQ(second->GetName(), "data/gfx/a.jpg");
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 2);
    EXPECT_EQ(SdlSurfaceOf(*second), SdlSurfaceOf(*first));
    first.reset();
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 1);
    second.reset();
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), -1);
}

TEST_F(GfxFactorySDLTest, EverySpellingOfAFileSharesItsOnePicture)
{
    // The packs ignore case and accept either slash, "." parts and doubled slashes: each of
    // these names used to be decoded anew, a copy of the picture each.
    const std::string names[] = {"data/gfx/a.png",
                                 "Data/GFX/A.png",
                                 "dAta/gfx/a.jpg",
                                 "data//gfx/a.png",
                                 "./data/gfx/./a.png",
                                 "data\\gfx\\a.png",
                                 myFolder.Path("data/gfx/a.png")};
    // Each spelling must return the first load's SDL surface, so the user count ends at the number
    // of names, 7.
    std::vector<std::unique_ptr<CGfxSurface>> loaded;
    for (const std::string& name : names)
    {
        loaded.push_back(Load(name));
        ASSERT_FALSE(loaded.back()->IsNull()) << name;
        EXPECT_EQ(SdlSurfaceOf(*loaded.back()), SdlSurfaceOf(*loaded.front())) << name;
    }
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), int(std::size(names)));
    // ImageFile lowers the case, turns backslashes into slashes, collapses doubled slashes and
    // swaps ".jpg" for ".png". A name that cannot be a file gives an empty string.
    EXPECT_EQ(CGfxFactorySDL::ImageFile("Data\\GFX//a.jpg"), "data/gfx/a.png");
    EXPECT_EQ(CGfxFactorySDL::ImageFile("/ab"), "");
}

TEST_F(GfxFactorySDLTest, TheCurrentAccountChargesADecodedPictureOnceWhileHeldAndRefusesByItsHeader)
{
    // The current picture account is charged for every picture a load decodes, by its size,
    // once while any user holds it.
    CErrorCapture log;
    {
        // This account is too small for the 2 x 2 picture. The picture is refused before it is
        // decoded, so nothing is registered and no error is logged.
        const auto full = std::make_shared<CPictureAccount>("test", CPictureAccount::CLimits{3, 1, 1});
        const CPictureScope refusing(full);
        EXPECT_EQ(myFactory.LoadImage("data/gfx/A.png", Gfx::ColorKey), GetNullImage());
        EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), -1)
            << "refused by its header: never decoded";
        EXPECT_TRUE(log.lines.empty()) << "a refusal is the account's to tell";
    }
    const auto account =
        std::make_shared<CPictureAccount>("test", CPictureAccount::CLimits{1000, 1000000, 1000000});
    const CPictureScope scope(account);
    {
        auto held = Load("data/gfx/a.png");
        ASSERT_FALSE(held->IsNull());
        auto rgb = Load("data/gfx/RGB.png");
        ASSERT_FALSE(rgb->IsNull());
        // The held charge counts pixels: 2 x 2 for the RGBA picture plus 2 x 1 for the RGB one
        // makes 6.
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 2 * 2 + 2 * 1);
        // Another spelling shares the held picture: charged once.
        auto again = Load("DATA/gfx/a.png");
        EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 2);
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 2 * 2 + 2 * 1);
        // A held picture is shared without decoding or charging it again, even by an account
        // that has no room left.
        {
            // Sharing a picture that is already held neither decodes nor charges it. Even this
            // account with no room lets the load through, and it records no refusal.
            const auto full = std::make_shared<CPictureAccount>("test", CPictureAccount::CLimits{0, 1, 1});
            const CPictureScope refusing(full);
            auto shared = Load("data/gfx/a.png");
            EXPECT_FALSE(shared->IsNull());
            EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 3);
            EXPECT_FALSE(full->HasRefused(CPictureAccount::Held));
        }
        // One of three users lets go, and the charge stays because two users still hold the
        // picture.
        held.reset();
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 2 * 2 + 2 * 1) << "still held by one user";
    }
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0) << "given back when the last user lets go";
    // The peak keeps the highest charge, 6, after the charge has returned to 0.
    EXPECT_EQ(account->GetPeak(CPictureAccount::Held), 6);

    // A PNG file's header tells its size: past the account it is never decoded.
    EXPECT_EQ(myFactory.LoadImage("data/gfx/header.png", Gfx::ColorKey), GetNullImage());
    // The header alone decides the refusal, so the file is never registered, and the refusal is
    // recorded on the account.
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/header.png"), -1);
    EXPECT_TRUE(account->HasRefused(CPictureAccount::Held));
    // Names that cannot be files are not charged.
    EXPECT_EQ(myFactory.LoadImage("", Gfx::ColorKey), GetNullImage());
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0);
    EXPECT_EQ(log.lines.size(), 1u) << "only the name that is no file is an error; the refusal is a warning";
    // The empty name was not charged or refused, so the header refusal is the only one.
    EXPECT_EQ(account->GetRefusals(CPictureAccount::Held), 1);
}

TEST_F(GfxFactorySDLTest, APictureTheWorkCannotTakeIsNeitherMadeNorDecoded)
{
    // 3000 x 2000 pixels take 24 MB: past a ceiling of 8 MB, asked about before they are made.
    CErrorCapture log;
    ::test::CWorkCeiling work(8 << 20);
    // Each of the three buffer kinds asks the ceiling before it is made and comes back as the null
    // image. The ledger names memory as the cause.
    for (CGfxSurface* buffer : {myFactory.NewBuffer(3000, 2000, 0), myFactory.NewClearBuffer(3000, 2000),
                                myFactory.NewColorKeyedBuffer(3000, 2000, Gfx::ColorKey)})
        EXPECT_EQ(buffer, GetNullImage());
    EXPECT_EQ(work.GetLedger().GetCause(), CWorkLedger::Cause::Memory);
    // Begin starts a fresh piece of work, so each check below stops or passes on its own.
    work.Begin();
    EXPECT_EQ(myFactory.LoadImage("data/gfx/header.png", Gfx::ColorKey), GetNullImage());
    EXPECT_EQ(work.GetLedger().GetCause(), CWorkLedger::Cause::Memory);
    EXPECT_TRUE(log.lines.empty()) << "refused by its header: never decoded";
    work.Begin();
    // 300 x 200 at 4 bytes a pixel is 240000 bytes, well under 8 << 20 (8388608).
    std::unique_ptr<CGfxSurface> small(myFactory.NewBuffer(300, 200, 0));
    EXPECT_FALSE(small->IsNull()) << "within the ceiling";
    EXPECT_FALSE(work.GetLedger().IsStopped());
}

TEST_F(GfxFactorySDLTest, CopiesAndBuffersAreChargedToTheAccountOfWhatTheyAreMadeFrom)
{
    // Installs the factory for the Gfx functions during this test only. The destructor puts
    // nullptr back even when an ASSERT ends the test early.
    struct CFactoryGuard
    {
        explicit CFactoryGuard(CGfxFactory* factory) { Gfx::SetFactory(factory); }
        ~CFactoryGuard() { Gfx::SetFactory(nullptr); }
    } factory(&myFactory);
    const auto level = std::make_shared<CPictureAccount>("level", CPictureAccount::CLimits{100, 1000, 1000});
    std::unique_ptr<CGfxSurface> picture;
    std::unique_ptr<CGfxSurface> buffer;
    {
        const CPictureScope scope(level);
        picture.reset(Gfx::LoadImage("data/gfx/a.png"));
        buffer.reset(Gfx::NewBuffer(5, 4, 0));
    }
    ASSERT_FALSE(buffer->IsNull());
    // The 2 x 2 picture (4) and the 5 x 4 buffer (20) were both made inside the level's scope.
    EXPECT_EQ(level->GetTaken(CPictureAccount::Held), 4 + 20);
    // Made outside the level's scope (as the screen is drawn), a copy is still the level's.
    std::unique_ptr<CGfxSurface> larger(picture->ResizedCopy(6, 6));
    std::unique_ptr<CGfxSurface> turned(buffer->RotatedCopy(45.0f));
    ASSERT_FALSE(larger->IsNull());
    ASSERT_FALSE(turned->IsNull());
    EXPECT_EQ(level->GetTaken(CPictureAccount::Held),
              4 + 20 + 36 + int64_t(turned->GetImageWidth()) * turned->GetImageHeight());
    // Past the account a copy is not made.
    EXPECT_EQ(picture->ResizedCopy(20, 20), GetNullImage());
    turned.reset();
    larger.reset();
    buffer.reset();
    // Releasing the copies and the buffer returns their pixels, leaving only the picture's 4.
    EXPECT_EQ(level->GetTaken(CPictureAccount::Held), 4);
    // Without an account, nothing is counted.
    std::unique_ptr<CGfxSurface> free(Gfx::NewBuffer(50, 50, 0));
    EXPECT_FALSE(free->IsNull());
    // A buffer made with no account in scope is charged zero pixels.
    EXPECT_EQ(free->GetChargedPixels(), 0);
}

// The decoder is chosen by the file's signature, not its extension, so BMP bytes under a .png name
// load. The RGB picture carries SDL's colour-key flag after it is loaded.
TEST_F(GfxFactorySDLTest, FormatIsToldBySignatureAndTheKeyApplies)
{
    auto bitmap = Load("data/gfx/bitmap.png");
    ASSERT_FALSE(bitmap->IsNull()) << "a BMP inside a .png name";
    EXPECT_EQ(bitmap->GetPixel(2, 1), CColor(1, 2, 3, 255));
    auto rgb = Load("data/gfx/rgb.png");
    ASSERT_FALSE(rgb->IsNull());
    EXPECT_EQ(rgb->GetPixel(1, 0), CColor(10, 20, 30, 255));
    EXPECT_TRUE(static_cast<CGfxSurfaceSDL*>(rgb.get())->GetSDLSurface()->flags & SDL_SRCCOLORKEY);
}

// A file outside the pack, bytes that no decoder reads, an absent file, the name "/ab" and the
// empty name all give the null image. None of them is registered, and each logs exactly one error.
TEST_F(GfxFactorySDLTest, WhatNoPackHoldsOrNoDecoderReadsIsTheNullImage)
{
    CErrorCapture log;
    const char* const names[] = {"data/gfx/loose.png", "data/gfx/broken.png", "data/gfx/missing.png", "/ab",
                                 ""};
    for (const char* name : names)
    {
        EXPECT_EQ(myFactory.LoadImage(name, Gfx::ColorKey), GetNullImage()) << name;
        EXPECT_EQ(GetTextureManager().GetUsers(name), -1) << name;
    }
    ASSERT_EQ(log.lines.size(), std::size(names));
    EXPECT_EQ(log.lines[0], "CGfxFactorySDL::LoadImage() - Couldn't load image file: data/gfx/loose.png\n");
}

TEST_F(GfxFactorySDLTest, SlashNamesAreUsedAsTheyAre)
{
    // ImagePath maps a relative name into the temporary folder with the ".png" extension. It
    // returns a name rooted with a backslash unchanged and gives an empty string for "/ab".
    EXPECT_EQ(CGfxFactorySDL::ImagePath("data/gfx/x.jpg"), myFolder.Path("data/gfx/x.png"));
    EXPECT_EQ(CGfxFactorySDL::ImagePath("\\data\\gfx\\x.png"), "\\data\\gfx\\x.png");
    EXPECT_EQ(CGfxFactorySDL::ImagePath("/ab"), "");
    auto absolute = Load(myFolder.Path("data/gfx/a.png"));
    EXPECT_FALSE(absolute->IsNull());
}

// NewBuffer fills the buffer black at the requested alpha and registers its SDL surface.
// AddReference succeeding proves the registration, and the matching Release undoes the extra
// reference.
TEST_F(GfxFactorySDLTest, BuffersAreRegisteredAndFilled)
{
    std::unique_ptr<CGfxSurface> dark(myFactory.NewBuffer(4, 3, 128));
    ASSERT_FALSE(dark->IsNull());
    EXPECT_EQ(dark->GetPixel(3, 2), CColor(0, 0, 0, 128));
    SDL_Surface* darkPixels = static_cast<CGfxSurfaceSDL*>(dark.get())->GetSDLSurface();
    EXPECT_TRUE(GetTextureManager().AddReference(darkPixels)) << "registered";
    GetTextureManager().Release(darkPixels);

    std::unique_ptr<CGfxSurface> keyed(myFactory.NewColorKeyedBuffer(2, 2, CColor(255, 0, 255)));
    EXPECT_TRUE(static_cast<CGfxSurfaceSDL*>(keyed.get())->GetSDLSurface()->flags & SDL_SRCCOLORKEY);

    std::unique_ptr<CGfxSurface> clear(myFactory.NewClearBuffer(2, 2));
    // A clear buffer holds raw pixel value 0 and is marked for raw copying.
    EXPECT_EQ(GetPixelRaw(static_cast<CGfxSurfaceSDL*>(clear.get())->GetSDLSurface(), 1, 1), 0u);
    EXPECT_TRUE(static_cast<CGfxSurfaceSDL*>(clear.get())->IsRawCopy());

    // A zero width gives the null image instead of a buffer.
    EXPECT_EQ(myFactory.NewBuffer(0, 5, 255), GetNullImage());
}

TEST_F(GfxFactorySDLTest, BuffersMadeWhereAPaintedOneWasFreedStartBlackAtTheirOpacity)
{
    // Buffers are not cleared after SDL makes them: the memory of a painted buffer just freed
    // must come out as black all the same.
    for (const int alpha : {0, 40, 255})
    {
        SCOPED_TRACE(alpha);
        std::unique_ptr<CGfxSurface> painted(myFactory.NewBuffer(64, 48, 0));
        // Filling every byte with 0xff makes any leftover memory show up as non-black pixels.
        SDL_FillRect(SdlSurfaceOf(*painted), nullptr, 0xffffffffu);
        painted.reset();
        std::unique_ptr<CGfxSurface> dark(myFactory.NewBuffer(64, 48, alpha));
        int notBlack = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                notBlack += dark->GetPixel(x, y) != CColor(0, 0, 0, uint8_t(alpha));
        EXPECT_EQ(notBlack, 0);

        // The same check for a clear buffer, where every raw pixel must be 0.
        painted.reset(myFactory.NewBuffer(64, 48, 0));
        SDL_FillRect(SdlSurfaceOf(*painted), nullptr, 0xffffffffu);
        painted.reset();
        std::unique_ptr<CGfxSurface> clear(myFactory.NewClearBuffer(64, 48));
        int notClear = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                notClear += GetPixelRaw(SdlSurfaceOf(*clear), x, y) != 0;
        EXPECT_EQ(notClear, 0);
    }
}

/// Whether the surface has the layout and blit flags of the display conversion of a
/// screen-sized surface of the display's own format (with alpha or without).
void ExpectDisplayLayout(const CGfxSurface& buffer, bool withAlpha)
{
    // Builds the reference: an 8 x 8 surface in the screen's own format, converted by SDL with or
    // without alpha. Depth, the four masks and the SRCALPHA flag must match the buffer's.
    const SDL_PixelFormat* screen = SDL_GetVideoSurface()->format;
    SdlSurfacePtr raw(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, screen->BitsPerPixel, screen->Rmask,
                                           screen->Gmask, screen->Bmask, screen->Amask));
    SdlSurfacePtr converted(withAlpha ? SDL_DisplayFormatAlpha(raw.get()) : SDL_DisplayFormat(raw.get()));
    const SDL_Surface* made = static_cast<const CGfxSurfaceSDL&>(buffer).GetSDLSurface();
    const SDL_PixelFormat* a = made->format;
    const SDL_PixelFormat* b = converted->format;
    EXPECT_EQ(a->BitsPerPixel, b->BitsPerPixel);
    EXPECT_EQ(a->Rmask, b->Rmask);
    EXPECT_EQ(a->Gmask, b->Gmask);
    EXPECT_EQ(a->Bmask, b->Bmask);
    EXPECT_EQ(a->Amask, b->Amask);
    EXPECT_EQ(made->flags & SDL_SRCALPHA, converted->flags & SDL_SRCALPHA);
}

TEST_F(GfxFactorySDLTest, BuffersTakeTheLayoutTheDisplaysConversionGives)
{
    // Made directly in the converted layout, not converted pixel by pixel: the same surface,
    // in a fraction of the time for a screen-sized buffer.
    for (const int depth : {16, 32})
    {
        SCOPED_TRACE(depth);
        // Each depth sets a new video mode. The last line of the test restores 800 x 480 at 32
        // bits, which the following tests assume.
        ASSERT_NE(SDL_SetVideoMode(800, 480, depth, SDL_SWSURFACE), nullptr);
        std::unique_ptr<CGfxSurface> dark(myFactory.NewBuffer(300, 200, 40));
        // Dark and clear buffers must match the alpha conversion, and colour-keyed buffers the
        // conversion without alpha.
        ExpectDisplayLayout(*dark, true);
        EXPECT_EQ(dark->GetPixel(299, 199), CColor(0, 0, 0, 40));
        std::unique_ptr<CGfxSurface> keyed(myFactory.NewColorKeyedBuffer(30, 20, CColor(255, 0, 255)));
        ExpectDisplayLayout(*keyed, false);
        std::unique_ptr<CGfxSurface> clear(myFactory.NewClearBuffer(30, 20));
        ExpectDisplayLayout(*clear, true);
    }
    SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE);
}

// Wrapping a registered image shares its SDL surface, copies its rect and its raw-copy setting,
// and adds a user. A clone, which is not one of the registered images, is wrapped by copying its
// pixels into a new surface. The null image and nullptr both wrap to the null image, and freeing
// the null image is accepted.
TEST_F(GfxFactorySDLTest, WrappingSharesRegisteredImagesAndCopiesOthers)
{
    auto image = Load("data/gfx/a.png");
    image->SetRect(CRect(1, 0, 1, 2));
    image->SetParameter(CGfxSurfaceSDL::ParamRawCopy, CTypedValue(true));
    std::unique_ptr<CGfxSurface> shared(myFactory.WrapSurface(image.get()));
    EXPECT_EQ(static_cast<CGfxSurfaceSDL*>(shared.get())->GetSDLSurface(),
              static_cast<CGfxSurfaceSDL*>(image.get())->GetSDLSurface());
    EXPECT_EQ(shared->GetRect(), CRect(1, 0, 1, 2));
    EXPECT_TRUE(static_cast<CGfxSurfaceSDL*>(shared.get())->IsRawCopy());
    EXPECT_EQ(GetTextureManager().GetUsers("data/gfx/a.png"), 2);

    std::unique_ptr<CGfxSurface> copy(image->Clone());
    CErrorCapture log;
    std::unique_ptr<CGfxSurface> wrappedCopy(myFactory.WrapSurface(copy.get()));
    EXPECT_NE(static_cast<CGfxSurfaceSDL*>(wrappedCopy.get())->GetSDLSurface(),
              static_cast<CGfxSurfaceSDL*>(copy.get())->GetSDLSurface());
    EXPECT_EQ(wrappedCopy->GetPixel(0, 0), image->GetPixel(0, 0));

    EXPECT_EQ(myFactory.WrapSurface(GetNullImage()), GetNullImage());
    EXPECT_EQ(myFactory.WrapSurface(nullptr), GetNullImage());
    myFactory.FreeImage(GetNullImage());
}
} // namespace
} // namespace tulk
