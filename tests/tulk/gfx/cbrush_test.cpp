/*
 * Tests for CBrush: how its walk spaces stamps along strokes and carries leftover distance from
 * one call to the next, how brush types map to names and blend functions, how stamps land on a
 * sprite's surface, and how brushes are read from and written to XML description files. The pixel
 * tests build a brush by hand, then DrawLine or StampAt paints through the current image's mask.
 * The file tests register masks in a CPixelTestFactory fixture so ReadBrushFromXml and
 * LoadBrushXmlFile can load them by name. Warnings are checked through log captures created before
 * the call under test.
 */
#include "tulk/gfx/cbrush.h"

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/descriptionfiles.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tests/tulk/gfx/pixeltestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tulk
{
namespace
{
using test::CLogCapture;

/// A brush with one placeholder image, the given step and dash length, no scatter.
CBrush MakeBrush(float step, float dash = 0.0f)
{
    CBrush brush;
    // The image has no mask, but it is enough to be a current image; without one GetStampPositions
    // yields nothing, as NothingWithoutAnImage shows.
    brush.SetImages({CSharedPtr<CBrushImage>(new CBrushImage())});
    brush.SetStep(step);
    brush.SetDashLength(dash);
    return brush;
}

/// Walks segments laid end to end along the x axis and answers the stamps' x positions.
std::vector<float> WalkAlongX(CBrush& brush, const std::vector<int>& segmentLengths)
{
    // Positions build up in one vector across all segments, because the multi-segment cases expect
    // the stamps of every call together; the brush's carry links each segment to the next, so
    // stamps fall at whole steps of the total distance.
    std::vector<CVector2> positions;
    int x = 0;
    for (const int length : segmentLengths)
    {
        brush.GetStampPositions(CPoint(x, 0), CPoint(x + length, 0), positions);
        x += length;
    }
    std::vector<float> xs;
    for (const CVector2& position : positions)
    {
        // Every segment lies on y = 0 and no scatter is set, so a stamp off the axis is a failure.
        EXPECT_EQ(position.y, 0.0f);
        xs.push_back(position.x);
    }
    return xs;
}

TEST(BrushWalk, StampsCarryOverSegmentsAndDashes)
{
    // Each case walks its segments in order and gives the stamp x positions and the carry, the
    // distance walked past the last stamp. Step 10 over 25 stamps 10 and 20 and carries 5; adding
    // 7 reaches 32, giving one more stamp at 30 and a carry of 2.
    const struct
    {
        const char* name;
        float step;
        float dash;
        std::vector<int> segments;
        std::vector<float> stamps;
        // Four segments of 3 make 12: one stamp at 10 and a carry of 2.
        float carry;
    } cases[] = {
        {"one segment", 10, 0, {25}, {10, 20}, 5},
        {"carry into the next segment", 10, 0, {25, 7}, {10, 20, 30}, 2},
        {"short segments only add up", 10, 0, {3, 3, 3, 3}, {10}, 2},
        {"exact multiple", 10, 0, {30}, {10, 20, 30}, 0},
        {"zero length", 10, 0, {0}, {}, 0},
        {"dashes", 10, 15, {85}, {10, 20, 40, 50, 70, 80}, 5},
        {"dashes over segments", 10, 15, {25, 25, 35}, {10, 20, 40, 50, 70, 80}, 5},
        {"step 0 walks as 1", 0, 0, {3}, {1, 2, 3}, 0},
        {"negative step walks as 1", -4, 0, {2}, {1, 2}, 0},
    };
    for (const auto& c : cases)
    {
        // A fresh brush for each case, so no carry passes from one case to the next.
        CBrush brush = MakeBrush(c.step, c.dash);
        // With a dash of 15 on step 10, positions 30 and 60 get no stamp. One segment of 85 and
        // segments of 25, 25 and 35 give the same stamps, so the dash state carries over segments
        // as well.
        EXPECT_EQ(WalkAlongX(brush, c.segments), c.stamps) << c.name;
        EXPECT_FLOAT_EQ(brush.GetCarry(), c.carry) << c.name;
    }
}

TEST(BrushWalk, DiagonalStampsLieOnTheSegmentWithoutScatter)
{
    CBrush brush = MakeBrush(10);
    std::vector<CVector2> positions;
    // The segment is 50 long with direction (0.6, 0.8), so step 10 gives five stamps at (6k, 8k)
    // for k = 1 to 5, the last on the end point.
    brush.GetStampPositions(CPoint(0, 0), CPoint(30, 40), positions);
    ASSERT_EQ(positions.size(), 5u);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        EXPECT_NEAR(positions[i].x, 6.0f * (i + 1), 1e-4f);
        EXPECT_NEAR(positions[i].y, 8.0f * (i + 1), 1e-4f);
    }
}

TEST(BrushWalk, ScatterStaysWithinItsBox)
{
    CBrush brush = MakeBrush(5);
    brush.SetScatter(CVector2(3.0f, 1.5f));
    std::vector<CVector2> positions;
    brush.GetStampPositions(CPoint(0, 0), CPoint(500, 0), positions);
    // 500 / 5 gives 100 stamps; each may sit up to 3 off along x and 1.5 off along y from its
    // point on the line, and at least one must leave the axis to show the scatter is applied at
    // all.
    ASSERT_EQ(positions.size(), 100u);
    bool moved = false;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const float along = 5.0f * (i + 1);
        EXPECT_LE(std::fabs(positions[i].x - along), 3.0f);
        EXPECT_LE(std::fabs(positions[i].y), 1.5f);
        moved = moved || positions[i].y != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST(BrushWalk, NothingWithoutAnImage)
{
    CBrush brush;
    brush.SetStep(10);
    std::vector<CVector2> positions;
    brush.GetStampPositions(CPoint(0, 0), CPoint(100, 0), positions);
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(brush.GetCarry(), 0.0f);
}

TEST(Brush, TypeNames)
{
    const struct
    {
        int type;
        const char* name;
    } names[] = {
        {0, "brush_skribo"}, {1, "brush_normal_alpha"}, {2, "brush_eraser"}, {3, ""}, {5, ""}, {-1, ""}};
    // Only 0, 1 and 2 have names; any other number, negative included, gives the empty string.
    for (const auto& c : names)
        EXPECT_EQ(BrushTypeToName(c.type), c.name) << c.type;
    const struct
    {
        const char* name;
        int type;
    } types[] = {
        {"brush_eraser", 2}, {"brush_normal_alpha", 1}, {"brush_skribo", 0}, {"Brush_Eraser", 0}, {"", 0},
        {"brush_eraser ", 0}};
    // Name lookup is exact: another case, an empty name or a trailing space falls back to type 0,
    // the same as brush_skribo.
    for (const auto& c : types)
        EXPECT_EQ(BrushNameToType(c.name), c.type) << c.name;
}

TEST(Brush, BlendFunctions)
{
    const CColor red(200, 0, 0, 255);
    // Rows read as type, source, target, the maxAlpha cap and the result. For type 0 a clear
    // source leaves the target as it is, and an opaque source lifts a target alpha of 50 to the
    // cap of 100, while a target already at 120 keeps its alpha. The eraser, type 2, lowers the
    // target's alpha from 201 to 120 for a source alpha of 102 and keeps the target's colour; type
    // 7 gives the same result here as type 0.
    const struct
    {
        int type;
        CColor source;
        CColor target;
        int maxAlpha;
        CColor expected;
    } cases[] = {
        {0, CColor(200, 0, 0, 0), CColor(1, 2, 3, 4), 255, CColor(1, 2, 3, 4)},
        {0, red, CColor(0, 0, 0, 0), 255, CColor(200, 0, 0, 255)},
        {0, CColor(200, 0, 0, 100), CColor(0, 0, 0, 200), 255, CColor(200, 0, 0, 250)},
        {0, red, CColor(0, 0, 0, 50), 100, CColor(200, 0, 0, 100)},
        {0, red, CColor(0, 0, 0, 120), 100, CColor(200, 0, 0, 120)},
        {0, CColor(200, 0, 0, 102), CColor(101, 101, 101, 0), 255, CColor(140, 60, 60, 40)},
        {1, CColor(200, 0, 0, 100), CColor(0, 0, 0, 100), 150, CColor(200, 0, 0, 150)},
        {2, CColor(0, 0, 0, 102), CColor(10, 20, 30, 201), 255, CColor(10, 20, 30, 120)},
        {2, CColor(0, 0, 0, 51), CColor(10, 20, 30, 0), 255, CColor(10, 20, 30, 0)},
        {7, red, CColor(0, 0, 0, 0), 255, CColor(200, 0, 0, 255)},
    };
    for (const auto& c : cases)
    {
        const CColor result = GetBrushBlend(c.type)->Blend(c.source, c.target, c.maxAlpha);
        EXPECT_EQ(result, c.expected) << "type " << c.type << " -> " << int(result.r) << " " << int(result.g)
                                      << " " << int(result.b) << " " << int(result.a);
    }
}

/// A brush of one 3 x 3 tip of full opacity.
CBrush MakeSolidBrush(float step)
{
    auto* tip = new CBrushImage();
    auto mask = std::make_unique<CImageBuffer>(3, 3);
    for (int i = 0; i < 9; ++i)
        mask->SetValue(i, 255);
    tip->SetSourceMask(std::move(mask));
    CBrush brush;
    brush.SetImages({CSharedPtr<CBrushImage>(tip)});
    brush.SetStep(step);
    brush.SetColor(CColor(0, 0, 255, 255));
    return brush;
}

TEST(BrushStamps, ALineStampsTheSpriteAtEveryStep)
{
    // The canvas sprite stands at (100, 50): the line is given where the sprite is placed.
    CSprite canvas(new CGfxSurfaceSDL(test::MakeSurface(80, 20).release()));
    // The surface is cleared to transparent, so stamped pixels are the only ones with any alpha.
    test::FillSurface(static_cast<CGfxSurfaceSDL*>(canvas.GetImage())->GetSDLSurface(), CColor(0, 0, 0, 0));
    canvas.MoveTo(100, 50);
    CBrush brush = MakeSolidBrush(10);
    // In canvas coordinates the line runs along y = 10 from x 0 to 55; step 10 puts stamps at x
    // 10, 20, 30, 40 and 50 and leaves a carry of 5.
    brush.DrawLine(CPoint(100, 60), CPoint(155, 60), &canvas);
    const CGfxSurface* image = canvas.GetImage();
    for (int x = 0; x < 80; ++x)
    {
        // A 3 x 3 mask centred at c covers c - 2 .. c (the blitter's rounding).
        const bool stamped = x >= 8 && x <= 50 && (x + 2) % 10 <= 2;
        // (x + 2) % 10 <= 2 picks x 8 to 10, 18 to 20, and so on up to 48 to 50.
        EXPECT_EQ(image->GetPixel(x, 10).a != 0, stamped) << "x " << x;
    }
    EXPECT_EQ(image->GetPixel(10, 10), CColor(0, 0, 255, 255));
    // The mask's rows also end at the centre, so the row below the line stays clear.
    EXPECT_EQ(image->GetPixel(10, 11).a, 0);
    EXPECT_FLOAT_EQ(brush.GetCarry(), 5.0f);

    // Without a sprite nothing is drawn, but the walk goes on.
    brush.DrawLine(CPoint(155, 60), CPoint(162, 60), nullptr);
    // The 7 new pixels plus the carry of 5 make 12: one stamp is walked at 10, leaving 2.
    EXPECT_FLOAT_EQ(brush.GetCarry(), 2.0f);
}

TEST(BrushStamps, AngleJitterTurnsTheTipForItsNextDrawnStamp)
{
    CSprite canvas(new CGfxSurfaceSDL(test::MakeSurface(40, 40).release()));
    CBrush brush = MakeSolidBrush(10);
    brush.SetAngleJitter(0.02f);
    // The brush holds one image, so this pointer is the tip every later stamp uses.
    CBrushImage* tip = brush.GetCurrentImage();
    // Stamps that miss the picture paint nothing and turn nothing.
    for (const CPoint far : {CPoint(-500, 20), CPoint(20, 900), CPoint(5000, 5000)})
        brush.StampAt(far, &canvas);
    EXPECT_EQ(tip->GetMask(), tip->GetSourceMask());
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(canvas.GetImage()->GetPixel(x, 20).a, 0) << x;
    // The loop below checks that after later drawn stamps the tip's mask is a turned copy, and
    // that the width the tip reports matches that mask.
    brush.StampAt(CPoint(20, 20), &canvas);
    int painted = 0;
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x)
            painted += canvas.GetImage()->GetPixel(x, y).a != 0;
    // A 3 x 3 tip covers 9 pixels; whatever the turn, at least 4 inside the 10 x 10 box around
    // (20, 20) must be painted.
    EXPECT_GE(painted, 4);
    for (int i = 0; i < 5; ++i)
    {
        brush.StampAt(CPoint(20, 20), &canvas);
        ASSERT_NE(tip->GetMask(), tip->GetSourceMask());
        EXPECT_EQ(tip->GetWidth(), tip->GetMask()->GetWidth());
        EXPECT_GE(tip->GetWidth(), 3);
        EXPECT_LE(tip->GetWidth(), 5); // 3 (|cos| + |sin|) at most 4.24
    }
}

class BrushFileTest : public ::testing::Test
{
protected:
    void AddMask(const std::string& name, int width, int height)
    {
        // Every pixel is white at half alpha; the factory hands the image out under the given
        // name.
        myFactory.AddImage(name, width, height,
                           std::vector<CColor>(size_t(width) * height, CColor(255, 255, 255, 128)));
    }
    static CXmlNodePtr Parse(const std::string& text) { return ReadXmlString(text); }

    // Every test uses this factory for the pictures its brush files name; GetLoads gives how many
    // loads it has served.
    test::CPixelTestFactory myFactory;
};

TEST_F(BrushFileTest, ReadsEveryKeyAndDropsImagesThatDoNotLoad)
{
    AddMask("a.png", 24, 24);
    AddMask("b.png", 16, 30);
    // missing.png is never registered, so only that image fails to load.
    const CXmlNodePtr root = Parse("<Brush type=\"brush_eraser\">"
                                   "<BrushImage image_file=\"a.png\"/>"
                                   "<BrushImage image_file=\"missing.png\"/>"
                                   "<BrushImage image_file=\"b.png\"/>"
                                   "<ScatterVector x=\"2\" y=\"3\"/>"
                                   "<AngleJitter>0.25</AngleJitter><Repeat>6</Repeat><Spacing>12</Spacing>"
                                   "</Brush>");
    CBrush brush;
    // The capture must exist before the read to catch its warning.
    CLogCapture log;
    ReadBrushFromXml(root.get(), brush);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[WARNING] brush image 'missing.png' could not be loaded and is left out");
    EXPECT_EQ(brush.GetType(), BrushEraser);
    ASSERT_EQ(brush.GetImages().size(), 2u);
    EXPECT_EQ(brush.GetCurrentImage(), brush.GetImages()[0].Get());
    EXPECT_EQ(brush.GetImages()[1]->GetSourceMask()->GetName(), "b.png");
    for (const CSharedPtr<CBrushImage>& image : brush.GetImages())
        EXPECT_EQ(image->GetBlend(), GetBrushBlend(BrushEraser));
    EXPECT_EQ(brush.GetScatter(), CVector2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(brush.GetAngleJitter(), 0.25f);
    // Repeat sets the step between stamps and Spacing sets the dash length.
    EXPECT_FLOAT_EQ(brush.GetStep(), 6.0f);
    EXPECT_FLOAT_EQ(brush.GetDashLength(), 12.0f);
    // The reach adds the scatter to the diagonal of the widest (24) and tallest (30) image,
    // sqrt(576 + 900) ≈ 38.42, giving about 40.42 across and 41.42 down, though no single image is
    // 24 by 30.
    const float diagonal = std::sqrt(24.0f * 24.0f + 30.0f * 30.0f); // widest and tallest
    EXPECT_FLOAT_EQ(brush.GetReach().x, diagonal + 2.0f);
    EXPECT_FLOAT_EQ(brush.GetReach().y, diagonal + 3.0f);
}

TEST_F(BrushFileTest, BrushesOfOneFileShareEachMaskAndItsTurnedCopies)
{
    // Every drawing of a level reads the same brush file: its masks are decoded and turned
    // once, while each brush keeps its own place, colour and turn.
    AddMask("tip.png", 6, 4);
    const CXmlNodePtr root = Parse("<Brush><BrushImage image_file=\"tip.png\"/><AngleJitter>1</AngleJitter>"
                                   "<Repeat>3</Repeat></Brush>");
    CBrush first;
    CBrush second;
    ReadBrushFromXml(root.get(), first);
    ReadBrushFromXml(root.get(), second);
    CBrushImage* a = first.GetCurrentImage();
    CBrushImage* b = second.GetCurrentImage();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetSourceMask(), b->GetSourceMask());
    // TurnBeforeNextStamp only records a turn; ApplyPendingTurn then makes the turned mask, which
    // for the same source mask and angle is one shared copy.
    a->TurnBeforeNextStamp(1.0f);
    a->ApplyPendingTurn();
    b->TurnBeforeNextStamp(1.0f);
    b->ApplyPendingTurn();
    EXPECT_EQ(a->GetMask(), b->GetMask()) << "the turned copy is made once";
    a->SetColor(CColor(1, 2, 3, 4));
    // Colour stays with each image even though the mask is shared.
    EXPECT_NE(b->GetColor(), a->GetColor());

    // Read again under another name, an image takes a mask of its own.
    CSharedPtr<CBrushImage> held = second.GetImages()[0];
    // The image held through the shared pointer is the one brush second uses, so b changes while a
    // keeps tip.png.
    ReadBrushImageFromXml(Parse("<BrushImage image_file=\"other.png\"/>").get(), held);
    EXPECT_EQ(b->GetSourceMask()->GetName(), "other.png");
    EXPECT_EQ(a->GetSourceMask()->GetName(), "tip.png");
}

TEST_F(BrushFileTest, EverySpellingOfAPictureSharesOneMask)
{
    // Pictures come from packs, which ignore case and spelling: 60 spellings of one picture
    // used to make 60 masks, each turned on its own.
    CTemporaryFolder folder(true);
    AddMask("data/gfx/tip.png", 6, 4);
    std::string images;
    for (int i = 0; i < 60; ++i)
    {
        std::string spelling = "data/gfx/tip.png";
        for (size_t c = 0; c < spelling.size(); ++c)
            if ((i >> (c % 6)) & 1)
                spelling[c] = char(std::toupper(static_cast<unsigned char>(spelling[c])));
        images += "<BrushImage image_file=\"" + std::string(i % 3 == 1 ? "./" : "") + spelling + "\"/>";
    }
    // Only the loads made by the read below are counted.
    const int loadsBefore = myFactory.GetLoads();
    CBrush brush;
    ReadBrushFromXml(Parse("<Brush>" + images + "<Repeat>2</Repeat></Brush>").get(), brush);
    ASSERT_EQ(brush.GetImages().size(), 60u);
    for (const CSharedPtr<CBrushImage>& image : brush.GetImages())
        EXPECT_EQ(image->GetSourceMask(), brush.GetImages()[0]->GetSourceMask());
    // All 60 spellings resolve to one mask and a single load.
    EXPECT_EQ(myFactory.GetLoads() - loadsBefore, 1);
}

TEST_F(BrushFileTest, PictureNamesInABrushStayInsideTheProgramFolder)
{
    CTemporaryFolder folder(true);
    AddMask("data/gfx/tip.png", 6, 4);
    // A path inside the temporary folder ending like the accepted name; it is registered, so its
    // absence shows a refusal rather than a failed load.
    const std::string outside = folder.Path("data/gfx/tip.png");
    AddMask(outside, 6, 4);
    AddMask("../tip.png", 6, 4);
    AddMask("/proc/self/cwd/tip.png", 6, 4);
    // Only warnings are captured, so other log lines do not change the count of three.
    test::CLogLevelCapture warnings(LogWarning);
    const int loadsBefore = myFactory.GetLoads();
    CBrush brush;
    ReadBrushFromXml(Parse("<Brush><BrushImage image_file=\"" + outside +
                           "\"/><BrushImage image_file=\"../tip.png\"/>"
                           "<BrushImage image_file=\"/proc/self/cwd/tip.png\"/>"
                           "<BrushImage image_file=\"data/gfx/tip.png\"/><Repeat>2</Repeat></Brush>")
                         .get(),
                     brush);
    // Of the four names only data/gfx/tip.png is loaded, and just once.
    EXPECT_EQ(brush.GetImages().size(), 1u);
    EXPECT_EQ(myFactory.GetLoads() - loadsBefore, 1);
    ASSERT_EQ(warnings.lines.size(), 3u);
    for (const std::string& name :
         {outside, std::string("../tip.png"), std::string("/proc/self/cwd/tip.png")})
    {
        const std::string refusal = "brush image: file name '" + name + "' refused";
        // Each refused name must appear in exactly one warning line.
        EXPECT_EQ(std::count_if(warnings.lines.begin(), warnings.lines.end(),
                                [&](const std::string& line)
                                { return line.find(refusal) != std::string::npos; }),
                  1)
            << name;
    }
}

TEST_F(BrushFileTest, EachBrushFileIsReadOnceHoweverItsNameIsSpelt)
{
    // A level names a brush file for each of its drawings, and may name its own file of a
    // megabyte: a file is read once, and one that gives no brush is told once.
    CTemporaryFolder folder(true);
    AddMask("tip.png", 6, 4);
    const std::string file = folder.Write(
        "data/dev/b.xml", "<Brush><BrushImage image_file=\"tip.png\"/><Repeat>3</Repeat></Brush>");
    // MaxDescriptionFileBytes spaces plus the tags put the file over the size a brush file may
    // have.
    const std::string level = "<Level>" + std::string(MaxDescriptionFileBytes, ' ') + "</Level>";
    folder.Write("level.xml", level);
    test::CLogLevelCapture warnings(LogWarning);
    for (const char* name :
         {"data/dev/b.xml", "data//dev/./b.xml", "data\\dev\\b.xml", "data/dev/../dev/b.xml"})
    {
        CBrush brush;
        // The four spellings are taken as one file, so only the first call reads the disk; the
        // others succeed after it has been removed.
        EXPECT_TRUE(LoadBrushXmlFile(brush, name)) << name;
        EXPECT_EQ(brush.GetImages().size(), 1u) << name;
        EXPECT_FLOAT_EQ(brush.GetStep(), 3.0f) << name;
        // Gone after the first read: the later brushes come from what that read kept.
        std::filesystem::remove(file);
    }
    // A loose file's name in another case names another file, here none.
    for (int i = 0; i < 3; ++i)
    {
        // Each failing name is tried three times, yet only three warnings are expected in all: a
        // name that gives no brush is told once.
        for (const char* name : {"level.xml", "data/dev/missing.xml", "Data//dev/./B.xml"})
        {
            CBrush brush;
            EXPECT_FALSE(LoadBrushXmlFile(brush, name)) << name;
            EXPECT_TRUE(brush.GetImages().empty()) << name;
        }
    }
    ASSERT_EQ(warnings.lines.size(), 3u);
    EXPECT_NE(warnings.lines[0].find("level.xml holds " + std::to_string(level.size()) +
                                     " bytes, more than a brush file may"),
              std::string::npos);
    EXPECT_NE(warnings.lines[1].find("cannot read the brush file data/dev/missing.xml"), std::string::npos);
    EXPECT_NE(warnings.lines[2].find("cannot read the brush file Data//dev/./B.xml"), std::string::npos);
}

TEST_F(BrushFileTest, WrittenBrushReadsBackTheSame)
{
    AddMask("data/gfx/brushes/a.png", 8, 8);
    CBrush brush;
    ReadBrushFromXml(
        Parse("<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"data/gfx/brushes/a.png\"/>"
              "<ScatterVector x=\"1.5\" y=\"0\"/><AngleJitter>0.5</AngleJitter>"
              "<Repeat>4</Repeat><Spacing>0</Spacing></Brush>")
            .get(),
        brush);
    // The type goes out as an attribute, then the image, the scatter and the three values follow
    // as child elements in this order.
    const CXmlNodePtr written = XmlWriteNode(brush, "Brush");
    EXPECT_EQ(DescribeTree(written.get()),
              "Brush(type=brush_normal_alpha){BrushImage(image_file=data/gfx/brushes/a.png) "
              "ScatterVector(x=1.5,y=0) AngleJitter\"0.5\" Repeat\"4\" Spacing\"0\"}");
    CBrush again;
    ReadBrushFromXml(written.get(), again);
    EXPECT_EQ(again.GetType(), brush.GetType());
    EXPECT_EQ(again.GetImages().size(), 1u);
    EXPECT_EQ(again.GetScatter(), brush.GetScatter());
    EXPECT_EQ(again.GetStep(), brush.GetStep());
}

TEST_F(BrushFileTest, BrokenValuesFallBack)
{
    // A missing Repeat, 0, a negative value or text that is no number each gives a step of 1 and
    // one warning; 1e-10 is raised to 0.5 with a warning, while 0.5 passes silently. An unknown
    // type name gives type 0 without a warning. A scatter of 1e30 or -1001 is warned but -1000 is
    // not.
    const struct
    {
        const char* xml;
        float step;
        int type;
        size_t warnings;
    } cases[] = {
        {"<Brush/>", 1.0f, 0, 1}, // no Repeat: a step of 1
        {"<Brush><Repeat>0</Repeat></Brush>", 1.0f, 0, 1},
        {"<Brush><Repeat>-3</Repeat></Brush>", 1.0f, 0, 1},
        {"<Brush><Repeat>abc</Repeat></Brush>", 1.0f, 0, 1},
        {"<Brush type=\"brush_what\"><Repeat>2</Repeat></Brush>", 2.0f, 0, 0},
        {"<Brush><BrushImage/><Repeat>2</Repeat></Brush>", 2.0f, 0, 1}, // no file name
        // A tiny step never ended a stroke's walk; a huge scatter overflowed the stamp's pixel.
        {"<Brush><Repeat>1e-10</Repeat></Brush>", 0.5f, 0, 1},
        {"<Brush><Repeat>0.5</Repeat></Brush>", 0.5f, 0, 0},
        {"<Brush><Repeat>2</Repeat><ScatterVector x=\"1e30\" y=\"-1001\"/></Brush>", 2.0f, 0, 2},
        {"<Brush><Repeat>2</Repeat><ScatterVector x=\"-1000\" y=\"1e38\"/></Brush>", 2.0f, 0, 1},
    };
    // No case names a loadable image, so none has a current image, and on both axes the scatter
    // must end within MaxScatterPixels.
    for (const auto& c : cases)
    {
        CBrush brush;
        CLogCapture log;
        ReadBrushFromXml(Parse(c.xml).get(), brush);
        EXPECT_EQ(brush.GetStep(), c.step) << c.xml;
        EXPECT_EQ(brush.GetType(), c.type) << c.xml;
        EXPECT_EQ(brush.GetCurrentImage(), nullptr) << c.xml;
        EXPECT_EQ(log.lines.size(), c.warnings) << c.xml;
        EXPECT_LE(std::fabs(brush.GetScatter().x), CBrush::MaxScatterPixels) << c.xml;
        EXPECT_LE(std::fabs(brush.GetScatter().y), CBrush::MaxScatterPixels) << c.xml;
    }
}

TEST_F(BrushFileTest, ShippedBrushesLoadFromThePacks)
{
    // The listed files are placed inside packs in a program folder, where LoadBrush finds them by
    // name.
    test::CPackedProgramFolder program(
        {"data/gfx/skribo_brush.xml", "data/gfx/eraser_brush.xml", "data/gfx/skribo_brush_01.png",
         "data/gfx/skribo_brush_02.png", "data/gfx/skribo_brush_03.png", "data/gfx/skribo_brush_04.png",
         "data/gfx/skribo_brush_05.png", "data/gfx/skribo_brush_06.png", "data/gfx/eraser_brush.png"});
    CLogCapture log;
    const std::unique_ptr<CBrush> stroke = LoadBrush("data/gfx/skribo_brush.xml");
    const std::unique_ptr<CBrush> eraser = LoadBrush("data/gfx/eraser_brush.xml");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    EXPECT_EQ(stroke->GetType(), BrushSkribo);
    ASSERT_EQ(stroke->GetImages().size(), 6u);
    for (const CSharedPtr<CBrushImage>& image : stroke->GetImages())
    {
        // Small enough that a stamp on a drawing's outermost point stays in its 5-pixel margin.
        EXPECT_EQ(image->GetWidth(), 10);
        // Index 5 + 10 * 5 is pixel (5, 5) of a 10-wide mask, the tip's centre.
        EXPECT_GT(image->GetSourceMask()->GetValue(5 + 10 * 5), 0u) << "the tip's centre is opaque";
        EXPECT_EQ(image->GetSourceMask()->GetValue(0), 0u) << "the tip's corner is clear";
    }
    EXPECT_GT(stroke->GetStep(), 0.0f);
    EXPECT_EQ(eraser->GetType(), BrushEraser);
    ASSERT_EQ(eraser->GetImages().size(), 1u);
    EXPECT_EQ(eraser->GetImages()[0]->GetWidth(), 32);
}
} // namespace
} // namespace tulk
