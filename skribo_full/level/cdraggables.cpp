/*
 * Implements the four draggable wrappers, for a wall pin, a star, a body and a force object, and
 * reads and writes each as a Draggable XML file. Every move takes a screen point and turns it into
 * a world point through the camera. Reading a wall pin or a force object makes an object the
 * wrapper owns until CreateDraggableFromXml hands it to the task. A body is made straight in the
 * task's world, and a star is added to the task's list before it is read. Dragging a star or a
 * body raises its sprite, and EndDrag puts back the depth DragTo saved, so DragTo should come
 * first.
 */
#include "skribo_full/level/cdraggables.h"

#include "skribo_full/level/cphysicsserializer.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cwallpin.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
CVector2 ToWorld(const CPoint& screen)
{
    return GetCamera().ScreenToWorld(screen);
}

/// The point turned about the centre by the angle (radians), each coordinate truncated.
CPoint RotatePointAround(const CPoint& point, const CPoint& centre, float angle)
{
    // The turn is worked in floats and cut toward zero: turning (10, 0) by a quarter turn about
    // (0, 0) gives about (0, 10), but a result just under 10 becomes 9.
    CVector2 turned(float(point.x), float(point.y));
    turned.RotateAbout(CVector2(float(centre.x), float(centre.y)), angle);
    return CPoint(static_cast<int>(turned.x), static_cast<int>(turned.y));
}

/// Brings the sprite to the front, remembering its depth unless it is there already.
void Raise(tulk::CSprite* sprite, int& savedDepth)
{
    // Without the depth check, a second DragTo in the same drag would save the raised depth -10,
    // and EndDrag would put the sprite back at -10 instead of its own depth.
    if (!sprite || sprite->GetZ() == DraggedSpriteDepth)
        return;
    savedDepth = sprite->GetZ();
    sprite->SetZ(DraggedSpriteDepth);
}

tulk::CSprite* FirstSprite(const b2Body* body)
{
    // A body with no bridge gives no sprite, and then Raise and EndDrag leave the depth alone.
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    return bridge ? bridge->GetMainSprite() : nullptr;
}

/// Writes the attribute type; reads it without using it (the wrapper decides the kind).
void SerializeType(tulk::CXmlSerializer& serializer, int type)
{
    tulk::SerializeAttribute(serializer, "type", type);
}

/// Reads or writes the object as the child element `name`, through its own Serialize.
template <class T> void SerializeChild(tulk::CXmlSerializer& serializer, const char* name, T& object)
{
    // When BeginNode answers false, neither Serialize nor EndNode runs, so the object keeps what
    // it held and the node calls stay paired.
    if (serializer.BeginNode(name))
    {
        object.Serialize(serializer);
        serializer.EndNode(name);
    }
}
} // namespace

// The destructor is defined here because the header only declares CWallPin, and destroying the
// unique_ptr needs the complete type.
CDraggableWallPin::~CDraggableWallPin() = default;

CPoint CDraggableWallPin::GetScreenPosition() const
{
    return myPin ? myPin->GetScreenPosition() : CPoint();
}

void CDraggableWallPin::DragTo(const CPoint& screenPoint)
{
    if (myPin)
        myPin->OnDrag(screenPoint);
}

void CDraggableWallPin::EndDrag()
{
    if (myPin)
        myPin->OnRelease();
}

void CDraggableWallPin::RotateAbout(const CPoint& centre, float angle)
{
    // A pin is not turned itself: it is only dragged to its turned screen point, through the same
    // OnDrag a user's drag uses.
    DragTo(RotatePointAround(GetScreenPosition(), centre, angle));
}

void CDraggableWallPin::Serialize(tulk::CXmlSerializer& serializer)
{
    SerializeType(serializer, GetType());
    // Each read makes a new pin and points myPin at it. An earlier read pin not yet taken is
    // destroyed, and a pin given to the constructor is no longer used. Writing with no pin writes
    // only the type.
    if (serializer.IsReading())
    {
        myReadPin = std::make_unique<CWallPin>();
        myPin = myReadPin.get();
        SerializeChild(serializer, "WallPin", *myPin);
    }
    else if (myPin)
        SerializeChild(serializer, "WallPin", *myPin);
}

std::unique_ptr<CWallPin> CDraggableWallPin::TakeReadPin()
{
    // After this call the wrapper owns nothing, and a second call gives none. myPin still points
    // at the pin the caller now owns.
    return std::move(myReadPin);
}

bool CDraggableCollectable::IsLegal(const char* operation) const
{
    // The index is checked against the list's size now, because the list may shrink after the
    // wrapper is made. A negative index is never legal, and a null operation checks without
    // logging.
    if (myDragPos >= 0 && static_cast<size_t>(myDragPos) < myTask.GetCollectables().size())
        return true;
    if (operation)
        tulk::LogLine(tulk::LogError, std::string("[ERROR] CDraggableCollectable::") + operation +
                                          "() - myDragPos isn't legal anymore.");
    return false;
}

CPoint CDraggableCollectable::GetScreenPosition() const
{
    if (!IsLegal("GetScreenPosition"))
        return CPoint();
    return GetCamera().WorldToScreen(myTask.GetCollectables()[size_t(myDragPos)].GetPosition());
}

void CDraggableCollectable::DragTo(const CPoint& screenPoint)
{
    if (!IsLegal("DragTo"))
        return;
    CCollectable& star = myTask.GetCollectables()[size_t(myDragPos)];
    // The star's world position and its sprite's screen position are both set. The sprite is
    // raised first, so the depth it had before the drag is what gets saved.
    star.SetPosition(ToWorld(screenPoint));
    if (tulk::CSprite* sprite = star.GetSprite())
    {
        Raise(sprite, mySavedDepth);
        sprite->MoveToInt(screenPoint.x, screenPoint.y);
    }
}

void CDraggableCollectable::EndDrag()
{
    // mySavedDepth starts at -1, so an EndDrag with no DragTo before it sets the sprite's depth to
    // -1.
    if (!IsLegal(nullptr))
        return;
    if (tulk::CSprite* sprite = myTask.GetCollectables()[size_t(myDragPos)].GetSprite())
        sprite->SetZ(mySavedDepth);
}

void CDraggableCollectable::RotateAbout(const CPoint& centre, float angle)
{
    // When the index is illegal, GetScreenPosition has already logged under its own name, and the
    // else branch logs again as DragTo. One rotate then writes two lines.
    const CPoint position = GetScreenPosition();
    if (IsLegal(nullptr))
        DragTo(RotatePointAround(position, centre, angle));
    else
        IsLegal("DragTo");
}

void CDraggableCollectable::Serialize(tulk::CXmlSerializer& serializer)
{
    SerializeType(serializer, GetType());
    // With an illegal index only the type attribute is written or read.
    if (!IsLegal(nullptr))
        return;
    CCollectable& star = myTask.GetCollectables()[size_t(myDragPos)];
    if (serializer.IsWriting())
    {
        // Writing goes through a copy, so the live star is never handed to the non-const
        // Serialize.
        CCollectable copy = star;
        SerializeChild(serializer, "Collectable", copy);
        return;
    }
    SerializeChild(serializer, "Collectable", star);
    // After reading, the star is given its slot in the list as its index again, whatever the read
    // left in it.
    star.SetIndex(myDragPos);
}

CPoint CDraggableBody::GetScreenPosition() const
{
    return myBody ? GetCamera().WorldToScreen(GetBodyPosition(myBody)) : CPoint();
}

void CDraggableBody::DragTo(const CPoint& screenPoint)
{
    if (!myBody)
        return;
    // The body moves but keeps its angle. The bridge is then given the same position and angle,
    // and the sprite is raised after the move.
    SetBodyPosition(myBody, ToWorld(screenPoint), myBody->GetAngle());
    if (CSkriboGraphicsBridge* bridge = GetBridge(myBody))
        bridge->SetTransform(GetBodyPosition(myBody), myBody->GetAngle(), CVector2());
    Raise(FirstSprite(myBody), mySavedDepth);
}

void CDraggableBody::EndDrag()
{
    // mySavedDepth starts at -1000, so ending a drag that never raised the sprite sets its depth
    // to -1000.
    if (tulk::CSprite* sprite = myBody ? FirstSprite(myBody) : nullptr)
        sprite->SetZ(mySavedDepth);
}

void CDraggableBody::RotateAbout(const CPoint& centre, float angle)
{
    if (!myBody)
        return;
    // The target is worked out before the turn. The body is then turned in place by the angle, and
    // DragTo moves it to the target. DragTo reads the angle again, so the new angle is kept: with
    // 0.5 rad, the body's angle grows by 0.5 and its centre moves along the arc about `centre`.
    const CPoint target = RotatePointAround(GetScreenPosition(), centre, angle);
    SetBodyPosition(myBody, GetBodyPosition(myBody), myBody->GetAngle() + angle);
    DragTo(target);
}

void CDraggableBody::Serialize(tulk::CXmlSerializer& serializer)
{
    SerializeType(serializer, GetType());
    if (serializer.IsWriting())
    {
        if (!myBody)
            return;
        CBodyDefRecord record = MakeBodyDefRecord(myBody);
        serializer.BeginNode("Body");
        SerializeBodyDef(serializer, record);
        serializer.EndNode("Body");
        return;
    }
    // With no Body element nothing is read and myBody stays as it was. Otherwise the wrapper
    // points at a new body made in the task's world.
    if (!serializer.BeginNode("Body"))
        return;
    CBodyDefRecord record;
    SerializeBodyDef(serializer, record);
    serializer.EndNode("Body");
    myBody = CreateBodyFromRecord(*myTask.GetWorld(), record);
}

// As for the wall pin, CForceObject is only declared in the header, so the destructor is defined
// here.
CDraggableForceObject::~CDraggableForceObject() = default;

CPoint CDraggableForceObject::GetScreenPosition() const
{
    return myForce ? GetCamera().WorldToScreen(myForce->GetPosition()) : CPoint();
}

void CDraggableForceObject::DragTo(const CPoint& screenPoint)
{
    if (!myForce)
        return;
    myForce->SetPosition(ToWorld(screenPoint));
    // The arrow is updated after the move so that it follows the new position.
    myForce->UpdateArrow();
}

void CDraggableForceObject::RotateAbout(const CPoint& centre, float angle)
{
    // Unlike the other wrappers, the force object turns itself, by the angle about the centre
    // taken into world units.
    if (myForce)
        myForce->Move(angle, ToWorld(centre));
}

void CDraggableForceObject::Serialize(tulk::CXmlSerializer& serializer)
{
    SerializeType(serializer, GetType());
    if (serializer.IsReading())
    {
        myReadForce = std::make_unique<CForceObject>();
        myForce = myReadForce.get();
        SerializeChild(serializer, "ForceObject", *myForce);
    }
    else if (myForce)
        SerializeChild(serializer, "ForceObject", *myForce);
}

std::unique_ptr<CForceObject> CDraggableForceObject::TakeReadForce()
{
    return std::move(myReadForce);
}

std::unique_ptr<IDraggable> CreateDraggable(CPhysicsTask& task, int kind)
{
    // The wrappers for a wall pin, a body and a force object start with no object until Serialize
    // reads one. A star is added to the task's list here, and its wrapper holds the last index.
    switch (kind)
    {
    case IDraggable::WallPin:
        return std::make_unique<CDraggableWallPin>();
    case IDraggable::Collectable:
    {
        CCollectable star;
        task.AddCollectable(star);
        return std::make_unique<CDraggableCollectable>(task,
                                                       static_cast<int>(task.GetCollectables().size()) - 1);
    }
    case IDraggable::Body:
        return std::make_unique<CDraggableBody>(task);
    case IDraggable::ForceObject:
        return std::make_unique<CDraggableForceObject>();
    default:
        return nullptr;
    }
}

std::unique_ptr<IDraggable> CreateDraggableFromXml(CPhysicsTask& task, const std::string& fileName)
{
    // A missing file, a file with no root or a root with no type attribute all give kind 0. Kind 0
    // and any unknown kind are logged once and make nothing.
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(fileName);
    const tulk::CTypedValue* type = root ? root->GetAttribute("type") : nullptr;
    const int kind = type ? type->Get<int>() : 0;
    std::unique_ptr<IDraggable> draggable = kind != 0 ? CreateDraggable(task, kind) : nullptr;
    if (!draggable)
    {
        tulk::LogLine(tulk::LogWarning,
                      "[WARNING] draggable file '" + fileName + "': no object of a known type");
        return nullptr;
    }
    // Any star made above stays in the task's list whatever this read finds. The static_casts hold
    // because the kind chose the wrapper's class in CreateDraggable. Stars and bodies are already
    // in the task's list or world, so only pins and force objects are handed over.
    tulk::XmlReadNode(root.get(), *draggable);
    if (kind == IDraggable::WallPin)
    {
        if (std::unique_ptr<CWallPin> pin = static_cast<CDraggableWallPin&>(*draggable).TakeReadPin())
            task.AddWallPin(std::move(pin));
    }
    else if (kind == IDraggable::ForceObject)
    {
        if (std::unique_ptr<CForceObject> force =
                static_cast<CDraggableForceObject&>(*draggable).TakeReadForce())
            task.AddForceObject(std::move(force));
    }
    return draggable;
}

bool SaveDraggables(IDraggable& draggable, const std::string& fileName)
{
    // The root element is written as Draggable, which is what CreateDraggableFromXml reads the
    // type attribute from.
    return tulk::SaveXmlFile(draggable, fileName, "Draggable");
}
