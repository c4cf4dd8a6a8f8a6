/*
 * Answers geometric questions about a Box2D world's bodies. Each query builds a search box, either
 * around a point with BoxAround or around an outline with PolygonBounds. It collects a capped
 * number of fixtures from the world's box tree through QueryFixtures, then applies its own exact
 * test to each one: point containment, distance to the shape, or whether the fixture fits inside
 * an outline. AddOnce folds the fixtures that pass into distinct bodies, kept in the order the
 * tree reported them.
 */
#include "skribo_full/world/bodyqueries.h"

#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/geometry.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

using tulk::CVector2;

namespace
{
constexpr size_t MaxFixturesInBox = 10;
constexpr size_t MaxFixturesNear = 20;
constexpr size_t MaxFixturesInExplosion = 50;
/// Half size of the box searched under a point.
constexpr float PointBoxHalf = 0.001f;
/// Half size of the box searched near a point.
constexpr float NearBoxHalf = 1.25f;
/// The ball counts as inside an outline when this share of its radius fits.
constexpr float BallInsideShare = 0.65f;
// Ten points times this step make 6.2831855, one full turn in radians, so the test points sit
// evenly 36 degrees apart.
constexpr int CircleTestPoints = 10;
constexpr float CircleTestStep = 0.62831855f;

/// Collects the fixtures whose own boxes overlap the query box, up to a count.
class CFixtureCollector : public b2QueryCallback
{
public:
    CFixtureCollector(const b2AABB& box, size_t maxCount) : myBox(box), myMaxCount(maxCount) {}

    // Keeps a fixture as soon as one of its children's boxes overlaps, so a shape with several
    // children is added once.
    bool ReportFixture(b2Fixture* fixture) override
    {
        const b2Body* body = fixture->GetBody();
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
        {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
            if (b2TestOverlap(box, myBox))
            {
                fixtures.push_back(fixture);
                break;
            }
        }
        // Returning false ends QueryAABB; with a cap of 10, the tenth kept fixture stops the
        // search.
        return fixtures.size() < myMaxCount;
    }

    std::vector<b2Fixture*> fixtures;

private:
    b2AABB myBox;
    size_t myMaxCount;
};

std::vector<b2Fixture*> QueryFixtures(b2World& world, const b2AABB& box, size_t maxCount)
{
    CFixtureCollector collector(box, maxCount);
    world.QueryAABB(&collector, box);
    // The collector is local, so its vector is moved out rather than copied.
    return std::move(collector.fixtures);
}

b2AABB BoxAround(const CVector2& point, float half)
{
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - half, point.y - half);
    box.upperBound = b2Vec2(point.x + half, point.y + half);
    return box;
}

void AddOnce(std::vector<b2Body*>& bodies, b2Body* body)
{
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
        bodies.push_back(body);
}

bool IsInside(const CVector2& point, const std::vector<CVector2>& outline, const b2AABB& bounds)
{
    return tulk::PointInBox(point, ToVector2(bounds.lowerBound), ToVector2(bounds.upperBound)) &&
           tulk::IsPointInPolygon(point, outline);
}
} // namespace

b2AABB PolygonBounds(const std::vector<CVector2>& points)
{
    b2AABB box;
    // Starts inverted so the first point sets both corners; points (2,3) and (5,1) give lower
    // (2,1) and upper (5,3).
    box.lowerBound = b2Vec2(1000000.0f, 1000000.0f);
    box.upperBound = b2Vec2(-1000000.0f, -1000000.0f);
    for (const CVector2& p : points)
    {
        box.lowerBound = b2Min(box.lowerBound, ToB2(p));
        box.upperBound = b2Max(box.upperBound, ToB2(p));
    }
    return box;
}

std::vector<b2Body*> QueryBodiesInBox(b2World& world, const b2AABB& box)
{
    std::vector<b2Body*> bodies;
    for (b2Fixture* fixture : QueryFixtures(world, box, MaxFixturesInBox))
        AddOnce(bodies, fixture->GetBody());
    return bodies;
}

bool IsRemoveable(const b2Body* body)
{
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    // A body without a bridge is never removeable, nor is a static body, whatever its tag.
    return bridge && body->GetType() != b2_staticBody &&
           bridge->GetTag().find("removeable") != std::string::npos;
}

std::vector<b2Body*> GetBodiesAtPoint(b2World& world, const CVector2& point, bool includeStatic)
{
    std::vector<b2Body*> bodies;
    // The tiny box makes the tree return only fixtures whose boxes cover the point; TestPoint then
    // decides exact containment.
    for (b2Fixture* fixture : QueryFixtures(world, BoxAround(point, PointBoxHalf), MaxFixturesInBox))
    {
        b2Body* body = fixture->GetBody();
        if (!includeStatic && body->GetType() == b2_staticBody)
            continue;
        if (fixture->TestPoint(ToB2(point)))
            AddOnce(bodies, body);
    }
    return bodies;
}

float DistanceToShape(const CVector2& point, const b2Fixture* fixture)
{
    const b2Transform& transform = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle)
    {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 centre = b2Mul(transform, circle->m_p);
        // Clamped so a point inside gives 0: radius 1 with the centre 0.4 away gives max(0, -0.6)
        // = 0.
        return std::max(0.0f, (ToB2(point) - centre).Length() - circle->m_radius);
    }
    if (shape->GetType() != b2Shape::e_polygon)
        return FLT_MAX;
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    if (polygon->m_count == 0)
        return FLT_MAX;
    // The vertices are in body space, so the point is moved into it; squared distances are
    // compared, with one square root at the end.
    const CVector2 local = ToVector2(b2MulT(transform, ToB2(point)));
    float best = FLT_MAX;
    for (int32 i = 0; i < polygon->m_count; ++i)
    {
        const CVector2 a = ToVector2(polygon->m_vertices[i]);
        // The modulo wraps the last vertex to the first, closing the final edge.
        const CVector2 b = ToVector2(polygon->m_vertices[(i + 1) % polygon->m_count]);
        best = std::min(best, tulk::SquaredDistancePointToSegment(a, b, local));
    }
    return std::sqrt(best);
}

float DistanceToBody(const CVector2& point, const b2Body* body)
{
    float best = FLT_MAX;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        // Returns at once, since no other fixture can give less than 0.
        if (fixture->TestPoint(ToB2(point)))
            return 0.0f;
        best = std::min(best, DistanceToShape(point, fixture));
        if (best <= 0.0f)
            return 0.0f;
    }
    return best;
}

CBodiesNear FindBodiesNear(b2World& world, const CVector2& point, bool anyBody)
{
    CBodiesNear result;
    for (b2Fixture* fixture : QueryFixtures(world, BoxAround(point, NearBoxHalf), MaxFixturesNear))
    {
        b2Body* body = fixture->GetBody();
        if (!anyBody && !IsRemoveable(body))
            continue;
        // A containing fixture sets distance 0, which no outside fixture can beat; a later
        // containing fixture still replaces nearest, so the last one reported wins.
        if (fixture->TestPoint(ToB2(point)))
        {
            result.nearest = body;
            result.shape = fixture;
            result.distance = 0.0f;
            result.inside = true;
            result.containing.push_back(body);
            continue;
        }
        const float distance = DistanceToShape(point, fixture);
        // Outside fixtures must beat the current distance, which starts at CBodiesNear's default,
        // so a shape 3 units away never becomes nearest even when the query box reaches it.
        if (distance < result.distance)
        {
            result.nearest = body;
            result.shape = fixture;
            result.distance = distance;
            result.inside = false;
        }
    }
    return result;
}

void ForBodiesInRadius(b2World& world, const CVector2& centre, float radius, float force)
{
    std::vector<b2Body*> reached;
    for (b2Fixture* fixture : QueryFixtures(world, BoxAround(centre, radius), MaxFixturesInExplosion))
    {
        // The box only gathers candidates; the exact distance test drops fixtures in the box's
        // corners farther than the radius.
        if (fixture->TestPoint(ToB2(centre)) || DistanceToShape(centre, fixture) < radius)
            AddOnce(reached, fixture->GetBody());
    }
    for (b2Body* body : reached)
    {
        body->SetAwake(true);
        // The force is applied at the explosion centre, not at the centre of mass, so an
        // off-centre body also gets a turning push.
        const CVector2 direction = (GetBodyPosition(body) - centre).Normalized();
        body->ApplyForce(ToB2(direction * force), ToB2(centre), true);
    }
}

bool IsAnythingInsidePolygon(b2World& world, const std::vector<CVector2>& outline)
{
    const b2AABB bounds = PolygonBounds(outline);
    for (const b2Body* body : QueryBodiesInBox(world, bounds))
    {
        // Without this skip, a body with no fixtures would keep inside true and count as enclosed.
        if (!body->GetFixtureList())
            continue;
        bool inside = true;
        // The loop stops at the first fixture that is not inside.
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture && inside;
             fixture = fixture->GetNext())
            inside = IsBodyInsidePolygon(fixture, outline, bounds);
        if (inside)
            return true;
    }
    return false;
}

bool IsBodyInsidePolygon(const b2Fixture* fixture, const std::vector<CVector2>& outline, const b2AABB& bounds)
{
    const b2Body* body = fixture->GetBody();
    const b2Transform& transform = body->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle)
    {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        // The ball's test circle is shrunk to 65 percent, so a ball whose rim crosses the outline
        // a little still counts as inside.
        const float radius = circle->m_radius * (bridge && bridge->IsBall() ? BallInsideShare : 1.0f);
        const CVector2 centre = ToVector2(b2Mul(transform, circle->m_p));
        for (int k = 0; k < CircleTestPoints; ++k)
        {
            const float angle = float(k) * CircleTestStep;
            const CVector2 p = centre + CVector2(std::cos(angle), std::sin(angle)) * radius;
            // IsInside checks the cheap bounds box before the polygon test.
            if (!IsInside(p, outline, bounds))
                return false;
        }
        return true;
    }
    // Any other kind of shape falls through to true.
    if (shape->GetType() == b2Shape::e_polygon)
    {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int32 i = 0; i < polygon->m_count; ++i)
        {
            if (!IsInside(ToVector2(b2Mul(transform, polygon->m_vertices[i])), outline, bounds))
                return false;
        }
    }
    return true;
}
