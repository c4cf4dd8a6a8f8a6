#pragma once

#include "tulk/util/cpoint.h"

namespace tulk
{
class CXmlSerializer;
}

/// A level object the editor moves, turns, exports and imports: a wall pin, a star, a body or
/// a force object. The wrapper refers to an object the physics task owns; deleting the wrapper
/// never deletes the object. Screen points are pixels of the 800 x 480 screen.
class IDraggable
{
public:
    enum Type
    {
        WallPin = 1,
        Collectable = 2,
        Body = 3,
        ForceObject = 4,
    };

    virtual ~IDraggable() = default;
    virtual int GetType() const = 0;
    virtual tulk::CPoint GetScreenPosition() const = 0;
    /// Moves the object so that it stands at the screen point; its picture comes to the front
    /// until EndDrag.
    virtual void DragTo(const tulk::CPoint& screenPoint) = 0;
    virtual void EndDrag() = 0;
    /// Turns the object's position about a screen point by the angle (radians); a body also
    /// turns itself by the angle.
    virtual void RotateAbout(const tulk::CPoint& centre, float angle) = 0;
    /// The content of a Draggable element: attribute type and the object's level element.
    virtual void Serialize(tulk::CXmlSerializer& serializer) = 0;
};
