/*
 * Tests text layouts by recording each string a font draws and where. CRecordingFont gives every
 * printable glyph a width of 10, a space 5 and a chosen line height, and it logs each DrawAt call
 * before the base font handles it. Because the target is null, only positions and the end point
 * returned by DrawInRect are compared. A table of cases covers alignment, wrapping, newlines,
 * tabs, cutting and empty input. Further tests check that tabs equal four spaces, that zero-height
 * lines still end, which layout ids exist, and that a font without a layout draws at its start
 * point.
 */
#include "tulk/gfx/ctextlayout.h"

#include "tulk/gfx/cfont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulk
{
namespace
{
/// A font without image whose glyphs are 10 pixels wide (space 5, line 20), noting every
/// text drawn and where.
class CRecordingFont : public CFont
{
public:
    struct CDrawn
    {
        std::string text;
        int x;
        int y;
        bool operator==(const CDrawn& o) const { return text == o.text && x == o.x && y == o.y; }
    };

    explicit CRecordingFont(int lineHeight = 20)
    {
        // Codes 33..126 cover the printable characters except space, which SetSpaceWidth sizes
        // below.
        for (int c = 33; c < 127; ++c)
            SetGlyph(static_cast<unsigned char>(c), CRect(0, 0, 10, lineHeight));
        SetSpaceWidth(5);
        SetLineHeight(lineHeight);
    }

    CPoint DrawAt(CGfxSurface* target, const std::string& text, int x, int y) override
    {
        // Logged before the base call, so each piece the layout asks for is listed in call order.
        drawn.push_back({text, x, y});
        return CFont::DrawAt(target, text, x, y);
    }

    std::vector<CDrawn> drawn;
};

// Lets gtest print CDrawn values in failure messages.
std::ostream& operator<<(std::ostream& stream, const CRecordingFont::CDrawn& d)
{
    return stream << "'" << d.text << "'@(" << d.x << "," << d.y << ")";
}

struct CLayoutCase
{
    const char* name;
    int alignment;
    std::string text;
    CRect rect;
    std::vector<CRecordingFont::CDrawn> drawn;
    CPoint end;
};

// Shows only the case name in gtest output, not the whole struct.
void PrintTo(const CLayoutCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class TextLayoutTest : public ::testing::TestWithParam<CLayoutCase>
{
};

TEST_P(TextLayoutTest, PlacesEveryLine)
{
    const CLayoutCase& c = GetParam();
    CRecordingFont font;
    font.SetLayout(c.alignment);
    ASSERT_NE(font.GetLayout(), nullptr);
    // A null target: the font only measures and reports, so positions are all that is checked.
    const CPoint end = font.DrawInRect(nullptr, c.text, c.rect);
    EXPECT_EQ(font.drawn, c.drawn);
    EXPECT_EQ(end, c.end) << end.x << ", " << end.y;
}

// Glyphs 10 wide, space 5, lines 20 high; "a b" measures 25.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextLayoutTest,
    ::testing::Values(
        CLayoutCase{"left", AlignLeft, "a b", {100, 50, 200, 100}, {{"a b", 100, 50}}, {100, 70}},
        CLayoutCase{"center", AlignCenter, "a b", {100, 50, 200, 100}, {{"a b", 187, 50}}, {100, 70}},
        CLayoutCase{"right", AlignRight, "a b", {100, 50, 200, 100}, {{"a b", 275, 50}}, {100, 70}},
        CLayoutCase{
            "justify, one line", AlignJustify, "a b", {100, 50, 200, 100}, {{"a b", 100, 50}}, {100, 70}},
        CLayoutCase{
            "left wraps", AlignLeft, "aa bb cc", {0, 0, 50, 100}, {{"aa bb ", 0, 0}, {"cc", 0, 20}}, {0, 40}},
        // The broken line's width (50) keeps the space after its last word.
        CLayoutCase{"right wraps",
                    AlignRight,
                    "aa bb cc",
                    {0, 0, 50, 100},
                    {{"aa bb ", 0, 0}, {"cc", 30, 20}},
                    {0, 40}},
        CLayoutCase{"center wraps",
                    AlignCenter,
                    "aa bb cc",
                    {0, 0, 60, 100},
                    {{"aa bb ", 4, 0}, {"cc", 19, 20}},
                    {0, 40}},
        // A full line spreads its words: the last one ends at the right edge.
        CLayoutCase{"justify wraps",
                    AlignJustify,
                    "aa bb cc dd",
                    {0, 0, 80, 100},
                    {{"aa", 0, 0}, {"bb", 30, 0}, {"cc", 60, 0}, {"dd", 0, 20}},
                    {90, 40}},
        CLayoutCase{"newline ends a line",
                    AlignRight,
                    "ab\nc d",
                    {0, 0, 100, 100},
                    {{"ab\n", 80, 0}, {"c d", 75, 20}},
                    {0, 40}},
        CLayoutCase{"justify leaves a line before a newline",
                    AlignJustify,
                    "a b\nc",
                    {0, 0, 100, 100},
                    {{"a b\n", 0, 0}, {"c", 0, 20}},
                    {0, 40}},
        CLayoutCase{"a tab is four spaces", AlignLeft, "a\tb", {0, 0, 200, 100}, {{"a    b", 0, 0}}, {0, 20}},
        CLayoutCase{"empty text", AlignCenter, "", {7, 9, 100, 100}, {}, {7, 9}},
        CLayoutCase{"height 0 draws no line", AlignLeft, "a b", {0, 0, 100, 0}, {}, {0, 0}},
        // A lone word is cut at the front until it fits (strictly narrower than the width).
        CLayoutCase{"left, one long word", AlignLeft, "abcdef", {3, 4, 35, 0}, {{"def", 3, 4}}, {3, 4}},
        CLayoutCase{"left, nothing fits", AlignLeft, "abc", {0, 0, 10, 100}, {}, {0, 0}},
        // A word wider than the rectangle stops the drawing; the height is still stepped down.
        CLayoutCase{"word too wide", AlignLeft, "a bbbbbbbbbb c", {0, 0, 50, 70}, {{"a ", 0, 0}}, {0, 80}},
        CLayoutCase{"exactly as wide fits", AlignRight, "aaaaa", {0, 0, 50, 20}, {{"aaaaa", 0, 0}}, {0, 20}}),
    [](const ::testing::TestParamInfo<CLayoutCase>& info)
    {
        // Makes the name usable in a test id, e.g. "justify, one line" becomes
        // "justify__one_line".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(TextLayout, TabsLayOutLikeFourSpaces)
{
    // Covers the ids 0..3 that NewTextLayout accepts, as checked below.
    for (int alignment = AlignLeft; alignment <= AlignJustify; ++alignment)
    {
        CRecordingFont withTabs;
        CRecordingFont withSpaces;
        withTabs.SetLayout(alignment);
        withSpaces.SetLayout(alignment);
        const CRect rect(0, 0, 90, 200);
        const CPoint a = withTabs.DrawInRect(nullptr, "one\ttwo three\tfour five", rect);
        const CPoint b = withSpaces.DrawInRect(nullptr, "one    two three    four five", rect);
        EXPECT_EQ(withTabs.drawn, withSpaces.drawn) << "alignment " << alignment;
        EXPECT_EQ(a, b);
    }
}

TEST(TextLayout, LinesOfHeightZeroDoNotHang)
{
    // With height 0 every step down is 0, so the layout can't end by running out of height. Only
    // "a " is drawn before the too-wide word stops it.
    CRecordingFont font(0);
    for (int alignment = AlignLeft; alignment <= AlignJustify; ++alignment)
    {
        font.SetLayout(alignment);
        font.drawn.clear();
        font.DrawInRect(nullptr, "a bbbbbbbbbbbbbbbb c", CRect(0, 0, 50, 100));
        EXPECT_EQ(font.drawn.size(), 1u) << "alignment " << alignment;
    }
}

TEST(TextLayout, LayoutsByIdAndWithoutLayout)
{
    for (int alignment = AlignLeft; alignment <= AlignJustify; ++alignment)
        EXPECT_EQ(NewTextLayout(alignment)->GetAlignment(), alignment);
    EXPECT_EQ(NewTextLayout(4), nullptr);
    EXPECT_EQ(NewTextLayout(-1), nullptr);

    CRecordingFont font;
    // The valid id 2 is set first; the out-of-range 9 then leaves the font with no layout at all,
    // not with the old one.
    font.SetLayout(2);
    font.SetLayout(9);
    EXPECT_EQ(font.GetLayout(), nullptr);
    // Without a layout, the rectangle is ignored and "ab" is drawn at the start point. The end is
    // the start moved by the text's width of 20: (23, 4).
    const CPoint end = font.DrawLaidOut(nullptr, "ab", CRect(100, 100, 10, 10), CPoint(3, 4));
    EXPECT_EQ(font.drawn, (std::vector<CRecordingFont::CDrawn>{{"ab", 3, 4}}));
    EXPECT_EQ(end, CPoint(23, 4));
}
} // namespace
} // namespace tulk
