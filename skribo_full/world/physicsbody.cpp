#include "skribo_full/world/physicsbody.h"

#include "tulk/util/clogger.h"

#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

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

void MakeStaticWhenMassless(b2Body* body)
{
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() != 0.0f)
            return;
    }
    body->SetType(b2_staticBody);
}
