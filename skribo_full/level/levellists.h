#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/cvector2.h"

#include <string>
#include <vector>

class CPhysicsTask;

namespace tulk
{
class CXmlSerializer;
}

// The list elements of a level: Collectables, WallPins, ForceObjects and UserPins hold one
// element per object of the physics task's lists, in list order. Reading appends to the lists
// (the level reader has emptied them) and skips children of other names.

void SerializeCollectableList(tulk::CXmlSerializer& serializer, CPhysicsTask& task);
void SerializeWallPinList(tulk::CXmlSerializer& serializer, CPhysicsTask& task);
void SerializeForceObjectList(tulk::CXmlSerializer& serializer, CPhysicsTask& task);
void SerializeUserPinList(tulk::CXmlSerializer& serializer, CPhysicsTask& task);

/// One rope as a level stores it: its pieces' tag (containing "da_rope"), colour and points in
/// world units. On file a RopeBody element: attribute game_specific, a Color child, and a
/// RopeData child holding the point list (Vertices) in the design space.
struct CRopeData
{
    std::string tag;
    tulk::CColor color{0, 0, 0, 255};
    std::vector<tulk::CVector2> points;

    void Serialize(tulk::CXmlSerializer& serializer);
};

/// The content of Ropes: one RopeBody per rope. Reading fills `ropes` in document order.
void SerializeRopeList(tulk::CXmlSerializer& serializer, std::vector<CRopeData>& ropes);
