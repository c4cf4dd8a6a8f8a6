#pragma once

#include "skribo_full/world/drawnbody.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cvector2.h"

#include <memory>

class b2Body;
class CPhysicsTask;
class CPhysicsTaskFacade;

/// The world as the drawing tool, the gameplay core and the game's commands reach it: the
/// physics task, and the operations that turn a recognised stroke into a body, erase, pin and
/// kick (the physics facade's, whose notes hold). Points are world points.
class IDrawingWorld
{
public:
    virtual ~IDrawingWorld() = default;

    virtual CPhysicsTask& GetTask() = 0;
    /// A box or circle; none when the world makes no body.
    virtual b2Body* AddObject(const CDrawnBody& drawn) = 0;
    virtual b2Body* AddPolygon(const CDrawnBody& drawn) = 0;
    virtual b2Body* AddStroke(const CDrawnBody& drawn) = 0;
    /// A rope along the outline; pushes an undo state itself.
    virtual void AddRope(const CDrawnBody& drawn, const tulk::CColor& color) = 0;
    /// True when something the player may erase lay under the point and went.
    virtual bool EraseAt(const tulk::CVector2& point) = 0;
    /// A user pin drawn in the game; true when a pin is there afterwards.
    virtual bool AddGamePin(const tulk::CVector2& point, const tulk::CColor& color) = 0;
    virtual void KickBall(const tulk::CVector2& force, float torque) = 0;
    /// Pushes a snapshot of the level onto the undo history, when there is one.
    virtual void UpdateUndoState() = 0;
};

/// The game's world: the physics facade, owned or lent by the editor.
class CFacadeDrawingWorld : public IDrawingWorld
{
public:
    /// A new facade with an empty task, owned.
    CFacadeDrawingWorld();
    /// Lends the facade, which must outlive this object.
    explicit CFacadeDrawingWorld(CPhysicsTaskFacade& facade);
    ~CFacadeDrawingWorld() override;

    CPhysicsTask& GetTask() override;
    b2Body* AddObject(const CDrawnBody& drawn) override;
    b2Body* AddPolygon(const CDrawnBody& drawn) override;
    b2Body* AddStroke(const CDrawnBody& drawn) override;
    void AddRope(const CDrawnBody& drawn, const tulk::CColor& color) override;
    bool EraseAt(const tulk::CVector2& point) override;
    bool AddGamePin(const tulk::CVector2& point, const tulk::CColor& color) override;
    void KickBall(const tulk::CVector2& force, float torque) override;
    void UpdateUndoState() override;

    CPhysicsTaskFacade& GetFacade() { return *myFacade; }

private:
    std::unique_ptr<CPhysicsTaskFacade> myOwnedFacade;
    CPhysicsTaskFacade* myFacade;
};
