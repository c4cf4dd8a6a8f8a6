/*
 * Wraps a CPhysicsTask that it owns and sits between user actions and that task: drawing shapes,
 * ropes and pins, erasing, and kicking the ball. Shape adds first pass a size or point-count
 * check, then go through one path that tells listeners about the drawn shape and may attach pins
 * to the new body. Most state-changing calls end by calling the undo snapshot callback, and game
 * events are sent to every listener of the task.
 */
#include "skribo_full/world/cphysicstaskfacade.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/world/bodyqueries.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/util/clogger.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <sstream>

using tulk::CVector2;

namespace
{
/// A snapshot slower than this is flagged in the log, milliseconds.
constexpr uint32_t SlowSnapshotMilliseconds = 500;

/// The game pin's sprite for the pen colour, picked by its red byte.
const char* GamePinSprite(const tulk::CColor& colour)
{
    // Only the red byte decides, so any colour with red 55 gets the second sprite whatever its
    // green and blue. Any red not listed falls back to game_pin_01.
    switch (colour.r)
    {
    case 55:
        return "data/gfx/game_pin_02.xml";
    case 102:
        return "data/gfx/game_pin_03.xml";
    default:
        return "data/gfx/game_pin_01.xml";
    }
}
} // namespace

CPhysicsTaskFacade::CPhysicsTaskFacade() : myTask(std::make_unique<CPhysicsTask>()) {}

b2Body* CPhysicsTaskFacade::AddDrawnBody(const CDrawnBody& drawn,
                                         b2Body* (CPhysicsTask::*build)(const CDrawnBody&))
{
    // Listeners hear of the drawn shape before it is built, even when the build then returns null.
    for (IPhysicsTaskListener* listener : myTask->GetTaskListeners())
        listener->OnObjectDrawn(drawn.shapeType);
    b2Body* body = (myTask.get()->*build)(drawn);
    if (body && myAttachPins)
        myTask->GetUserPins().AttachPinsToBody(body);
    return body;
}

b2Body* CPhysicsTaskFacade::AddObject(const CDrawnBody& drawn)
{
    // Both sides must exceed the minimum, so a NaN size fails too. A circle whose y is not above
    // the minimum is refused here, though CreatePrimitiveBody checks only x for circles.
    if (!(drawn.size.x > CPhysicsTask::MinObjectSize && drawn.size.y > CPhysicsTask::MinObjectSize))
    {
        if (drawn.size.x == 0.0f && drawn.size.y == 0.0f)
            tulk::LogLine(tulk::LogSuccess, "Object from hell");
        std::ostringstream line;
        line << "No AddObject called, because: " << drawn.size.x << ", " << drawn.size.y;
        tulk::LogLine(tulk::LogSuccess, line.str());
        return nullptr;
    }
    return AddDrawnBody(drawn, &CPhysicsTask::AddPrimitiveBody);
}

b2Body* CPhysicsTaskFacade::AddPolygon(const CDrawnBody& drawn)
{
    // A polygon needs at least three points to enclose an area; strokes and ropes need two.
    if (drawn.outline.size() < 3)
        return nullptr;
    return AddDrawnBody(drawn, &CPhysicsTask::AddPolygonBody);
}

b2Body* CPhysicsTaskFacade::AddStroke(const CDrawnBody& drawn)
{
    if (drawn.outline.size() < 2)
        return nullptr;
    return AddDrawnBody(drawn, &CPhysicsTask::AddStrokeBody);
}

void CPhysicsTaskFacade::AddRope(const CDrawnBody& drawn, const tulk::CColor& colour)
{
    if (drawn.outline.size() < 2)
        return;
    // The event is sent before the rope is made, and the undo state is taken afterwards.
    TellGameEvent(GameEvent::DrawRope);
    myTask->AddRope(drawn.position, drawn.angle, drawn.outline, drawn.removeable, colour);
    UpdateUndoState();
}

bool CPhysicsTaskFacade::EraseAt(const CVector2& point)
{
    // The undo state is taken even when nothing was erased, but the event is sent only after a
    // real erase.
    const bool erased = myTask->EraseBodyAt(point, false);
    UpdateUndoState();
    if (erased)
        TellGameEvent(GameEvent::EraseObject);
    return erased;
}

void CPhysicsTaskFacade::KickBall(const CVector2& force, float torque)
{
    myTask->KickBall(force, torque);
    // A kick with zero horizontal force still reaches the task but sends no event.
    if (force.x > 0.0f)
        TellGameEvent(GameEvent::BallClickLeft);
    else if (force.x < 0.0f)
        TellGameEvent(GameEvent::BallClickRight);
}

tulk::CSharedPtr<CSkriboDrawingData> CPhysicsTaskFacade::CreateBallAndStarDrawings() const
{
    // Ownership moves from the unique pointer into the shared pointer, which exposes the group
    // through its base drawing type.
    return tulk::CSharedPtr<CSkriboDrawingData>(myTask->CreateBallAndStarDrawings().release());
}

std::vector<b2Body*> CPhysicsTaskFacade::GetAllBodies() const
{
    std::vector<b2Body*> bodies;
    for (b2Body* body = myTask->GetWorld()->GetBodyList(); body; body = body->GetNext())
        bodies.push_back(body);
    return bodies;
}

bool CPhysicsTaskFacade::AddGamePin(const CVector2& position, const tulk::CColor& colour)
{
    std::ostringstream line;
    line << "Game pin colour " << colour.Packed();
    tulk::LogLine(tulk::LogSuccess, line.str());
    // The pin is made fully opaque, but its sprite is chosen from the incoming colour.
    const tulk::CColor opaque(colour.r, colour.g, colour.b, 255);
    const bool added = myTask->AddUserPin(position, GamePinSprite(colour), opaque);
    if (added)
    {
        for (IPhysicsTaskListener* listener : myTask->GetTaskListeners())
            listener->OnGamePinAdded();
    }
    UpdateUndoState();
    return added;
}

bool CPhysicsTaskFacade::AddUserPin(const CVector2& point, const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    // A pin is placed only on the first body found at the point; otherwise nothing is added and
    // false is returned.
    const bool bodyThere = FindBodyAt(point) != nullptr;
    if (bodyThere)
        myTask->GetUserPins().AddPin(point, sprite);
    UpdateUndoState();
    return bodyThere;
}

b2Body* CPhysicsTaskFacade::FindBodyAt(const CVector2& point) const
{
    const std::vector<b2Body*> bodies = myTask->GetBodiesAt(point, true);
    return bodies.empty() ? nullptr : bodies.front();
}

void CPhysicsTaskFacade::UpdateUndoState()
{
    // Without a callback nothing happens; when the callback returns false, no timing is logged.
    if (!myUndoSnapshot)
        return;
    const uint32_t start = tulk::GetGameTime();
    if (!myUndoSnapshot())
        return;
    const uint32_t took = tulk::GetGameTime() - start;
    if (took > SlowSnapshotMilliseconds)
        tulk::LogLine(tulk::LogSuccess, "ERROR PROFILER TAKES WAY TOO LONG");
    tulk::LogLine(tulk::LogSuccess, "Profiler UpdateUndoState(): " + std::to_string(took));
}

void CPhysicsTaskFacade::TellGameEvent(GameEvent event) const
{
    for (IPhysicsTaskListener* listener : myTask->GetTaskListeners())
        listener->OnGameEvent(event);
}
