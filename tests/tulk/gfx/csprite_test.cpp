/*
 * Checks the base sprite: the table between kind ids and names, drawing through the screen layer
 * and directly, clipping, turning, and the scaled or faded copy it keeps beside its source image.
 * Further cases cover dirty rectangles, the background buffer and reading and writing
 * descriptions. Most cases register a picture with the fixture's factory, build a sprite from it,
 * then look at screen pixels or at the sprite's image and rectangles. SpriteDescription reads XML
 * straight into a sprite, so no design-space conversion applies, and it clears the language source
 * after every case.
 */
#include "tulk/gfx/csprite.h"

#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/util/languagesetting.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <cmath>
#include <memory>

namespace tulk::test
{
namespace
{
// Opaque colours that tell drawn pixels apart from a screen that ClearScreen left black or filled
// blue.
const CColor Red(255, 0, 0, 255);
const CColor Blue(0, 0, 255, 255);
const CColor Black(0, 0, 0, 255);

TEST(SpriteTypes, NamesAndIdsMatchExactly)
{
    // Ids 0 to 6 have names, while 7 and -1 give no name. The name lookup is case-sensitive, and
    // an unknown name maps to 0, the same id as sprite_base.
    EXPECT_EQ(SpriteTypeToName(0), "sprite_base");
    EXPECT_EQ(SpriteTypeToName(6), "sprite_collection");
    EXPECT_EQ(SpriteTypeToName(7), "");
    EXPECT_EQ(SpriteTypeToName(-1), "");
    EXPECT_EQ(SpriteNameToType("sprite_animated"), 4);
    EXPECT_EQ(SpriteNameToType("sprite_slider"), 5);
    EXPECT_EQ(SpriteNameToType("Sprite_Animated"), 0);
    EXPECT_EQ(SpriteNameToType("nonsense"), 0);
}

using Sprite = CSpriteTest;

TEST_F(Sprite, WithoutAnImageItIsNotEmptyAndDrawsNothing)
{
    CSprite sprite;
    // A sprite whose image is null still does not count as empty, yet Render reports 0 and the
    // pixel stays black.
    EXPECT_FALSE(sprite.IsEmpty());
    EXPECT_TRUE(sprite.GetImage()->IsNull());
    sprite.SetRect(CRect(0, 0, 10, 10));
    ClearScreen();
    EXPECT_EQ(sprite.Render(GetScreenLayer()->GetTarget()), 0);
    EXPECT_EQ(ScreenPixel(5, 5), Black);
}

TEST_F(Sprite, TheScreenLayerDrawsItAtItsPlace)
{
    factory.AddPicture("red.png", 10, 10, Red);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("red.png"));
    sprite->MoveTo(20, 30);
    ClearScreen();
    // Update draws the 10 × 10 sprite with its corner at (20, 30), so (29, 39) is its last pixel,
    // while (30, 40) and (19, 30) lie just outside it.
    GetScreenLayer()->Update();
    EXPECT_EQ(ScreenPixel(20, 30), Red);
    EXPECT_EQ(ScreenPixel(29, 39), Red);
    EXPECT_EQ(ScreenPixel(30, 40), Black);
    EXPECT_EQ(ScreenPixel(19, 30), Black);
}

TEST_F(Sprite, DrawStaysInsideTheAreaAndTheClipRectangle)
{
    factory.AddPicture("red.png", 10, 10, Red);
    CSprite sprite(factory.LoadImage("red.png", Gfx::ColorKey));
    ClearScreen();
    // The area 8 wide cuts off column 8 onward. With the clip rectangle (2, 2, 5, 5), only pixels
    // 2 to 6 in each direction are drawn.
    sprite.Draw(GetScreenLayer()->GetTarget(), CRect(0, 0, 8, 100));
    EXPECT_EQ(ScreenPixel(7, 9), Red);
    EXPECT_EQ(ScreenPixel(8, 0), Black);

    ClearScreen();
    sprite.SetClipRect(CRect(2, 2, 5, 5));
    sprite.Draw(GetScreenLayer()->GetTarget(), CRect(0, 0, 100, 100));
    EXPECT_EQ(ScreenPixel(1, 1), Black);
    EXPECT_EQ(ScreenPixel(2, 2), Red);
    EXPECT_EQ(ScreenPixel(6, 6), Red);
    EXPECT_EQ(ScreenPixel(7, 7), Black);
}

TEST_F(Sprite, TurnsOfLessThanOneDegreeAreIgnored)
{
    factory.AddPicture("block.png", 20, 10);
    CSprite sprite(factory.LoadImage("block.png", Gfx::ColorKey));
    // A turn from 10 to 10.5 degrees is under one degree and is dropped, while 11 is taken; after
    // SetRotation(0.0f) the angle still reads 11.
    sprite.SetAngle(10.0f);
    sprite.SetAngle(10.5f);
    EXPECT_EQ(sprite.GetAngle(), 10.0f);
    sprite.SetAngle(11.0f);
    EXPECT_EQ(sprite.GetAngle(), 11.0f);
    sprite.SetRotation(0.0f);
    EXPECT_EQ(sprite.GetAngle(), 11.0f);
}

TEST_F(Sprite, ScalingSurvivesTurningAndFading)
{
    factory.AddPicture("block.png", 20, 10);
    CSprite sprite(factory.LoadImage("block.png", Gfx::ColorKey));
    // The 40 width must be kept when a turn or a fade rebuilds the image. At 90 degrees it shows
    // up as a height of about 40, with 2 pixels allowed for rounding.
    sprite.Resize(40, 10);
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 40);
    sprite.SetAngle(90.0f);
    EXPECT_NEAR(sprite.GetImage()->GetHeight(), 40, 2);
    sprite.SetAngle(0.0f);
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 40);
    sprite.SetAlpha(128);
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 40);
}

TEST_F(Sprite, FadingToNothingDropsTheCopyAndFadingBackRebuildsIt)
{
    factory.AddPicture("block.png", 20, 10);
    CSprite sprite(factory.LoadImage("block.png", Gfx::ColorKey));
    sprite.Resize(30, 10);
    // At alpha 0 the drawn image is the source image itself. Fading back to 128 builds a new copy,
    // and that copy still has the resized width of 30.
    sprite.SetAlpha(0);
    EXPECT_EQ(sprite.GetImage(), sprite.GetSourceImage());
    sprite.SetAlpha(128);
    EXPECT_NE(sprite.GetImage(), sprite.GetSourceImage());
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 30);
}

// Compares a sprite faded through a copy with one faded while drawing: both must put the same
// pixels on the same background for every alpha.
TEST_F(Sprite, FadedOnBlitItDrawsTheFadedCopysPixelsWithoutACopy)
{
    // Pixels of many colours and alphas, so that a wrong fade shows.
    const auto picture = []
    {
        // The pixels vary in colour and alpha with x and y, so a fade applied twice, or not at
        // all, changes the result.
        SdlSurfacePtr surface = MakeSurface(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                WriteColor(surface.get(), x, y,
                           CColor(uint8_t(x * 12), uint8_t(y * 25), 90, uint8_t(x * 13 + y * 7)));
        return new CGfxSurfaceSDL(surface.release());
    };
    const auto drawn = [](CSprite& sprite)
    {
        // The target is a 40 × 20 surface in the Xrgb8888 layout, filled with one colour so that
        // blended pixels differ from it.
        CSprite target(new CGfxSurfaceSDL(MakeSurface(40, 20, Layout::Xrgb8888).release()));
        FillSurface(static_cast<CGfxSurfaceSDL*>(target.GetImage())->GetSDLSurface(), CColor(120, 130, 140));
        sprite.Render(&target);
        return target.GetImage()->GetPixelGrid().colors;
    };
    CSprite copied(picture());
    CSprite faded(picture());
    faded.SetFadeOnBlit(true);
    copied.Resize(30, 10);
    faded.Resize(30, 10);
    // Kept so the loop can check that, with fading while drawing, SetAlpha leaves the resized
    // image in place.
    const CGfxSurface* resized = faded.GetImage();
    for (const int alpha : {200, 37, 0, 128})
    {
        SCOPED_TRACE(alpha);
        copied.SetAlpha(uint8_t(alpha));
        faded.SetAlpha(uint8_t(alpha));
        EXPECT_EQ(resized, faded.GetImage()) << "an alpha change copies nothing";
        EXPECT_EQ(drawn(copied), drawn(faded));
    }
    // Fading through a copy again: the drawn image takes the fade.
    faded.SetFadeOnBlit(false);
    EXPECT_EQ(drawn(copied), drawn(faded));
    // Switched on at alpha 0, which dropped the resized copy: the size comes back.
    copied.SetAlpha(0);
    faded.SetAlpha(0);
    faded.SetFadeOnBlit(true);
    copied.SetAlpha(90);
    faded.SetAlpha(90);
    EXPECT_EQ(drawn(copied), drawn(faded));
}

TEST_F(Sprite, DirtyRectanglesNameTheOldAndTheNewPlace)
{
    factory.AddPicture("block.png", 20, 10);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("block.png"));
    GetScreenLayer()->Update();
    // Right after Update the sprite has no dirty rectangles.
    EXPECT_EQ(sprite->GetDirtyRectCount(), 0);

    sprite->MoveTo(50, 60);
    // A move marks two rectangles: index 1 is the old place at the origin and index 0 the new
    // place.
    EXPECT_EQ(sprite->GetDirtyRectCount(), 2);
    EXPECT_EQ(sprite->GetDirtyRect(1), CRect(0, 0, 20, 10));
    EXPECT_EQ(sprite->GetDirtyRect(0), CRect(50, 60, 20, 10));
    GetScreenLayer()->Update();
    EXPECT_EQ(sprite->GetDirtyRectCount(), 0);

    sprite->SetAlpha(100);
    // An alpha change without a move marks only one rectangle.
    EXPECT_EQ(sprite->GetDirtyRectCount(), 1);
}

TEST_F(Sprite, TurningKeepsTheRotationCentreInPlace)
{
    factory.AddPicture("block.png", 20, 10);
    CSprite sprite(factory.LoadImage("block.png", Gfx::ColorKey));
    sprite.MoveTo(100, 100);
    // The turn is about a quarter turn in radians. The 20 × 10 block at (100, 100) has its centre
    // at (110, 105), and the turned rectangle, about 10 × 20, must keep its middle within a pixel
    // of that point.
    sprite.SetRotation(1.5708f);
    const CVector2 centre = sprite.GetCenterPosition();
    EXPECT_EQ(centre.x, 110.0f);
    EXPECT_EQ(centre.y, 105.0f);
    const CRect drawn = sprite.GetDrawRect();
    EXPECT_NEAR(drawn.w, 10, 2);
    EXPECT_NEAR(drawn.h, 20, 2);
    EXPECT_NEAR(float(drawn.x) + float(drawn.w) * 0.5f, centre.x, 1.0f);
    EXPECT_NEAR(float(drawn.y) + float(drawn.h) * 0.5f, centre.y, 1.0f);

    // The CVector2 overload places the centre rather than the corner.
    sprite.MoveTo(CVector2(200.0f, 150.0f));
    EXPECT_EQ(sprite.GetCenterPosition().x, 200.0f);
    EXPECT_EQ(sprite.GetCenterPosition().y, 150.0f);
}

TEST_F(Sprite, WithoutRotationItIsPlacedByItsMiddle)
{
    factory.AddPicture("block.png", 20, 10);
    CSprite sprite(factory.LoadImage("block.png", Gfx::ColorKey));
    // The half sizes are not whole-number halves: 100 − 10.5 = 89.5 and 50 − 5.5 = 44.5, each
    // expected as the integer below.
    sprite.MoveToInt(100, 50);
    EXPECT_EQ(sprite.GetX(), 89); // 100 - 21 / 2
    EXPECT_EQ(sprite.GetY(), 44); // 50 - 11 / 2
}

TEST_F(Sprite, ABackgroundBufferIsRestoredWhenTheSpriteMoves)
{
    factory.AddPicture("red.png", 10, 10, Red);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("red.png"));
    // With the buffer on, Update saves the 10 × 10 patch of screen under the sprite before drawing
    // it.
    sprite->SetUseBackground(true);
    ClearScreen(Blue);
    GetScreenLayer()->Update();
    ASSERT_EQ(ScreenPixel(5, 5), Red);
    ASSERT_NE(sprite->GetBackgroundBuffer(), nullptr);
    EXPECT_EQ(sprite->GetBackgroundBuffer()->GetWidth(), 10);

    // The blue pixel returns at once, before the next Update, because the move restores the saved
    // patch.
    sprite->MoveTo(50, 0); // the layer erases it at once: its background comes back
    EXPECT_EQ(ScreenPixel(5, 5), Blue);
    GetScreenLayer()->Update();
    EXPECT_EQ(ScreenPixel(55, 5), Red);
    EXPECT_EQ(ScreenPixel(5, 5), Blue);
}

// Descriptions read into a sprite directly, without the factory's design-space conversion.
class SpriteDescription : public CSpriteTest
{
protected:
    void TearDown() override
    {
        // Clears the language function that LocalisedPicturesAreTriedFirst installs, so later
        // cases do not pick it up.
        SetLanguageSource(nullptr);
        CSpriteTest::TearDown();
    }
    static void Read(CSprite& sprite, const std::string& text)
    {
        const CXmlNodePtr root = ReadXmlString(text);
        XmlReadNode(root.get(), sprite);
    }
};

TEST_F(SpriteDescription, AlphaIsClampedToAByte)
{
    factory.AddPicture("a.png", 4, 4);
    const struct
    {
        const char* alpha;
        int expected;
    } cases[] = {{"300", 255}, {"-5", 0}, {"128", 128}};
    for (const auto& c : cases)
    {
        CSprite sprite;
        Read(sprite, std::string("<Sprite><ImageFilename>a.png</ImageFilename><Alpha>") + c.alpha +
                         "</Alpha></Sprite>");
        EXPECT_EQ(sprite.GetAlpha(), c.expected) << c.alpha;
    }
}

TEST_F(SpriteDescription, WithoutImageRectTheRectangleStaysEmpty)
{
    factory.AddPicture("a.png", 4, 4);
    CSprite sprite;
    Read(sprite, "<Sprite><ImageFilename>a.png</ImageFilename></Sprite>");
    // The image loads at its 4-pixel width, yet with no ImageRect the rectangle stays empty.
    EXPECT_EQ(sprite.GetRect(), CRect());
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 4);
}

TEST_F(SpriteDescription, LocalisedPicturesAreTriedFirst)
{
    const struct
    {
        const char* name;
        int imgText;
        int language;
        bool localisedExists;
        const char* expected;
    } cases[] = {
        {"data/gfx/title.png", 1, 5, true, "data/gfx/title-ru.png"},
        {"data/gfx/title.png", 1, 5, false, "data/gfx/title.png"},
        {"data/gfx/title.png", 0, 5, true, "data/gfx/title.png"},
        {"data/gfx/title.png", 1, 0, true, "data/gfx/title.png"},
        {"data/gfx/title.png", 1, 9, true, "data/gfx/title-sp.png"},
        {"data/gfx/title", 1, 5, true, "data/gfx/title-ru.png"},
    };
    for (const auto& c : cases)
    {
        // Each case starts with only the plain picture and its localised name, and the localised
        // one is removed for the case where it must be missing.
        factory.pictures.clear();
        factory.AddPicture(c.name, 4, 4);
        factory.AddPicture(LocalisedImageName(c.name, c.language), 4, 4);
        if (!c.localisedExists)
            factory.pictures.erase(LocalisedImageName(c.name, c.language));
        // The lambda captures the language by value, so it stays valid after this loop iteration
        // ends.
        SetLanguageSource([language = c.language] { return language; });
        CSprite sprite;
        Read(sprite, std::string("<Sprite><ImageFilename>") + c.name + "</ImageFilename><ImgText>" +
                         std::to_string(c.imgText) + "</ImgText></Sprite>");
        EXPECT_EQ(sprite.GetSourceImage()->GetName(), c.expected) << c.name << " " << c.language;
    }
}

TEST_F(SpriteDescription, WrittenThenReadGivesTheSameSprite)
{
    factory.AddPicture("a.png", 16, 8);
    CSprite original(factory.LoadImage("a.png", Gfx::ColorKey));
    original.SetRect(CRect(3, 4, 16, 8));
    original.SetZ(42);
    original.SetAlpha(77);
    original.SetClipRect(CRect(1, 2, 3, 4));
    original.SetCenterPoint(5, 6);
    const CXmlNodePtr node = XmlWriteNode(original, "Sprite");
    // The written node names its kind in a type attribute, which lets the factory pick the class
    // when it reads the node back.
    ASSERT_NE(node->GetAttribute("type"), nullptr);
    EXPECT_EQ(node->GetAttribute("type")->GetString(), "sprite_base");

    CSprite copy;
    XmlReadNode(node.get(), copy);
    EXPECT_EQ(copy.GetSourceImage()->GetName(), "a.png");
    EXPECT_EQ(copy.GetRect(), CRect(3, 4, 16, 8));
    EXPECT_EQ(copy.GetZ(), 42);
    EXPECT_EQ(copy.GetAlpha(), 77);
    EXPECT_EQ(copy.GetClipRect(), CRect(1, 2, 3, 4));
    // The centre point set on the original comes back as rotation data.
    ASSERT_NE(copy.GetRotationData(), nullptr);
    EXPECT_EQ(copy.GetRotationData()->centreX, 5.0f);
    EXPECT_EQ(copy.GetRotationData()->centreY, 6.0f);
}
} // namespace
} // namespace tulk::test
