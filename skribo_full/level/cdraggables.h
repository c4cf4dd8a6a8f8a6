#pragma once

#include "skribo_full/level/idraggable.h"

#include <memory>
#include <string>

class b2Body;
class CForceObject;
class CPhysicsTask;
class CWallPin;

/// The depth a dragged picture is raised to, in front of the level.
constexpr int DraggedSpriteDepth = -10;

/// A wall pin. Reading makes a new pin that the wrapper keeps until it is added to the level.
class CDraggableWallPin : public IDraggable
{
public:
    explicit CDraggableWallPin(CWallPin* pin = nullptr) : myPin(pin) {}
    ~CDraggableWallPin() override;
    int GetType() const override { return WallPin; }
    tulk::CPoint GetScreenPosition() const override;
    void DragTo(const tulk::CPoint& screenPoint) override;
    void EndDrag() override;
    void RotateAbout(const tulk::CPoint& centre, float angle) override;
    void Serialize(tulk::CXmlSerializer& serializer) override;
    /// The pin read, for the level to own; none when nothing was read.
    std::unique_ptr<CWallPin> TakeReadPin();

private:
    CWallPin* myPin;
    std::unique_ptr<CWallPin> myReadPin;
};

/// A star, by its index in the task's star list: the wrapper turns invalid (logged, and then
/// does nothing) when the list changes under it.
class CDraggableCollectable : public IDraggable
{
public:
    CDraggableCollectable(CPhysicsTask& task, int index) : myTask(task), myDragPos(index) {}
    int GetType() const override { return Collectable; }
    tulk::CPoint GetScreenPosition() const override;
    void DragTo(const tulk::CPoint& screenPoint) override;
    void EndDrag() override;
    void RotateAbout(const tulk::CPoint& centre, float angle) override;
    void Serialize(tulk::CXmlSerializer& serializer) override;

private:
    bool IsLegal(const char* operation) const;

    CPhysicsTask& myTask;
    int myDragPos;
    int mySavedDepth = -1;
};

/// A body of the world. Reading creates a new body from the Body element.
class CDraggableBody : public IDraggable
{
public:
    CDraggableBody(CPhysicsTask& task, b2Body* body = nullptr) : myTask(task), myBody(body) {}
    int GetType() const override { return Body; }
    tulk::CPoint GetScreenPosition() const override;
    void DragTo(const tulk::CPoint& screenPoint) override;
    void EndDrag() override;
    void RotateAbout(const tulk::CPoint& centre, float angle) override;
    void Serialize(tulk::CXmlSerializer& serializer) override;
    b2Body* GetBody() const { return myBody; }

private:
    CPhysicsTask& myTask;
    b2Body* myBody;
    int mySavedDepth = -1000;
};

/// A force object. Reading makes a new one that the wrapper keeps until it is added.
class CDraggableForceObject : public IDraggable
{
public:
    explicit CDraggableForceObject(CForceObject* force = nullptr) : myForce(force) {}
    ~CDraggableForceObject() override;
    int GetType() const override { return ForceObject; }
    tulk::CPoint GetScreenPosition() const override;
    void DragTo(const tulk::CPoint& screenPoint) override;
    void EndDrag() override {}
    void RotateAbout(const tulk::CPoint& centre, float angle) override;
    void Serialize(tulk::CXmlSerializer& serializer) override;
    std::unique_ptr<CForceObject> TakeReadForce();

private:
    CForceObject* myForce;
    std::unique_ptr<CForceObject> myReadForce;
};

/// A new wrapper of the kind without object (a star: a new star appended to the task's list);
/// none for another kind.
std::unique_ptr<IDraggable> CreateDraggable(CPhysicsTask& task, int kind);
/// Builds a wrapper and its object from a draggable file (root Draggable, attribute type 1 to
/// 4, the object's element): the object joins the level. None (nothing made) for a missing file,
/// no type or an unknown type.
std::unique_ptr<IDraggable> CreateDraggableFromXml(CPhysicsTask& task, const std::string& fileName);
/// Writes the wrapper's object as a draggable file; false (logged) when it cannot be written.
bool SaveDraggables(IDraggable& draggable, const std::string& fileName);
