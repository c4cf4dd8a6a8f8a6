#pragma once

#include "tulk/util/cvector2.h"

#include <box2d/b2_collision.h>

#include <vector>

class b2Body;
class b2Fixture;
class b2World;

// Geometric questions about the bodies of a world: which bodies lie under a point or in a box,
// how far a point is from a shape or a body, which bodies an explosion reaches, whether an
// outline encloses a body. Points and boxes are in world units. Every query examines at most a
// fixed number of fixtures (10 under a point or in a box, 20 near a point, 50 for an
// explosion), in the order the world's box tree gives them; a fixture counts when its own box
// (not the tree's widened one) overlaps the query box.

/// The result of FindBodiesNear.
struct CBodiesNear
{
    /// Null when nothing lies near.
    b2Body* nearest = nullptr;
    b2Fixture* shape = nullptr;
    /// From the point to `shape`, world units; 0 when the point lies in it.
    float distance = 2.25f;
    bool inside = false;
    /// Every body with a fixture containing the point, once per such fixture.
    std::vector<b2Body*> containing;
};

/// Lower and upper corner of the points; an empty list gives the inverted box from
/// (1000000, 1000000) to (-1000000, -1000000).
b2AABB PolygonBounds(const std::vector<tulk::CVector2>& points);

/// The distinct bodies of at most 10 fixtures whose boxes overlap the box.
std::vector<b2Body*> QueryBodiesInBox(b2World& world, const b2AABB& box);

/// A body the player may erase: not static, and its bridge's tag contains "removeable".
bool IsRemoveable(const b2Body* body);

/// The distinct bodies of the fixtures that contain the point, among at most 10 fixtures near
/// it; fixtures of static bodies only with `includeStatic`.
std::vector<b2Body*> GetBodiesAtPoint(b2World& world, const tulk::CVector2& point, bool includeStatic);

/// Distance from the point to the shape's outline, world units: 0 inside a circle; for a
/// polygon the distance to its nearest edge, also from inside; the largest float for other
/// kinds of shape.
float DistanceToShape(const tulk::CVector2& point, const b2Fixture* fixture);
/// 0 when a fixture contains the point, else the smallest DistanceToShape; the largest float
/// for a body without fixtures.
float DistanceToBody(const tulk::CVector2& point, const b2Body* body);

/// The nearest body within reach of the point (the box 1.25 around it, at most 20 fixtures);
/// only removeable bodies unless `anyBody`.
CBodiesNear FindBodiesNear(b2World& world, const tulk::CVector2& point, bool anyBody);

/// An explosion: every body with a fixture that contains the centre or lies nearer to it than
/// the radius (among at most 50 fixtures) is woken and pushed once, at the centre, with `force`
/// along the direction from the centre to its centre of mass. The strength does not fall off.
void ForBodiesInRadius(b2World& world, const tulk::CVector2& centre, float radius, float force);

/// True when some body (with fixtures) lies wholly inside the closed outline.
bool IsAnythingInsidePolygon(b2World& world, const std::vector<tulk::CVector2>& outline);
/// True when the fixture lies inside the outline and its bounds: a polygon by its vertices, a
/// circle by ten points on it (on 65 percent of the radius for the ball); other kinds always.
bool IsBodyInsidePolygon(const b2Fixture* fixture, const std::vector<tulk::CVector2>& outline,
                         const b2AABB& bounds);
