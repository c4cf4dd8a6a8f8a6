// Drawn bodies show their pictures where they were drawn, from the moment they are made and
// through what the editor does to a level: it rebuilds the world from the level written to
// memory (a test run, undo, redo), and saves and opens it.
#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/drawnbody.h"

#include "tests/skribo_full/level/leveltestsupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace
{
using tulk::CPoint;
using tulk::CRect;
using tulk::CVector2;

/// One kind of drawn thing: the stroke as drawn (screen pixels) and what the recogniser made
/// of it.
struct CDrawnCase
{
    const char* name;
    ShapeType type;
    std::vector<CVector2> stroke;
    /// Box and circle: the recognised size, pixels.
    CVector2 sizePixels;
    /// The recognised turn, radians: the stroke was drawn turned.
    float angle = 0.0f;
};

/// Where a kind of drawn thing shows its pictures: as the drawing tool painted them, and as
/// reading a level paints them again from the strokes.
struct CDrawnPlaces
{
    std::vector<CRect> painted;
    std::vector<CRect> read;
};

std::vector<CVector2> Circle(const CVector2& centre, float radius)
{
    std::vector<CVector2> points;
    for (int k = 0; k <= 24; ++k)
    {
        const float angle = 2.0f * 3.14159265f * float(k) / 24.0f;
        points.push_back(centre + CVector2(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return points;
}

CVector2 Middle(const std::vector<CVector2>& points)
{
    CVector2 low = points.front();
    CVector2 high = points.front();
    for (const CVector2& p : points)
    {
        low = CVector2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CVector2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return (low + high) * 0.5f;
}

class DrawnPicturesTest : public level_test::LevelTest
{
protected:
    DrawnPicturesTest()
    {
        for (int index = 1; index <= 5; ++index)
            factory.AddPicture(CPhysicsTask::RopeSpriteFile(RopeColour, index), 64, 14);
    }

    /// Who paints the body's first picture.
    enum class PaintedBy
    {
        Brush,  // the drawing tool's brush, under the stylus
        Reader, // the level reader, from the stroke
    };

    /// Makes the body as the drawing tool does: the brush paints the stroke where it is drawn
    /// and that picture, turning about its middle, becomes the body's (or the picture the reader
    /// paints from the stroke); the stroke becomes its drawing, centred on the body's origin. A
    /// rope's pieces show pictures of their own.
    CDrawnPlaces Draw(const CDrawnCase& drawn, PaintedBy paintedBy = PaintedBy::Brush)
    {
        const CCamera& camera = GetCamera();
        CShapeRecord record;
        record.type = drawn.type;
        record.angle = drawn.angle;
        const CVector2 middle = Middle(drawn.stroke);
        // The recogniser centres a closed outline on its centroid (here on its middle: where the
        // origin lies does not matter to the picture); an open line's centroid is not computed,
        // so its centre is the screen's corner and its offsets are absolute.
        const CVector2 centre = drawn.type == ShapeType::Stroke ? CVector2() : middle;
        record.centre = camera.ScreenToWorld(centre);
        record.size =
            CVector2(drawn.sizePixels.x / camera.GetScale().x, drawn.sizePixels.y / camera.GetScale().y);
        for (const CVector2& p : drawn.stroke)
            record.points.push_back(
                CVector2((p.x - centre.x) / camera.GetScale().x, (p.y - centre.y) / camera.GetScale().y));
        if (drawn.type == ShapeType::Rope)
        {
            task.AddRope(record.centre, 0.0f, record.points, false, RopeColour);
            const std::vector<CRect> pieces = Pictures(drawn.name, "as made");
            return {pieces, pieces};
        }
        CDrawnBody body(record);
        CSkriboDrawingData stroke(drawn.stroke, Ink, CPoint(int(middle.x), int(middle.y)));
        body.sprite = paintedBy == PaintedBy::Brush ? Paint(drawn.stroke) : CreateDrawing(&stroke);
        body.pictureAngle = drawn.angle;
        const CRect painted = body.sprite->GetRect();
        const CRect read = CreateDrawing(&stroke)->GetRect();
        b2Body* made = nullptr;
        if (drawn.type == ShapeType::Polygon)
            made = task.AddPolygonBody(body);
        else if (drawn.type == ShapeType::Stroke)
            made = task.AddStrokeBody(body);
        else
            made = task.AddPrimitiveBody(body);
        CSkriboGraphicsBridge* bridge = GetBridge(made);
        EXPECT_NE(bridge, nullptr) << drawn.name;
        if (bridge)
        {
            bridge->UpdateSprites();
            bridge->AddDrawing(
                std::make_unique<CSkriboDrawingData>(drawn.stroke, Ink, camera.WorldToScreen(record.centre)));
        }
        return {{painted}, {read}};
    }

    /// The stroke's picture as the drawing tool's brush paints it under the stylus.
    tulk::CSharedPtr<tulk::CSprite> Paint(const std::vector<CVector2>& stroke)
    {
        brush.BeginPaint(CPoint(int(stroke.front().x), int(stroke.front().y)));
        for (const CVector2& p : stroke)
            brush.PaintAt(CPoint(int(p.x), int(p.y)));
        return brush.GetImage();
    }

    /// The pictures of the level's bodies, left to right; each turns about a point of itself,
    /// the body's centre of mass.
    std::vector<CRect> Pictures(const std::string& name, const std::string& stage)
    {
        std::vector<CRect> pictures;
        for (const b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        {
            const CSkriboGraphicsBridge* bridge = GetBridge(body);
            const tulk::CSprite* picture = bridge ? bridge->GetMainSprite() : nullptr;
            if (!picture)
                continue;
            const CRect place = picture->GetRect();
            const CVector2 turn = picture->GetCenterPosition();
            EXPECT_TRUE(turn.x >= float(place.x) && turn.x <= float(place.x + place.w) &&
                        turn.y >= float(place.y) && turn.y <= float(place.y + place.h))
                << name << ", " << stage << ": the picture at " << place.x << ", " << place.y
                << " turns about " << turn.x << ", " << turn.y;
            pictures.push_back(place);
        }
        std::sort(pictures.begin(), pictures.end(), [](const CRect& a, const CRect& b) { return a.x < b.x; });
        return pictures;
    }

    static constexpr tulk::CColor RopeColour{0, 0, 221, 255};
    static constexpr tulk::CColor Ink{200, 40, 40, 255};
    CDrawingBrush brush;
};

/// A square of the side about the middle, turned by the angle: its corners, closed.
std::vector<CVector2> TurnedSquare(const CVector2& middle, float side, float angle)
{
    std::vector<CVector2> corners;
    for (const CVector2 corner : {CVector2(-1, -1), CVector2(1, -1), CVector2(1, 1), CVector2(-1, 1)})
    {
        CVector2 p = corner * (side * 0.5f);
        p.Rotate(angle);
        corners.push_back(middle + p);
    }
    corners.push_back(corners.front());
    return corners;
}

TEST_F(DrawnPicturesTest, EveryDrawnKindShowsItsPictureWhereItWasDrawnAtOnceAndThroughRebuildsASaveAndALoad)
{
    const CDrawnCase cases[] = {
        {"box", ShapeType::Box, {{300, 200}, {400, 200}, {400, 260}, {300, 260}, {300, 200}}, {100, 60}},
        {"turned box", ShapeType::Box, TurnedSquare({400, 200}, 80, 0.5f), {80, 80}, 0.5f},
        {"circle", ShapeType::Circle, Circle({500, 200}, 30), {60, 60}},
        // A triangle's centre of mass lies a sixth of its height below its middle.
        {"polygon", ShapeType::Polygon, {{200, 300}, {300, 300}, {250, 150}}, {}},
        {"line", ShapeType::Stroke, {{300, 400}, {450, 415}, {600, 430}}, {}},
        {"curved line", ShapeType::Stroke, {{300, 200}, {340, 300}, {400, 330}, {460, 300}, {500, 200}}, {}},
        {"rope piece", ShapeType::Rope, {{300, 150}, {400, 150}, {500, 150}}, {}},
    };
    for (const CDrawnCase& drawn : cases)
    {
        task.ClearLevel();
        const CDrawnPlaces places = Draw(drawn);
        for (const char* stage : {"as drawn", "rebuilt", "rebuilt again", "saved and opened"})
        {
            const std::string name = stage;
            if (name == "saved and opened")
                Read(Write());
            else if (name != "as drawn")
                level.LoadLevelFromXml(level.SaveLevelToXml().get());
            const std::vector<CRect>& expected = name == "as drawn" ? places.painted : places.read;
            const std::vector<CRect> pictures = Pictures(drawn.name, stage);
            ASSERT_EQ(pictures.size(), expected.size()) << drawn.name << ", " << stage;
            for (size_t i = 0; i < pictures.size(); ++i)
            {
                EXPECT_LE(std::abs(pictures[i].x - expected[i].x), 1) << drawn.name << ", " << stage;
                EXPECT_LE(std::abs(pictures[i].y - expected[i].y), 1) << drawn.name << ", " << stage;
            }
        }
    }
}
TEST_F(DrawnPicturesTest, EveryDrawnKindKeepsItsPictureOnItsBodyThroughRebuildsASaveAndALoad)
{
    const CDrawnCase cases[] = {
        {"box", ShapeType::Box, {{300, 200}, {400, 200}, {400, 260}, {300, 260}, {300, 200}}, {100, 60}},
        {"circle", ShapeType::Circle, Circle({500, 200}, 30), {60, 60}},
        {"polygon", ShapeType::Polygon, {{200, 300}, {300, 300}, {250, 220}}, {}},
        {"line", ShapeType::Stroke, {{300, 400}, {450, 415}, {600, 430}}, {}},
        {"rope piece", ShapeType::Rope, {{300, 150}, {400, 150}, {500, 150}}, {}},
    };
    for (const CDrawnCase& drawn : cases)
    {
        task.ClearLevel();
        const std::vector<CRect> asDrawn = Draw(drawn, PaintedBy::Reader).painted;
        for (const char* stage : {"rebuilt", "rebuilt again", "saved and opened"})
        {
            if (std::string(stage) == "saved and opened")
                Read(Write());
            else
                level.LoadLevelFromXml(level.SaveLevelToXml().get());
            const std::vector<CRect> pictures = Pictures(drawn.name, stage);
            ASSERT_EQ(pictures.size(), asDrawn.size()) << drawn.name << ", " << stage;
            for (size_t i = 0; i < pictures.size(); ++i)
            {
                EXPECT_LE(std::abs(pictures[i].x - asDrawn[i].x), 1) << drawn.name << ", " << stage;
                EXPECT_LE(std::abs(pictures[i].y - asDrawn[i].y), 1) << drawn.name << ", " << stage;
            }
        }
    }
}
} // namespace
