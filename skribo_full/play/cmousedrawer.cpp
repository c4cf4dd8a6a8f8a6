/*
 * Turns pointer input into strokes, pins, ropes, erasing and ball kicks for a drawing world, and
 * keeps the cursor stack in step. Construction pushes the draw cursor and destruction pops it. A
 * left press starts a stroke, places a pin, or starts a rope from the nearest pin. Moves paint the
 * brush and extend the path, and the release hands the path to MakeObjectFromStroke. Hovering over
 * the ball pushes a kick cursor and leaving pops it. A kick starts a recharge bar that Update
 * advances each step, and the hover cursor follows that bar's state.
 */
#include "skribo_full/play/cmousedrawer.h"

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/cstepaccumulator.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/recognition/cshaperecognizer.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/csprite.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/random.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

using tulk::CColor;
using tulk::CPoint;
using tulk::CVector2;

namespace
{
// Masks are compared by equality, so pressing both buttons at once (mask 5) matches neither.
constexpr int LeftButton = 1;
constexpr int RightButton = 4;
/// A button-up after fewer moves is a tap (two taps in time make a double tap).
constexpr unsigned TapMoves = 3;
// The smallest side a bounding box gets, so that a straight stroke still makes a box with some
// thickness.
constexpr float LeastBoxSide = 0.05f;

const COptionsGameplay& Tuning()
{
    return GetGameOptions().GetGameplay();
}

CPoint ToPoint(const CVector2& v)
{
    return CPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}

float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

/// Red and blue exchanged, as the cursor and the rope take colours.
CColor SwapRedBlue(const CColor& color)
{
    // Used for the cursor colour in SetColor.
    return CColor(color.b, color.g, color.r, color.a);
}

uint32_t GameTime()
{
    return tulk::GetGlobalTimer().GetTime();
}
} // namespace

CMouseDrawer::CMouseDrawer(IDrawingWorld* world) : myWorld(world), myBrush(std::make_unique<CDrawingBrush>())
{
    GetCursorManager().PushCursor(CCursorManager::Draw);
}

CMouseDrawer::~CMouseDrawer()
{
    // The manager is made on first use, so popping after it was deleted at shut-down would make a
    // new one.
    if (CCursorManager::SingletonExists())
        GetCursorManager().PopCursor();
}

CVector2 CMouseDrawer::ToWorld(const CVector2& screen)
{
    // The fractional screen coordinates are truncated.
    return GetCamera().ScreenToWorld(CPoint(static_cast<int>(screen.x), static_cast<int>(screen.y)));
}

CVector2 CMouseDrawer::ToScreen(const CVector2& world)
{
    const CPoint point = GetCamera().WorldToScreen(world);
    return CVector2(static_cast<float>(point.x), static_cast<float>(point.y));
}

bool CMouseDrawer::ShowsCustomCursors() const
{
    return myCustomCursors && Tuning().customCursorsInUse;
}

CColor CMouseDrawer::GetBrushColor() const
{
    return myBrush ? myBrush->GetColor() : CColor(0, 0, 0, 255);
}

bool CMouseDrawer::FindBall(CVector2& centre) const
{
    if (!myWorld || !myWorld->GetTask().GetWorld())
        return false;
    for (const b2Body* body = myWorld->GetTask().GetWorld()->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (bridge && bridge->IsBall())
        {
            centre = GetBodyPosition(body);
            return true;
        }
    }
    return false;
}

CUserPin* CMouseDrawer::PinAt(const CVector2& world) const
{
    if (!myWorld)
        return nullptr;
    return myWorld->GetTask().GetUserPins().PinAt(world, Tuning().ropeUserPinExtraRadius);
}

void CMouseDrawer::OnMouseButtonDown(int buttonMask)
{
    myMoveCount = 0;
    const CVector2 world = ToWorld(myPosition);
    // A kick comes before anything else: left kicks towards +x, right towards -x.
    if ((buttonMask == LeftButton || buttonMask == RightButton) && myOverBall &&
        TryKickBall(myPosition, CVector2(buttonMask == LeftButton ? 1.0f : -1.0f, 0.0f)))
        return;
    // A hidden cursor blocks drawing, pins, ropes and erasing.
    if (GetCursorManager().GetCursorId() == CCursorManager::Hidden)
        return;
    if (buttonMask == LeftButton && !myDrawing)
    {
        if (myMode == DrawingMode::Pin)
        {
            AddGamePin(world);
            return;
        }
        if (myMode == DrawingMode::Rope)
        {
            // A rope needs at least two pins. Its path starts at the nearest pin's screen point,
            // before StartStroke adds the pointer position.
            if (!myWorld || myWorld->GetTask().GetUserPins().GetPins().size() < 2)
                return;
            CUserPin* start = myWorld->GetTask().GetUserPins().NearestPin(world);
            myPath.AddPoint(ToScreen(start->GetWorldPoint()), GetPathTolerances());
            StartStroke();
            myPath.StartPin = start;
            return;
        }
        StartStroke();
        // A plain stroke records the pin under the press point, or null.
        myPath.StartPin = PinAt(world);
        return;
    }
    // The right button erases only when the option allows it.
    if (buttonMask == RightButton && Tuning().useTheRightMouseButton)
    {
        EraseAt(myPosition);
        TellRightClick();
    }
}

void CMouseDrawer::StartStroke()
{
    myClickPosition = myPosition;
    myDrawing = true;
    myPath.AddPoint(myPosition, GetPathTolerances());
    if (myBrush)
        myBrush->BeginPaint(ToPoint(myPosition));
}

void CMouseDrawer::OnMouseMove(float x, float y)
{
    ++myMoveCount;
    myPosition = CVector2(x, y);
    if (myDrawing)
    {
        // Any move while drawing marks the stroke as no longer a click.
        myClickPosition = CVector2(-1.0f, -1.0f);
        if (myBrush)
            myBrush->PaintAt(ToPoint(myPosition));
        myPath.AddPoint(myPosition, GetPathTolerances());
    }
    UpdateBallHover();
}

void CMouseDrawer::OnMouseButtonUp(int buttonMask)
{
    const uint32_t now = GameTime();
    // For example, with a limit of 300, ups at 1000 and 1200 with two moves in between make a
    // double tap.
    const bool doubleClick =
        now - myLastButtonUp < Tuning().touchpadDoubleClickTime && myMoveCount < TapMoves;
    // The time is recorded for every button up, even when no stroke is being drawn.
    myLastButtonUp = now;
    if (!myDrawing || buttonMask != LeftButton)
        return;
    myDrawing = false;
    const bool consumed = MakeObjectFromStroke(doubleClick, myPath);
    // A new random colour is picked only after a stroke that moved was made into an object.
    if (myMoveCount != 0 && consumed && myRandomColor)
        PickRandomEntry();
}

std::vector<CVector2> CMouseDrawer::TakeStrokePoints()
{
    myDrawing = false;
    std::vector<CVector2> points = myPath.GetPathPoints();
    myPath.Clear();
    return points;
}

void CMouseDrawer::UpdateBallHover()
{
    if (myDrawing || IgnoresBall() || GetCursorManager().GetCursorId() == CCursorManager::Hidden)
        return;
    CVector2 ball;
    const float radius = Tuning().skriboBallRadius;
    // Distances are compared squared: with a radius of 0.5, the pointer must be within 0.25
    // squared of the ball.
    if (FindBall(ball) && SquaredDistance(ToWorld(myPosition), ball) < radius * radius)
    {
        // The cursor is pushed only on entering and popped only on leaving, so each hover holds
        // exactly one push.
        if (myOverBall)
            return;
        myOverBall = true;
        if (ShowsCustomCursors())
            GetCursorManager().PushCursor(myKickBar ? CCursorManager::CantKickBall
                                                    : CCursorManager::KickBall);
        return;
    }
    if (!myOverBall)
        return;
    myOverBall = false;
    if (ShowsCustomCursors())
        GetCursorManager().PopCursor();
}

void CMouseDrawer::LeaveBall()
{
    myOverBall = false;
    GetCursorManager().PopCursor();
    // Replaying the move runs the hover test again, which pushes the cursor that matches the
    // current bar state.
    OnMouseMove(myPosition.x, myPosition.y);
}

bool CMouseDrawer::TryKickBall(const CVector2& point, const CVector2& direction)
{
    const COptionsGameplay& tuning = Tuning();
    if (!tuning.ballClickForceInUse)
        return false;
    // During a recharge the press is used up without a kick, so it does not draw.
    if (myKickBar)
        return true;
    CVector2 ball;
    if (!myWorld || !FindBall(ball) ||
        !(SquaredDistance(ToWorld(point), ball) < tuning.skriboBallRadius * tuning.skriboBallRadius))
        return false;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const CVector2 unit = length > 0.0f ? CVector2(direction.x / length, direction.y / length) : CVector2();
    // For the two horizontal directions that presses use, atan2 gives 0 and pi, so the sign is +1
    // for both. Only a negative y component gives -1.
    const float sign = std::atan2(unit.y, unit.x) < 0.0f ? -1.0f : 1.0f;
    myWorld->KickBall(CVector2(unit.x * tuning.ballClickForceLinear, unit.y * tuning.ballClickForceLinear),
                      tuning.ballClickForceAngular * sign);
    if (myListener)
    {
        if (direction.x > 0.0f)
            myListener->OnLeftClick(ToPoint(myPosition));
        else
            myListener->OnRightClick(ToPoint(myPosition));
    }
    // A timeout of zero means there is no recharge.
    if (tuning.ballClickTimeout != 0)
        myKickBar = std::make_unique<CBallKickBar>(tuning.ballClickTimeout);
    if (myOverBall && ShowsCustomCursors())
        LeaveBall();
    return true;
}

void CMouseDrawer::Update()
{
    // Runs the hover test again each step, so the cursor changes when the ball moves under a still
    // pointer.
    if (ShowsCustomCursors() && !myDrawing)
        OnMouseMove(myPosition.x, myPosition.y);
    if (!myKickBar)
        return;
    myKickBar->Update(CStepAccumulator::StepMs);
    // True while the cant-kick cursor is shown.
    const bool canKickCursor = GetCursorManager().GetCursorId() == CCursorManager::CantKickBall;
    if (myKickBar->IsDone())
    {
        myKickBar.reset();
        if (myOverBall && ShowsCustomCursors() && canKickCursor)
        {
            LeaveBall();
            return;
        }
    }
    // The hover cursor always follows the recharge state.
    if (myOverBall && ShowsCustomCursors() && (myKickBar != nullptr) != canKickCursor)
        LeaveBall();
}

void CMouseDrawer::StartLevel()
{
    // Starting a level clears the same state as ending one.
    EndLevel();
}

void CMouseDrawer::EndLevel()
{
    myKickBar.reset();
    if (myDrawing)
    {
        // An unfinished stroke is dropped.
        TakeStrokePoints();
        if (myBrush)
            myBrush->GetImage();
    }
    // Pops the hover cursor so that no kick cursor outlives the level.
    if (!myOverBall)
        return;
    myOverBall = false;
    if (ShowsCustomCursors())
        GetCursorManager().PopCursor();
}

void CMouseDrawer::SetColor(const CColor& color)
{
    if (myBrush)
        myBrush->SetColor(color);
    if (ShowsCustomCursors())
        GetCursorManager().SetColor(SwapRedBlue(color));
}

void CMouseDrawer::SetBrushFile(const std::string& fileName)
{
    if (myBrush)
        myBrush->SetBrushFile(fileName);
}

bool CMouseDrawer::EraseAt(const CVector2& point)
{
    return myWorld && myWorld->EraseAt(ToWorld(point));
}

bool CMouseDrawer::AddGamePin(const CVector2& worldPoint)
{
    return myWorld && myWorld->AddGamePin(worldPoint, GetBrushColor());
}

void CMouseDrawer::TellRightClick()
{
    if (myListener)
        myListener->OnRightClick(ToPoint(myPosition));
}

void CMouseDrawer::PickRandomEntry()
{
    if (!myColorList.empty())
        SetColor(myColorList[tulk::RandomInt(0, static_cast<int>(myColorList.size()) - 1)]);
}

bool CMouseDrawer::IsSmallPath(const CShapeRecord& record)
{
    const CVector2& limit = Tuning().userPinMaxWidths;
    const float width = record.boundsMax.x - record.boundsMin.x;
    const float height = record.boundsMax.y - record.boundsMin.y;
    // The path must be strictly under both limits.
    return width >= 0.0f && width < limit.x && height >= 0.0f && height < limit.y;
}

CShapeRecord CMouseDrawer::GetBoundingBoxShape(const std::vector<CVector2>& points)
{
    // Starts from far extremes. With no points at all, both sides end up clamped to LeastBoxSide.
    CVector2 low(100000.0f, 100000.0f);
    CVector2 high(-100000.0f, -100000.0f);
    for (const CVector2& p : points)
    {
        low = CVector2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CVector2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    CShapeRecord box;
    box.type = ShapeType::Box;
    box.angle = 0.0f;
    box.weight = 0.91f;
    // For example, the points (0,0) and (2,0) give a size of (2, 0.05) and a centre of (1, 0.025).
    box.size = CVector2(std::max(high.x - low.x, LeastBoxSide), std::max(high.y - low.y, LeastBoxSide));
    box.centre = CVector2(low.x + box.size.x / 2.0f, low.y + box.size.y / 2.0f);
    box.boundsMin = low;
    box.boundsMax = high;
    return box;
}
