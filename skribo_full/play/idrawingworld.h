#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <vector>

class b2Body;
class CPhysicsTask;
namespace tulk
{
class CSprite;
}

/// The world as the drawing tool, the gameplay core and the game's commands reach it: the
/// physics task, and the operations that turn a recognised stroke into a body, erase, pin and
/// kick. Positions are world units; outlines are offsets from the position, not rotated.
/// `removeable` bodies may be erased by the player.
class IDrawingWorld
{
public:
    virtual ~IDrawingWorld() = default;

    virtual CPhysicsTask& GetTask() = 0;
    /// A box (shape type 0) or circle (1); none when the world makes no body.
    virtual b2Body* AddObject(const tulk::CVector2& position, float angle, const tulk::CVector2& size,
                              int shapeType, const tulk::CSharedPtr<tulk::CSprite>& sprite, bool isStatic,
                              bool removeable, const std::vector<tulk::CVector2>& outline) = 0;
    virtual b2Body* AddPolygon(const tulk::CVector2& position, float angle,
                               const std::vector<tulk::CVector2>& outline, int shapeType,
                               const tulk::CSharedPtr<tulk::CSprite>& sprite, bool isStatic,
                               bool removeable) = 0;
    virtual b2Body* AddStroke(const tulk::CVector2& position, float angle,
                              const std::vector<tulk::CVector2>& outline, int shapeType,
                              const tulk::CSharedPtr<tulk::CSprite>& sprite, bool isStatic,
                              bool removeable) = 0;
    /// A rope along the points; pushes an undo state itself.
    virtual void AddRope(const tulk::CVector2& position, float angle,
                         const std::vector<tulk::CVector2>& points,
                         const tulk::CSharedPtr<tulk::CSprite>& sprite, bool isStatic, bool removeable,
                         const tulk::CColor& color) = 0;
    /// True when something the player may erase lay under the world point and went.
    virtual bool EraseAt(const tulk::CVector2& point) = 0;
    /// A user pin drawn in the game; true when a pin is there afterwards.
    virtual bool AddGamePin(const tulk::CVector2& point, const tulk::CColor& color) = 0;
    virtual void KickBall(const tulk::CVector2& force, float torque) = 0;
    /// Pushes a snapshot of the level onto the undo history, when there is one.
    virtual void UpdateUndoState() = 0;
};
