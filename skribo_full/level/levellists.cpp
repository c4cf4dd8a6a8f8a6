/*
 * Reads and writes the level's lists of stars, wall pins, force objects, user pins and ropes. Each
 * list function branches on the serializer's mode. Writing adds one child per object of the
 * physics task's list. Reading walks the current element's children of the matching name,
 * serializes a fresh object from each and appends it to the task. User pins made by the level
 * set-up are left out when writing, so reading does not duplicate them. Ropes are stored in design
 * space and converted to and from world units in CRopeData::Serialize.
 */
#include "skribo_full/level/levellists.h"

#include "skribo_full/drawing/cvertexserializer.h"
#include "skribo_full/level/cphysicsserializer.h"
#include "skribo_full/drawing/drawingelements.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/designspace.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <memory>

namespace
{

/// Calls `read` with a reading serializer on every child of the current element named `name`.
template <class Read> void ForEachChild(tulk::CXmlSerializer& serializer, const char* name, Read read)
{
    // Only direct children are visited, in document order; each gets its own reading serializer
    // rooted at it, so the outer serializer's position is left untouched.
    for (tulk::CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != name)
            continue;
        tulk::CXmlSerializer childSerializer(child, tulk::CXmlSerializer::Mode::Reading);
        read(childSerializer);
    }
}

/// A pin the level set-up shows on a wall pin that fixes a single body: the set-up makes it
/// again when the level is read, so writing it would add one more pin with every save and read
/// (and with every undo step).
bool IsSetUpPin(const CUserPin& pin, const CPhysicsTask& task)
{
    // Removeable pins are always written.
    if (pin.IsRemoveable())
        return false;
    const tulk::CVector2 at = pin.GetWorldPoint();
    for (const std::unique_ptr<CWallPin>& wallPin : task.GetWallPins())
    {
        const tulk::CVector2 d = wallPin->GetPosition() - at;
        // A pin counts as set-up when a single-axis wall pin lies within the pin's radius; e.g.
        // radius 0.5 and a wall pin 0.3 away gives 0.09 <= 0.25.
        if (wallPin->IsSingleAxis() && d.x * d.x + d.y * d.y <= pin.GetRadius() * pin.GetRadius())
            return true;
    }
    return false;
}

template <class T> void WriteChild(tulk::CXmlSerializer& serializer, const char* name, T& object)
{
    // XmlWriteNode builds an element of the given name from the object, which is then attached
    // under the current element.
    serializer.AddChild(tulk::XmlWriteNode(object, name));
}
} // namespace

void SerializeCollectableList(tulk::CXmlSerializer& serializer, CPhysicsTask& task)
{
    if (serializer.IsWriting())
    {
        // The loop copies each star, so writing works on the copy, not on the task's own list.
        for (CCollectable star : task.GetCollectables())
            WriteChild(serializer, "Collectable", star);
        return;
    }
    ForEachChild(serializer, "Collectable",
                 [&task](tulk::CXmlSerializer& child)
                 {
                     CCollectable star;
                     star.Serialize(child);
                     task.AddCollectable(star);
                 });
}

void SerializeWallPinList(tulk::CXmlSerializer& serializer, CPhysicsTask& task)
{
    if (serializer.IsWriting())
    {
        for (const std::unique_ptr<CWallPin>& pin : task.GetWallPins())
            WriteChild(serializer, "WallPin", *pin);
        return;
    }
    ForEachChild(serializer, "WallPin",
                 [&task](tulk::CXmlSerializer& child)
                 {
                     auto pin = std::make_unique<CWallPin>();
                     pin->Serialize(child);
                     task.AddWallPin(std::move(pin));
                 });
}

void SerializeForceObjectList(tulk::CXmlSerializer& serializer, CPhysicsTask& task)
{
    if (serializer.IsWriting())
    {
        for (const std::unique_ptr<CForceObject>& force : task.GetForceObjects())
            WriteChild(serializer, "ForceObject", *force);
        return;
    }
    ForEachChild(serializer, "ForceObject",
                 [&task](tulk::CXmlSerializer& child)
                 {
                     auto force = std::make_unique<CForceObject>();
                     force->Serialize(child);
                     task.AddForceObject(std::move(force));
                 });
}

void SerializeUserPinList(tulk::CXmlSerializer& serializer, CPhysicsTask& task)
{
    CUserPinContainer& pins = task.GetUserPins();
    if (serializer.IsWriting())
    {
        for (const std::unique_ptr<CUserPin>& pin : pins.GetPins())
        {
            if (!IsSetUpPin(*pin, task))
                WriteChild(serializer, "UserPin", *pin);
        }
        return;
    }
    ForEachChild(serializer, "UserPin",
                 [&pins](tulk::CXmlSerializer& child)
                 {
                     // Each read pin is made for the container's world and handed over through
                     // AddReadPin.
                     auto pin = std::make_unique<CUserPin>(pins.GetWorld());
                     pin->Serialize(child);
                     pins.AddReadPin(std::move(pin));
                 });
}

void CRopeData::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "game_specific", tag);
    // Color and RopeData are optional when reading: a missing Color keeps the current colour, and
    // a missing RopeData leaves the design points empty.
    if (serializer.BeginNode("Color"))
    {
        SerializeColor(serializer, color);
        serializer.EndNode("Color");
    }
    std::vector<tulk::CVector2> design;
    // Points are converted into a temporary design-space list, so the same CVertexSerializer call
    // serves both directions.
    if (serializer.IsWriting())
    {
        for (const tulk::CVector2& point : points)
            design.push_back(WorldToDesign(point));
    }
    if (serializer.BeginNode("RopeData"))
    {
        CVertexSerializer(&design).Serialize(serializer);
        serializer.EndNode("RopeData");
    }
    // Reading replaces the old points with the converted ones, so a missing RopeData leaves the
    // rope with no points.
    if (serializer.IsReading())
    {
        points.clear();
        for (const tulk::CVector2& point : design)
            points.push_back(DesignToWorld(point));
    }
}

void SerializeRopeList(tulk::CXmlSerializer& serializer, std::vector<CRopeData>& ropes)
{
    if (serializer.IsWriting())
    {
        for (CRopeData& rope : ropes)
            WriteChild(serializer, "RopeBody", rope);
        return;
    }
    ForEachChild(serializer, "RopeBody",
                 [&ropes](tulk::CXmlSerializer& child)
                 {
                     CRopeData rope;
                     rope.Serialize(child);
                     // A rope with any point beyond FarthestLevelUnits is dropped with a warning
                     // naming its tag; the others are appended in document order.
                     if (PointsWithin(rope.points, FarthestLevelUnits))
                         ropes.push_back(std::move(rope));
                     else
                         tulk::LogLine(tulk::LogWarning,
                                       "[WARNING] rope '" + rope.tag +
                                           "': a point lies far outside any level; skipped");
                 });
}
