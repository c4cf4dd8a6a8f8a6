/*
 * Tests text sprites, made either by the sprite factory from a "sprite_text" description, once
 * RegisterTextSprite has run, or directly from a font, a size and an optional backdrop sprite.
 * Loaded keys are checked, written back and read again. The backdrop follows the sprite's position
 * and size and sits one step above its depth. Fonts and alignments are picked by name. Drawing is
 * checked by boxing every pixel the text inked on the cleared screen. Edits mark the sprite dirty
 * only when they change its text.
 */
#include "tulk/gfx/ctextsprite.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
const CColor Black(0, 0, 0, 255);

class TextSprite : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        RegisterTextSprite();
    }

    /// A text sprite read from a description through the factory; owned by the caller.
    std::unique_ptr<CTextSprite> Load(const std::string& keys)
    {
        // Built through the factory, so the design-space keys are converted, as KeysReadAndWritten
        // checks.
        std::unique_ptr<CSprite> sprite(FromXml("<Sprite type=\"sprite_text\">" + keys + "</Sprite>"));
        auto* text = dynamic_cast<CTextSprite*>(sprite.get());
        EXPECT_NE(text, nullptr) << "the factory makes text sprites";
        // Ownership passes from the CSprite pointer to the returned CTextSprite one, so the object
        // is deleted once.
        sprite.release();
        return std::unique_ptr<CTextSprite>(text);
    }
    static std::unique_ptr<CFont> BuiltinFont()
    {
        auto font = std::make_unique<CFont>();
        CSystemFontLoader().Load(*font);
        return font;
    }
    /// The box around every screen pixel that is no longer black.
    CRect Inked() const
    {
        // The start values lie outside the 800 x 480 screen, so any inked pixel replaces them;
        // right still at -1 means nothing was inked, and an empty rectangle is returned.
        int left = 10000, top = 10000, right = -1, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x)
                if (ScreenPixel(x, y) != Black)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? CRect() : CRect(left, top, right - left + 1, bottom - top + 1);
    }
};

TEST_F(TextSprite, KeysReadAndWritten)
{
    factory.AddPicture("data/gfx/backdrop.png", 64, 32);
    // Design space: the factory converts the sprite's and the text's rectangles.
    std::unique_ptr<CTextSprite> sprite =
        Load("<ImageRect x=\"1024\" y=\"768\" w=\"200\" h=\"100\"/><Z>40</Z>"
             "<FontStartPosition x=\"3\" y=\"4\"/>"
             "<FontRect x=\"100\" y=\"100\" w=\"200\" h=\"100\"/>"
             "<Text>Hello</Text><HackAnimation>2</HackAnimation>"
             "<BackdropFile>data/gfx/backdrop.png</BackdropFile>"
             "<FontFile>nothing</FontFile><FontAlignment>right</FontAlignment>");
    // Both the sprite's rectangle and the text's rectangle come back converted from design space
    // to screen space.
    EXPECT_EQ(sprite->GetRect(), CRect(799, 480, 156, 62));
    EXPECT_EQ(sprite->GetFontRect(), CRect(78, 62, 156, 62));
    EXPECT_EQ(sprite->GetStartPosition(), CPoint(3, 4));
    EXPECT_EQ(sprite->GetText(), "Hello");
    EXPECT_EQ(sprite->GetHackAnimation(), 2);
    ASSERT_NE(sprite->GetFont(), nullptr);
    // "nothing" names no font file, and a font with the built-in line height of 15 is used.
    EXPECT_EQ(sprite->GetFont()->GetLineHeight(), 15) << "the built-in font";
    // So the "right" alignment key has no effect, and it is not written back below.
    EXPECT_EQ(sprite->GetFont()->GetLayout(), nullptr) << "the built-in font has no layout";
    EXPECT_TRUE(sprite->GetFont()->IsHighlighted());
    ASSERT_NE(sprite->GetBackdrop(), nullptr);
    EXPECT_EQ(sprite->GetBackdrop()->GetRect(), CRect(799, 480, 156, 62)) << "the backdrop follows";
    // The backdrop sits one above the sprite's Z of 40.
    EXPECT_EQ(sprite->GetBackdrop()->GetZ(), 41);

    const CXmlNodePtr written = XmlWriteNode(*sprite, "Sprite");
    // Written in screen coordinates, with Alpha added at 255 and no FontAlignment key.
    EXPECT_EQ(DescribeTree(written.get()),
              "Sprite(type=sprite_text){ImageRect(x=799,y=480,w=156,h=62) Z\"40\" Alpha\"255\" "
              "FontStartPosition(x=3,y=4) FontRect(x=78,y=62,w=156,h=62) Text\"Hello\" HackAnimation\"2\" "
              "BackdropFile\"data/gfx/backdrop.png\" FontFile\"nothing\"}");

    CTextSprite again;
    // Read straight back, the font rectangle comes out equal and the font keeps the name
    // "nothing".
    XmlReadNode(written.get(), again);
    EXPECT_EQ(again.GetFontRect(), sprite->GetFontRect());
    EXPECT_EQ(again.GetText(), "Hello");
    ASSERT_NE(again.GetFont(), nullptr);
    EXPECT_EQ(again.GetFont()->GetName(), "nothing");
}

TEST_F(TextSprite, AnAnimatedBackdropKeepsItsFrameSheetWhole)
{
    // A sheet of two 50 x 40 frames, described in the design space; the label has one frame's
    // size. Were the backdrop sized to the label's design rectangle and then to the converted
    // one, its whole sheet would be squeezed into one frame.
    CTemporaryFolder folder(true);
    factory.AddPicture("data/gfx/sheet.png", 50, 80);
    folder.Write("sheet.xml",
                 "<Sprite type=\"sprite_animated\"><ImageFilename>data/gfx/sheet.png</ImageFilename>"
                 "<ImageRect x=\"0\" y=\"0\" w=\"65\" h=\"64\"/><CurrentAnimation>a</CurrentAnimation>"
                 "<Animation name=\"a\" loop=\"0\"><Frame type=\"frame_rect\">"
                 "<Rect x=\"0\" y=\"64\" w=\"65\" h=\"64\"/></Frame></Animation></Sprite>");
    std::unique_ptr<CTextSprite> sprite =
        Load("<ImageRect x=\"0\" y=\"0\" w=\"65\" h=\"64\"/><BackdropFile>sheet.xml</BackdropFile>");
    ASSERT_NE(sprite->GetBackdrop(), nullptr);
    // The backdrop takes one frame's screen size, 50 x 40, while its image keeps the whole
    // 80-pixel-high sheet.
    EXPECT_EQ(sprite->GetBackdrop()->GetRect(), CRect(0, 0, 50, 40));
    EXPECT_EQ(sprite->GetBackdrop()->GetImage()->GetImageHeight(), 80);
    sprite->Resize(60, 40);
    EXPECT_EQ(sprite->GetBackdrop()->GetRect(), CRect(0, 0, 60, 40)) << "a later size still reaches it";
}

TEST_F(TextSprite, FontsAndAlignmentsByName)
{
    const struct
    {
        const char* keys;
        bool font;
        int alignment; // -1: no layout
    } cases[] = {
        {"", false, -1},
        {"<FontFile>nothing</FontFile><FontAlignment>center</FontAlignment>", true, -1},
        {"<FontFile>data/gfx/fonts/none.ogf</FontFile>", true, AlignLeft},
        {"<FontFile>data/gfx/fonts/none.ogf</FontFile><FontAlignment>justify</FontAlignment>", true,
         AlignJustify},
        {"<FontFile>data/gfx/fonts/none.ogf</FontFile><FontAlignment>Center</FontAlignment>", true,
         AlignLeft},
    };
    for (const auto& c : cases)
    {
        // The cases show no keys give no font, "nothing" gives a font without layout, a font file
        // defaults to left, and "Center" is not matched because names are case-sensitive.
        std::unique_ptr<CTextSprite> sprite = Load(c.keys);
        EXPECT_EQ(sprite->GetFont() != nullptr, c.font) << c.keys;
        // In every case here, a sprite is empty exactly when it has no font.
        EXPECT_EQ(sprite->IsEmpty(), !c.font) << c.keys;
        if (!sprite->GetFont())
            continue;
        const CTextLayout* layout = sprite->GetFont()->GetLayout();
        EXPECT_EQ(layout ? layout->GetAlignment() : -1, c.alignment) << c.keys;
    }
    EXPECT_EQ(AlignmentToName(3), "justify");
    // Ids past justify are named "unknown", and unknown names map to 0, left.
    EXPECT_EQ(AlignmentToName(4), "unknown");
    EXPECT_EQ(NameToAlignment("right"), 2);
    EXPECT_EQ(NameToAlignment("Right"), 0);
}

TEST_F(TextSprite, DrawsItsTextAtTheStartWithoutLayout)
{
    CTextSprite sprite(BuiltinFont(), 200, 40, nullptr);
    sprite.SetParent(GetScreenLayer());
    sprite.SetText("HH");
    sprite.SetStartPosition(CPoint(5, 2));
    sprite.MoveTo(100, 50);
    ClearScreen();
    GetScreenLayer()->Update();
    const CRect inked = Inked();
    // Without a layout, ink starts at the sprite's place plus the start position, (105, 52). "HH"
    // fits in 16 pixels by one 15-pixel line, so the end is (105 + 16, 52).
    EXPECT_GE(inked.x, 105);
    EXPECT_LE(inked.x + inked.w, 105 + 16);
    EXPECT_GE(inked.y, 52);
    EXPECT_LE(inked.y + inked.h, 52 + 15);
    EXPECT_EQ(sprite.GetEndPosition(), CPoint(121, 52));
}

TEST_F(TextSprite, DrawsItsTextLaidOutInItsRectangle)
{
    auto font = BuiltinFont();
    font->SetLayout(AlignRight);
    CTextSprite sprite(std::move(font), 200, 40, nullptr);
    sprite.SetParent(GetScreenLayer());
    sprite.SetText("HH");
    sprite.MoveTo(100, 50);
    ClearScreen();
    GetScreenLayer()->Update();
    const CRect inked = Inked();
    // Right-aligned, the ink ends at the rectangle's right edge, 100 + 200 = 300.
    EXPECT_GE(inked.x, 300 - 16);
    EXPECT_LE(inked.x + inked.w, 300);
}

TEST_F(TextSprite, EditsChangeTheTextOnlyWhenTheyDoSomething)
{
    CTextSprite sprite(BuiltinFont(), 100, 20, nullptr);
    sprite.SetParent(GetScreenLayer());
    sprite.SetText("abc");
    GetScreenLayer()->Update();
    ASSERT_FALSE(sprite.IsDirty());

    // Each of these is a no-op: the same text, an insert past the end (4 > 3) or before the start,
    // an empty insert, a zero-length erase, an erase past the end, and an empty append.
    sprite.SetText("abc");
    sprite.InsertText(4, "x");
    sprite.InsertText(-1, "x");
    sprite.InsertText(1, "");
    sprite.EraseText(1, 0);
    sprite.EraseText(4, 1);
    sprite.AppendText("");
    EXPECT_EQ(sprite.GetText(), "abc");
    EXPECT_FALSE(sprite.IsDirty());

    // Position 3 equals the length, so this appends, giving "abcde".
    sprite.InsertText(3, "de");
    EXPECT_TRUE(sprite.IsDirty());
    // Trace: ">abcde"; erasing 2 chars at 2 gives ">ade"; erasing 10 at 3 is cut to one char,
    // giving ">ad"; appending gives ">ad!!"; dropping the last char gives ">ad!".
    sprite.InsertText(0, ">");
    sprite.EraseText(2, 2);
    sprite.EraseText(3, 10);
    sprite.AppendText("!!");
    sprite.EraseLastChar();
    EXPECT_EQ(sprite.GetText(), ">ad!");
    EXPECT_EQ(sprite.GetTextLength(), 4u);
    EXPECT_STREQ(sprite.GetTextData(), ">ad!");
}

TEST_F(TextSprite, SizeDepthAndPositionReachTheTextAndTheBackdrop)
{
    factory.AddPicture("back.png", 10, 10);
    std::unique_ptr<CSprite> backdrop(GetSpriteFactory().LoadSprite("back.png"));
    CTextSprite sprite(BuiltinFont(), 100, 20, std::move(backdrop));
    EXPECT_EQ(sprite.GetBackdrop()->GetRect(), CRect(0, 0, 100, 20));

    sprite.SetFontRect(CRect(5, 5, 100, 10)); // as wide as the sprite, lower
    sprite.Resize(150, 30);
    // Resize gives the text rectangle the new width but keeps its x, y and height.
    EXPECT_EQ(sprite.GetFontRect(), CRect(5, 5, 150, 10));
    EXPECT_EQ(sprite.GetBackdrop()->GetRect(), CRect(0, 0, 150, 30));

    sprite.MoveTo(7, 8);
    EXPECT_EQ(sprite.GetBackdrop()->GetRect(), CRect(7, 8, 150, 30));
    // Even setting the same Z places the backdrop at Z + 1.
    sprite.SetZ(sprite.GetZ());
    EXPECT_EQ(sprite.GetBackdrop()->GetZ(), sprite.GetZ() + 1);
    sprite.SetZ(12);
    EXPECT_EQ(sprite.GetBackdrop()->GetZ(), 13);

    // With hack animation 1, mouse_over and mouse_out switch the font's highlight on and off.
    sprite.SetHackAnimation(1);
    sprite.PlayAnimation("mouse_over");
    EXPECT_TRUE(sprite.GetFont()->IsHighlighted());
    sprite.PlayAnimation("mouse_out");
    EXPECT_FALSE(sprite.GetFont()->IsHighlighted());

    sprite.SetScale(2.0f, 1.0f);
    // An x scale of 2 doubles the width of 150 to 300, and the font gets the same scale.
    EXPECT_EQ(sprite.GetRect().w, 300);
    EXPECT_EQ(sprite.GetFont()->GetScale(), 2.0f);
}
} // namespace
} // namespace tulk::test
