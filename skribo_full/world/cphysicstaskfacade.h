#pragma once

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/drawnbody.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <functional>
#include <memory>
#include <vector>

class b2Body;

/// How the drawing tool, the gameplay core, its commands and the editor reach the physics task:
/// a recognised stroke becomes a body (or a rope), the eraser erases, the ball is kicked, pins
/// are placed, and an undo snapshot is taken after each change the player made. What the
/// player did goes to the task's listeners (the scripted events and the tutorial hear of drawn
/// objects, ropes, erasing and kicks; the background of game pins). Owns its task. Main thread
/// only. Points are world points.
class CPhysicsTaskFacade
{
public:
    /// Takes a snapshot of the level into the undo history; answers false when there is no
    /// history or it is switched off (then nothing is timed or logged).
    using CUndoSnapshot = std::function<bool()>;

    /// A new, empty task; user pins join new drawn bodies.
    CPhysicsTaskFacade();
    CPhysicsTaskFacade(const CPhysicsTaskFacade&) = delete;
    CPhysicsTaskFacade& operator=(const CPhysicsTaskFacade&) = delete;

    CPhysicsTask& GetTask() const { return *myTask; }

    /// A drawn box or circle; null for one not larger than 0.03 in both directions (logged),
    /// without an event. Tells the listeners of the drawn object first.
    b2Body* AddObject(const CDrawnBody& drawn);
    /// A drawn closed outline; null, silently, for fewer than 3 points.
    b2Body* AddPolygon(const CDrawnBody& drawn);
    /// A drawn open stroke; null, silently, for fewer than 2 points.
    b2Body* AddStroke(const CDrawnBody& drawn);
    /// A drawn rope along the outline (fewer than 2 points make nothing), then a snapshot.
    void AddRope(const CDrawnBody& drawn, const tulk::CColor& colour);
    /// The game's eraser at the point, then a snapshot (also when nothing went); true when a
    /// body or rope went.
    bool EraseAt(const tulk::CVector2& point);
    /// CPhysicsTask::KickBall; a kick to the right (force.x > 0) or left is a tutorial event.
    void KickBall(const tulk::CVector2& force, float torque);
    /// The level's picture (CPhysicsTask::CreateBallAndStarDrawings).
    tulk::CSharedPtr<CSkriboDrawingData> CreateBallAndStarDrawings() const;
    /// Every body of the world, in the world's order.
    std::vector<b2Body*> GetAllBodies() const;
    /// A game pin in the pen's colour (its red byte picks the sprite), then a snapshot; true
    /// when a pin was added or one was there already.
    bool AddGamePin(const tulk::CVector2& position, const tulk::CColor& colour);
    /// A user pin with the sprite (empty: the default) when a body lies under the point, then a
    /// snapshot; true when a body was there.
    bool AddUserPin(const tulk::CVector2& point, const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// The first body under the point, static ones included, or null.
    b2Body* FindBodyAt(const tulk::CVector2& point) const;
    /// Takes a snapshot now, timing it.
    void UpdateUndoState();

    /// True: user pins lying on a new drawn body are joined to it at once.
    void SetAttachPins(bool attach) { myAttachPins = attach; }
    /// The owner's way into its undo history; none by default.
    void SetUndoSnapshot(CUndoSnapshot snapshot) { myUndoSnapshot = std::move(snapshot); }

private:
    /// Tells the listeners, makes the body and joins the user pins to it.
    b2Body* AddDrawnBody(const CDrawnBody& drawn, b2Body* (CPhysicsTask::*build)(const CDrawnBody&));
    void TellGameEvent(GameEvent event) const;

    std::unique_ptr<CPhysicsTask> myTask;
    bool myAttachPins = true;
    CUndoSnapshot myUndoSnapshot;
};
