// The drawing tool's road from a finished stroke to an object: rope ends, erasing strokes and
// double taps, strokes too small or too short, repairs of degenerate records, the rope
// decision and the body with its drawing.
#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/recognition/cshaperecognizer.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "tulk/gfx/csprite.h"

#include <algorithm>

using tulk::CColor;
using tulk::CPoint;
using tulk::CVector2;

namespace
{
/// Squared world distance beyond which a rope's end is pulled onto its pin (0.2 units).
constexpr float RopeSnapSquared = 0.04f;
/// A stroke with fewer moves makes nothing.
constexpr unsigned LeastStrokeMoves = 5;

// Calls GetGameOptions on every use rather than keeping a copy here, so each finished stroke reads
// the rope and touchpad flags as they stand at that moment.
const COptionsGameplay& Tuning()
{
    return GetGameOptions().GetGameplay();
}

// Screen floats are cut toward zero to whole pixels before the camera maps them, so (10.9, -0.5)
// maps as pixel (10, 0).
CVector2 WorldOf(const CVector2& screen)
{
    return GetCamera().ScreenToWorld(CPoint(static_cast<int>(screen.x), static_cast<int>(screen.y)));
}

// Goes through the camera's integer screen point, so the result always holds whole pixel values.
CVector2 ScreenOf(const CVector2& world)
{
    const CPoint point = GetCamera().WorldToScreen(world);
    return CVector2(static_cast<float>(point.x), static_cast<float>(point.y));
}

// Kept squared so it can be compared with RopeSnapSquared without taking a square root.
float SquaredDistance(const CVector2& a, const CVector2& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Cuts toward zero, the same way WorldOf does.
CPoint ToPoint(const CVector2& v)
{
    return CPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}
} // namespace

// Works in two steps. Rope mode appends the nearest pin other than the start pin to the path. Rope
// fixing then pulls the simplified ends onto their pins when they were drawn too far off.
void CMouseDrawer::AddRopeEnds(bool doubleClick, CMousePath& path) const
{
    if (!myWorld)
        return;
    CUserPinContainer& pins = myWorld->GetTask().GetUserPins();
    // This step runs even for double clicks and when rope fixing is off. Only rope mode and a
    // non-empty simplified path are needed.
    if (myMode == DrawingMode::Rope && !path.SimplifiedPathPoints.empty())
    {
        if (CUserPin* end = pins.NearestPinExcept(WorldOf(path.SimplifiedPathPoints.back()), path.StartPin))
            path.AddPoint(ScreenOf(end->GetWorldPoint()), GetPathTolerances());
    }
    // Fixing needs several things: a single click, the option on, a stroke begun on a pin, and at
    // least two raw and two simplified points.
    if (doubleClick || !Tuning().ropeAllowRopeFixing || !path.StartPin || path.PathPoints.size() < 2 ||
        path.SimplifiedPathPoints.size() < 2)
        return;
    const CVector2 start = WorldOf(path.SimplifiedPathPoints.front());
    const CVector2 end = WorldOf(path.SimplifiedPathPoints.back());
    CUserPin* endPin = PinAt(end);
    // A stroke that ends on no pin, or back on its own start pin, is left as drawn.
    if (!endPin || endPin == path.StartPin)
        return;
    const CVector2 startPin = path.StartPin->GetWorldPoint();
    // For example, a start drawn 0.3 units from its pin gives 0.09, which is more than 0.04, so
    // the pin's screen point is put at the front.
    if (SquaredDistance(start, startPin) > RopeSnapSquared)
        path.SimplifiedPathPoints.insert(path.SimplifiedPathPoints.begin(), ScreenOf(startPin));
    if (SquaredDistance(end, endPin->GetWorldPoint()) > RopeSnapSquared)
        path.SimplifiedPathPoints.push_back(ScreenOf(endPin->GetWorldPoint()));
}

// Replayed strokes carry no live moves. The count is raised to at least LeastStrokeMoves so the
// short-stroke test passes, then put back. A live count of 2 becomes 5 for the call and 2 again
// afterwards.
void CMouseDrawer::DrawRecordedStroke(int flag, CMousePath& path)
{
    const unsigned live = myMoveCount;
    myMoveCount = std::max(myMoveCount, LeastStrokeMoves);
    MakeObjectFromStroke(flag != 0, path);
    myMoveCount = live;
}

// Rope ends are added before the listener sees the path. A recorder therefore stores the stroke
// with its snapped ends, and replay adds them again to the same points.
bool CMouseDrawer::MakeObjectFromStroke(bool doubleClick, CMousePath& path)
{
    AddRopeEnds(doubleClick, path);
    if (myListener)
        myListener->OnMousePath(path);
    // The raw points are copied out now, because path.Clear below empties the path. MakeObject
    // still needs them for the body's drawing.
    const std::vector<CVector2> rawPoints = path.GetPathPoints();
    CShapeRecord record = RecognizeDrawnShape(path);
    tulk::CSharedPtr<tulk::CSprite> sprite =
        myBrush ? myBrush->GetImage() : tulk::CSharedPtr<tulk::CSprite>();
    // Without a brush picture, the stroke is drawn again from its raw points. It is centred on the
    // middle of the path's screen bounds.
    if (!sprite.Get() && !rawPoints.empty())
    {
        const CVector2 middle((path.RectMin.x + path.RectMax.x) / 2.0f,
                              (path.RectMin.y + path.RectMax.y) / 2.0f);
        CSkriboDrawingData drawing(rawPoints, GetBrushColor(), ToPoint(middle));
        sprite = CreateDrawing(&drawing);
    }
    // Clears the path. It answers true for a dropped stroke and false for an erase, matching the
    // erase-mode branch below.
    const auto consumeNothing = [&](bool erase)
    {
        path.Clear();
        if (erase)
        {
            EraseAt(myPosition);
            TellRightClick();
        }
        return !erase;
    };
    // Tries each simplified point, cut to whole pixels, in turn. It stops at the first one that
    // erases something, so one stroke erases at most one thing.
    if (myMode == DrawingMode::Erase)
    {
        for (const CVector2& point : path.SimplifiedPathPoints)
        {
            if (EraseAt(CVector2(static_cast<float>(static_cast<int>(point.x)),
                                 static_cast<float>(static_cast<int>(point.y)))))
                break;
        }
        path.Clear();
        TellRightClick();
        return false;
    }
    if (Tuning().touchpadControlsInUse && doubleClick)
        return consumeNothing(true);
    // The size test needs at least three raw points and a world. The move test always applies, so
    // a live stroke of 4 moves makes nothing.
    if ((rawPoints.size() >= 3 && myWorld && IsSmallPath(record)) || myMoveCount < LeastStrokeMoves)
        return consumeNothing(false);
    // Degenerate records become the box of what was drawn, where it was drawn.
    if ((record.type == ShapeType::Box || record.type == ShapeType::Circle) && record.size.x == 0.0f &&
        record.size.y == 0.0f)
    {
        // The path's bounds corners are added, so the box covers the whole drawn area even when
        // the raw points are few.
        std::vector<CVector2> worldPoints;
        for (const CVector2& p : rawPoints)
            worldPoints.push_back(WorldOf(p));
        worldPoints.push_back(WorldOf(path.RectMin));
        worldPoints.push_back(WorldOf(path.RectMax));
        record = GetBoundingBoxShape(worldPoints);
    }
    else if (record.type == ShapeType::Polygon && record.points.size() < 3)
    {
        // Record points are offsets from the centre. Adding the centre back gives world points for
        // the box.
        std::vector<CVector2> worldPoints;
        for (const CVector2& offset : record.points)
            worldPoints.push_back(offset + record.centre);
        record = GetBoundingBoxShape(worldPoints);
    }
    // The path is emptied before the object is made; everything still needed is held in rawPoints,
    // record and sprite.
    path.Clear();
    // A rope needs both the first and the last shape point to lie on pins. They may be the same
    // pin only when one-pin ropes are allowed.
    if (Tuning().ropeInUse && record.points.size() >= 2 && myWorld)
    {
        CUserPin* first = PinAt(record.centre + record.points.front());
        CUserPin* last = PinAt(record.centre + record.points.back());
        if (first && last && (Tuning().ropeOnePinRopesInUse || first != last))
            record.type = ShapeType::Rope;
    }
    // The rope-drawing setting overrides every recognised shape, including one that was just
    // repaired.
    if (myRopeDrawings)
        record.type = ShapeType::Rope;
    MakeObject(record, rawPoints, sprite);
    return true;
}

void CMouseDrawer::MakeObject(CShapeRecord& record, const std::vector<CVector2>& rawPoints,
                              const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    if (!myWorld)
        return;
    // The sprite and the record's angle go to the world with the body. Static and removeable come
    // from this tool's settings.
    CDrawnBody drawn(record);
    drawn.sprite = sprite;
    // The stroke was painted as drawn: it is turned by the record's angle already.
    drawn.pictureAngle = record.angle;
    drawn.isStatic = myStaticDrawings;
    drawn.removeable = myGameFlag;
    b2Body* body = nullptr;
    switch (record.type)
    {
    case ShapeType::Box:
    case ShapeType::Circle:
        body = myWorld->AddObject(drawn);
        break;
    case ShapeType::Polygon:
        body = myWorld->AddPolygon(drawn);
        break;
    case ShapeType::Stroke:
        body = myWorld->AddStroke(drawn);
        break;
    case ShapeType::Rope:
    {
        // The rope colour swaps the red and blue channels and is fully opaque. A rope returns
        // early, so it gets no graphics bridge drawing and no undo state.
        const CColor color = GetBrushColor();
        myWorld->AddRope(drawn, CColor(color.b, color.g, color.r, 255));
        return;
    }
    }
    // The bridge's drawing is anchored at the screen point of the record's centre and takes the
    // brush's file when there is a brush.
    if (CSkriboGraphicsBridge* bridge = GetBridge(body))
    {
        bridge->UpdateSprites();
        auto drawing = std::make_unique<CSkriboDrawingData>(rawPoints, GetBrushColor(),
                                                            GetCamera().WorldToScreen(record.centre));
        if (myBrush)
            drawing->BrushFile = myBrush->GetBrushFile();
        bridge->AddDrawing(std::move(drawing));
    }
    // The picture stays where it was painted, turning about the body's centre of mass.
    myWorld->UpdateUndoState();
}
