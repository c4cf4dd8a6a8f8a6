// Drawn bodies keep their pictures on them through what the editor does to a level: it rebuilds
// the world from the level written to memory (a test run, undo, redo), and saves and opens it.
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

    /// Makes the body as the drawing tool does: the stroke's picture, painted where it was
    /// drawn, becomes the body's picture, and the stroke its drawing, centred on the body's
    /// origin. Answers where the pictures were painted (a rope's as its pieces show them).
    std::vector<CRect> Draw(const CDrawnCase& drawn)
    {
        const CCamera& camera = GetCamera();
        CShapeRecord record;
        record.type = drawn.type;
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
            return Pictures(drawn.name, "as made");
        }
        CSkriboDrawingData stroke(drawn.stroke, Ink, CPoint(int(middle.x), int(middle.y)));
        CDrawnBody body(record);
        body.sprite = CreateDrawing(&stroke);
        const CRect painted = body.sprite->GetRect();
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
        return {painted};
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
};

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
        const std::vector<CRect> asDrawn = Draw(drawn);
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
