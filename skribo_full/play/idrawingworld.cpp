/*
 * Implements the drawing world by passing each operation unchanged to a physics facade, which is
 * either created and owned here or lent by the caller. myFacade points at whichever one is in use,
 * so no method needs to know which constructor ran.
 */
#include "skribo_full/play/idrawingworld.h"

#include "skribo_full/world/cphysicstaskfacade.h"

// myOwnedFacade is declared before myFacade and so is initialised first, so get() already returns
// the new facade.
CFacadeDrawingWorld::CFacadeDrawingWorld()
    : myOwnedFacade(std::make_unique<CPhysicsTaskFacade>()), myFacade(myOwnedFacade.get())
{
}

CFacadeDrawingWorld::CFacadeDrawingWorld(CPhysicsTaskFacade& facade) : myFacade(&facade) {}

CFacadeDrawingWorld::~CFacadeDrawingWorld() = default;

CPhysicsTask& CFacadeDrawingWorld::GetTask()
{
    return myFacade->GetTask();
}

b2Body* CFacadeDrawingWorld::AddObject(const CDrawnBody& drawn)
{
    return myFacade->AddObject(drawn);
}

b2Body* CFacadeDrawingWorld::AddPolygon(const CDrawnBody& drawn)
{
    return myFacade->AddPolygon(drawn);
}

b2Body* CFacadeDrawingWorld::AddStroke(const CDrawnBody& drawn)
{
    return myFacade->AddStroke(drawn);
}

void CFacadeDrawingWorld::AddRope(const CDrawnBody& drawn, const tulk::CColor& color)
{
    myFacade->AddRope(drawn, color);
}

bool CFacadeDrawingWorld::EraseAt(const tulk::CVector2& point)
{
    return myFacade->EraseAt(point);
}

bool CFacadeDrawingWorld::AddGamePin(const tulk::CVector2& point, const tulk::CColor& color)
{
    return myFacade->AddGamePin(point, color);
}

void CFacadeDrawingWorld::KickBall(const tulk::CVector2& force, float torque)
{
    myFacade->KickBall(force, torque);
}

void CFacadeDrawingWorld::UpdateUndoState()
{
    myFacade->UpdateUndoState();
}
