#include "skribo_full/world/physicsbody.h"

#include "tulk/util/clogger.h"

#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

using tulk::CVector2;

namespace
{
/// The step whose share of lost velocity a per-step damping factor describes, seconds.
constexpr float FactorStepSeconds = 0.017f;
/// Points nearer than this are one point to the library (it welds them), world units.
constexpr float WeldDistance = 0.5f * b2_linearSlop;
/// Below this area (square world units) the library cannot find a centroid.
constexpr float MinPolygonArea = 1e-5f;

float Cross(const CVector2& o, const CVector2& a, const CVector2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void Warn(const std::string& context, const std::string& reason)
{
    tulk::LogLine(tulk::LogWarning, "[WARNING] " + context + ": polygon skipped, " + reason);
}

std::vector<CVector2> DistinctPoints(const std::vector<CVector2>& points)
{
    std::vector<CVector2> distinct;
    for (const CVector2& p : points)
    {
        const bool near = std::any_of(distinct.begin(), distinct.end(),
                                      [&p](const CVector2& q)
                                      {
                                          const CVector2 d = p - q;
                                          return d.x * d.x + d.y * d.y <= WeldDistance * WeldDistance;
                                      });
        if (!near)
            distinct.push_back(p);
    }
    return distinct;
}

/// The library finds a polygon's mass from triangles fanned out of its first vertex and wants
/// their area above its epsilon; this keeps well clear of it.
constexpr float MinMassArea = 4.0f * b2_epsilon;
/// The share of a body's inertia that must be left once it is moved to the centre of mass. Float
/// rounding in that subtraction is about 1e-7 of the whole.
constexpr float MinOwnInertiaShare = 1e-5f;

/// The polygon's area summed as the library sums it.
float FanArea(const b2PolygonShape& polygon)
{
    float area = 0.0f;
    const b2Vec2 s = polygon.m_vertices[0];
    for (int32 i = 1; i + 1 < polygon.m_count; ++i)
        area += 0.5f * b2Cross(polygon.m_vertices[i] - s, polygon.m_vertices[i + 1] - s);
    return area;
}

bool HasMassArea(const b2Shape& shape)
{
    return shape.GetType() != b2Shape::e_polygon ||
           FanArea(static_cast<const b2PolygonShape&>(shape)) > MinMassArea;
}

/// What is wrong with giving the body this fixture, or empty.
std::string MassFault(const b2Body* body, const b2FixtureDef& definition)
{
    if (!(std::isfinite(definition.density) && definition.density >= 0.0f))
        return "its density is negative or not a number";
    if (definition.density == 0.0f)
        return "";
    if (!HasMassArea(*definition.shape))
        return "the polygon is too flat to have a mass";
    if (body->GetType() != b2_dynamicBody || body->IsFixedRotation())
        return "";
    // The sums the library makes when it sets the body's mass, with the new fixture in them.
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    auto add = [&](const b2Shape& shape, float density)
    {
        b2MassData data;
        shape.ComputeMass(&data, density);
        mass += data.mass;
        centre += data.mass * data.center;
        inertia += data.I;
    };
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() != 0.0f)
            add(*fixture->GetShape(), fixture->GetDensity());
    }
    add(*definition.shape, definition.density);
    if (mass > 0.0f)
        centre *= 1.0f / mass;
    if (inertia > 0.0f && !(inertia - mass * b2Dot(centre, centre) > MinOwnInertiaShare * inertia))
        return "the body could not turn about its centre of mass";
    return "";
}
} // namespace

void SetBodyPosition(b2Body* body, const CVector2& centre, float angle)
{
    const b2Rot rotation(angle);
    const b2Vec2 origin = ToB2(centre) - b2Mul(rotation, body->GetLocalCenter());
    body->SetTransform(origin, angle);
    body->SetAwake(true);
}

CVector2 GetCentreFramePoint(const b2Body* body, const CVector2& local)
{
    return ToVector2(body->GetWorldPoint(body->GetLocalCenter() + ToB2(local)));
}

CVector2 GetCentreFrameLocal(const b2Body* body, const CVector2& world)
{
    return ToVector2(body->GetLocalPoint(ToB2(world)) - body->GetLocalCenter());
}

float DampingRateFromStepFactor(float factor)
{
    if (!(factor > 0.0f))
        return 0.0f;
    if (factor >= 1.0f)
        return FLT_MAX;
    return factor / ((1.0f - factor) * FactorStepSeconds);
}

std::optional<b2PolygonShape> MakeConvexPolygon(const std::vector<CVector2>& points,
                                                const std::string& context)
{
    for (const CVector2& p : points)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            Warn(context, "a vertex is not a finite number");
            return std::nullopt;
        }
    }
    std::vector<CVector2> distinct = DistinctPoints(points);
    if (distinct.size() < 3)
    {
        Warn(context, "fewer than 3 distinct vertices");
        return std::nullopt;
    }
    if (distinct.size() > static_cast<size_t>(b2_maxPolygonVertices))
    {
        Warn(context, "more than " + std::to_string(b2_maxPolygonVertices) + " vertices");
        return std::nullopt;
    }
    double twiceArea = 0.0;
    for (size_t i = 0; i < distinct.size(); ++i)
    {
        const CVector2& a = distinct[i];
        const CVector2& b = distinct[(i + 1) % distinct.size()];
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (twiceArea < 0.0)
        std::reverse(distinct.begin(), distinct.end());
    if (std::fabs(twiceArea) * 0.5 <= MinPolygonArea)
    {
        Warn(context, "its area is too small");
        return std::nullopt;
    }
    for (size_t i = 0; i < distinct.size(); ++i)
    {
        const size_t n = distinct.size();
        if (Cross(distinct[i], distinct[(i + 1) % n], distinct[(i + 2) % n]) < -MinPolygonArea)
        {
            Warn(context, "it is not convex");
            return std::nullopt;
        }
    }
    std::vector<b2Vec2> vertices;
    for (const CVector2& p : distinct)
        vertices.push_back(ToB2(p));
    b2PolygonShape shape;
    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
    return shape;
}

b2Fixture* CreateCheckedFixture(b2Body* body, const b2FixtureDef& definition, const std::string& context)
{
    const std::string fault = MassFault(body, definition);
    if (!fault.empty())
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] " + context + ": shape skipped, " + fault);
        return nullptr;
    }
    return body->CreateFixture(&definition);
}

void MakeStaticWhenMassless(b2Body* body)
{
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() != 0.0f)
            return;
    }
    body->SetType(b2_staticBody);
}

float CheckedBodyAngle(float radians, const char* reader)
{
    constexpr float LargestRadians = 1.0e6f;
    if (std::isfinite(radians) && std::fabs(radians) <= LargestRadians)
        return radians;
    char written[32];
    std::snprintf(written, sizeof written, "%g", double(radians));
    tulk::LogLine(tulk::LogWarning, std::string("[WARNING] ") + reader + ": its rotation " + written +
                                        " is not a usable angle; 0 instead");
    return 0.0f;
}
