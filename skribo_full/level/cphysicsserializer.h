#pragma once

#include "tulk/util/cvector2.h"

#include <memory>
#include <vector>

class b2Body;
class b2World;
class CSkriboGraphicsBridge;

namespace tulk
{
class CXmlSerializer;
}

// The World element of a level and the Body element of a dragged body: bodies with their
// damping, position, angle, collision shapes and graphics bridge. In memory every value is in
// world units; on file positions, local positions and vertices are in the 1024 x 768 design
// space and circle radii scaled by 0.625.

/// No level lies this far from the origin (world units): a value beyond it in a file (where
/// masses and contacts would overflow) is refused with a warning.
constexpr float FarthestLevelUnits = 100000.0f;

/// Shape kinds of the file: 1 (a box of half extents 1 x 1) is read but never written, since
/// the world holds a box as a polygon.
enum class ShapeKind
{
    Circle = 0,
    Box = 1,
    Polygon = 2,
};

/// One collision shape while it is read or written.
struct CShapeDefRecord
{
    /// Bodies hold at most this many shapes, polygons at most this many vertices; the rest
    /// of a file's list is dropped.
    static constexpr size_t MaxShapesPerBody = 64;
    static constexpr size_t MaxPolygonVertices = 8;

    ShapeKind kind = ShapeKind::Circle;
    /// The shape's centre (a polygon's centroid) in the body's centre-of-mass frame.
    tulk::CVector2 localPosition;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    /// Circles only.
    float radius = 1.0f;
    /// Polygons only, relative to the local position, in the order the world keeps them.
    std::vector<tulk::CVector2> vertices;
};

/// One body while it is read or written.
struct CBodyDefRecord
{
    /// The rate the world applies (1/s) is made from these per-step shares of lost velocity.
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    /// The body's centre of mass when written; the body's origin when read.
    tulk::CVector2 position;
    float angle = 0.0f;
    std::vector<CShapeDefRecord> shapes;
    /// Reading: the bridge made for the body, handed to it when it is created.
    std::unique_ptr<CSkriboGraphicsBridge> bridge;
    /// Writing: the body's own bridge, not owned.
    CSkriboGraphicsBridge* writtenBridge = nullptr;
};

/// The content of a Body element. Reading makes the record's bridge and reads Gfx into it;
/// shapes of an unknown kind are skipped, a missing density becomes the gameplay option
/// physicsDefaultDensity.
void SerializeBodyDef(tulk::CXmlSerializer& serializer, CBodyDefRecord& record);

/// The record of a live body, for writing.
CBodyDefRecord MakeBodyDefRecord(b2Body* body);

/// Creates the body in the world from a record read, gives it the record's bridge and places
/// the bridge's sprites. A polygon the world cannot use is skipped with a warning; a body whose
/// shapes all have density 0 is static.
b2Body* CreateBodyFromRecord(b2World& world, CBodyDefRecord& record);

/// The content of the World element. Writing takes every body with a bridge that is saved with
/// the level (not the ground body, not rope pieces), oldest first; reading creates each Body
/// child in document order and moves the loading bar after each child of Bodies.
void SerializeBodies(tulk::CXmlSerializer& serializer, b2World& world, const b2Body* groundBody);

/// The bodies of the world a level writes, oldest first.
std::vector<b2Body*> GetSavedBodies(b2World& world, const b2Body* groundBody);
