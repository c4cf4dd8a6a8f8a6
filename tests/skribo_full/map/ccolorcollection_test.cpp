/*
 * Tests a color collection read from a ColorScheme element. Read wraps the given child markup in
 * that root and parses it through the XML reader, which fills the color list and sets a current
 * index. The cases check that the index is clamped into the list, that stepping forward and back
 * wraps around, and that an empty collection gives black.
 */
#include "skribo_full/map/ccolorcollection.h"

#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

namespace
{
using tulk::CColor;

CColorCollection Read(const std::string& children)
{
    CColorCollection scheme;
    tulk::XmlReadNode(tulk::ReadXmlString("<ColorScheme>" + children + "</ColorScheme>").get(), scheme);
    return scheme;
}

// The first color gives every channel, the second leaves out alpha and the third gives only blue
// and alpha; the constants below show that a missing channel reads as 0 and a missing alpha as
// 255.
const std::string ThreeColors =
    "<Color r=\"255\" g=\"0\" b=\"0\" a=\"255\"/><Color r=\"0\" g=\"255\" b=\"0\"/>"
    "<Color b=\"255\" a=\"128\"/>";
constexpr CColor Red(255, 0, 0, 255);
constexpr CColor Green(0, 255, 0, 255);
constexpr CColor HalfBlue(0, 0, 255, 128);
constexpr CColor Black(0, 0, 0, 255);

TEST(ColorCollection, ReadingBoundsTheCurrentIndex)
{
    // An index past the end clamps to the last color (7 becomes 2) and a negative index clamps to
    // 0. A CurrentColor element counts wherever it stands among the colors, and with no colors the
    // index is 0 and the color is black.
    const struct
    {
        std::string children;
        int index;
        CColor current;
    } cases[] = {
        {ThreeColors, 0, Red},
        {"<CurrentColor>1</CurrentColor>" + ThreeColors, 1, Green},
        {"<CurrentColor>7</CurrentColor>" + ThreeColors, 2, HalfBlue},
        {"<CurrentColor>-1</CurrentColor>" + ThreeColors, 0, Red},
        {ThreeColors + "<CurrentColor>2</CurrentColor>", 2, HalfBlue},
        {"<CurrentColor>3</CurrentColor>", 0, Black},
        {"<Color _hex=\"0000FFFF\"/><Other r=\"9\"/>", 0, Black}, // "_hex" alone leaves black
    };
    for (const auto& c : cases)
    {
        const CColorCollection scheme = Read(c.children);
        EXPECT_EQ(scheme.GetCurrentIndex(), c.index) << c.children;
        EXPECT_EQ(scheme.GetCurrentColor(), c.current) << c.children;
    }
    // Only Color children are collected, and an empty Color still counts as one entry.
    EXPECT_EQ(Read("<Color/><Color/><Other/>").GetColors().size(), 2u);
}

TEST(ColorCollection, StepsWrapAroundBothEnds)
{
    // From index 2, the first step forward wraps to 0 (Red) and the next goes to 1; stepping back
    // returns to 0, then wraps to 2.
    CColorCollection scheme = Read("<CurrentColor>2</CurrentColor>" + ThreeColors);
    EXPECT_EQ(scheme.NextColor(), Red);
    EXPECT_EQ(scheme.NextColor(), Green);
    EXPECT_EQ(scheme.PreviousColor(), Red);
    EXPECT_EQ(scheme.PreviousColor(), HalfBlue);
    EXPECT_EQ(scheme.GetCurrentIndex(), 2);
}

TEST(ColorCollection, AnEmptySchemeIsBlackAndStaysPut)
{
    CColorCollection scheme;
    EXPECT_EQ(scheme.GetCurrentColor(), Black);
    EXPECT_EQ(scheme.NextColor(), Black);
    EXPECT_EQ(scheme.PreviousColor(), Black);
    EXPECT_EQ(scheme.GetCurrentIndex(), 0);
}
} // namespace
