/*
 * Moves a level's bodies between the Bodies element of a level file and the box2d world. Writing
 * gathers the bodies saved with the level in the order they were made, turns each into a
 * CBodyDefRecord (damping, position, angle, its circle and polygon fixtures, its graphics bridge)
 * and writes that record. Reading turns each Body child into a record and builds a dynamic body,
 * its fixtures and a new bridge from it. Points go through the design space and are rounded to
 * four decimals, so saving, reading and saving again gives the same text. A shape the world cannot
 * take is skipped with a warning, and the rest of its body is still made.
 */
#include "skribo_full/level/cphysicsserializer.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/designspace.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <string>

using tulk::CVector2;

namespace
{
/// The step whose share of lost velocity a file's damping gives (see DampingRateFromStepFactor).
constexpr float DampingStepSeconds = 0.017f;
/// Loading bar while the bodies are read: from this percentage over this span.
constexpr int BodiesProgressStart = 50;
// Reading moves the bar from 50 towards 90 by child index over child count: with 4 children the
// bar is set to 50, 60, 70 and 80.
constexpr int BodiesProgressSpan = 40;

/// Values this near 0 are float noise of the centre of mass (world units), written as 0 so that
/// a level saved, read and saved again gives the same text.
constexpr float NoiseUnits = 1e-5f;

// Each axis is cleared on its own: (3e-6, 2.5) becomes (0, 2.5).
CVector2 WithoutNoise(const CVector2& v)
{
    return CVector2(std::fabs(v.x) < NoiseUnits ? 0.0f : v.x, std::fabs(v.y) < NoiseUnits ? 0.0f : v.y);
}

/// Written design-space values keep four decimals: what the world recomputes on reading (a
/// centroid, a centre of mass) differs from the value written by float rounding only, far below
/// that, so a level saved, read and saved again gives the same text.
float RoundForFile(float value)
{
    // Example: 1.23456 times 10000 is 12345.6, which rounds to 12346 and divides back to 1.2346.
    constexpr float Steps = 10000.0f;
    // Magnitudes of 1e6 and above are returned as they are: a float that large is spaced 0.0625 or
    // more apart, so it has no fourth decimal to round.
    return std::fabs(value) < 1e6f ? std::round(value * Steps) / Steps : value;
}

CVector2 ToFile(const CVector2& world)
{
    // The world value is scaled into the design space first, so the rounding applies to the
    // numbers that reach the file.
    const CVector2 design = WorldToDesign(world);
    return CVector2(RoundForFile(design.x), RoundForFile(design.y));
}

bool IsUsable(float value)
{
    // A NaN fails because every comparison with NaN is false, and an infinity fails because it
    // exceeds any finite bound.
    return std::fabs(value) <= FarthestLevelUnits;
}

bool IsUsable(const CVector2& v)
{
    return IsUsable(v.x) && IsUsable(v.y);
}

void Warn(const std::string& text)
{
    tulk::LogLine(tulk::LogWarning, "[WARNING] level body: " + text);
}

float StepFactorFromDampingRate(float rate)
{
    // A zero, negative or NaN rate gives a factor of 0.
    if (!(rate > 0.0f))
        return 0.0f;
    const float perStep = rate * DampingStepSeconds;
    // The factor is perStep / (1 + perStep), which stays below 1 for any finite rate: a rate of 10
    // gives perStep 0.17 and a factor of about 0.1453. A rate so large that perStep overflows to
    // infinity gives 1.
    return std::isfinite(perStep) ? perStep / (1.0f + perStep) : 1.0f;
}

/// A point element (attributes x and y), scaled between the design space and the world.
void SerializeDesignPoint(tulk::CXmlSerializer& serializer, const std::string& key, CVector2& point)
{
    if (serializer.IsWriting())
    {
        CVector2 design = ToFile(point);
        tulk::SerializeObject(serializer, key, design);
        return;
    }
    // A missing element leaves the point as it was.
    if (!serializer.HasChild(key))
        return;
    // The point's current value, in design units, is what XmlReadNode starts from.
    CVector2 design = WorldToDesign(point);
    tulk::XmlReadNode(serializer.GetChild(key), design);
    point = DesignToWorld(design);
}

void SerializeVertices(tulk::CXmlSerializer& serializer, std::vector<CVector2>& vertices)
{
    if (serializer.IsWriting())
    {
        serializer.BeginNode("Vertices");
        for (CVector2& vertex : vertices)
        {
            CVector2 design = ToFile(vertex);
            tulk::SerializeObject(serializer, "Vertex", design);
        }
        serializer.EndNode("Vertices");
        return;
    }
    // Children other than Vertex are ignored, and any past MaxPolygonVertices are dropped without
    // a warning.
    vertices.clear();
    if (!serializer.HasChild("Vertices"))
        return;
    const tulk::CXmlNode* list = serializer.GetChild("Vertices");
    for (const tulk::CXmlNode* child = list->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "Vertex")
            continue;
        if (vertices.size() == CShapeDefRecord::MaxPolygonVertices)
            break;
        CVector2 design;
        tulk::XmlReadNode(child, design);
        vertices.push_back(DesignToWorld(design));
    }
}

/// Reading: false when the element names no known kind (the shape is dropped).
bool SerializeShapeDef(tulk::CXmlSerializer& serializer, CShapeDefRecord& shape)
{
    int kind = static_cast<int>(shape.kind);
    if (serializer.IsReading())
    {
        // Starting at -1 means an attribute that is not read is refused as unknown; the range
        // check admits only the kinds from 0 up to Polygon.
        kind = -1;
        tulk::SerializeAttribute(serializer, "shape_type", kind);
        if (kind < 0 || kind > static_cast<int>(ShapeKind::Polygon))
        {
            Warn("shape_type " + std::to_string(kind) + " unknown; the shape is skipped");
            return false;
        }
        shape.kind = static_cast<ShapeKind>(kind);
        // A density of -1 marks an absent value: when no Density element is read, or the one read
        // is negative or NaN, the check below puts the gameplay default density in its place.
        shape.density = -1.0f;
    }
    else
        tulk::SerializeAttribute(serializer, "shape_type", kind);

    SerializeDesignPoint(serializer, "LocalPosition", shape.localPosition);
    // The world keeps no turn of its own for a shape: always 0 on file, never read.
    float localRotation = 0.0f;
    tulk::SerializeElement(serializer, "LocalRotation", localRotation);
    tulk::SerializeElement(serializer, "Friction", shape.friction);
    tulk::SerializeElement(serializer, "Restitution", shape.restitution);
    tulk::SerializeElement(serializer, "Density", shape.density);
    if (serializer.IsReading() && !(shape.density >= 0.0f))
        shape.density = GetGameOptions().GetGameplay().physicsDefaultDensity;

    if (shape.kind == ShapeKind::Circle)
    {
        // A missing radius reads as 1 in the design space, like any other.
        float radius = serializer.IsWriting() ? RoundForFile(shape.radius / DesignScaleY) : 1.0f;
        tulk::SerializeElement(serializer, "Radius", radius);
        if (serializer.IsReading())
            shape.radius = radius * DesignScaleY;
    }
    else if (shape.kind == ShapeKind::Polygon)
        SerializeVertices(serializer, shape.vertices);
    return true;
}

void SerializeShapeDefList(tulk::CXmlSerializer& serializer, std::vector<CShapeDefRecord>& shapes)
{
    if (serializer.IsWriting())
    {
        serializer.BeginNode("Shapes");
        for (CShapeDefRecord& shape : shapes)
        {
            serializer.BeginNode("Shape");
            SerializeShapeDef(serializer, shape);
            serializer.EndNode("Shape");
        }
        serializer.EndNode("Shapes");
        return;
    }
    // Reading replaces the list. Only accepted shapes count towards MaxShapesPerBody, so a shape
    // of unknown kind does not use up a place.
    shapes.clear();
    if (!serializer.HasChild("Shapes"))
        return;
    const tulk::CXmlNode* list = serializer.GetChild("Shapes");
    for (const tulk::CXmlNode* child = list->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "Shape")
            continue;
        if (shapes.size() == CShapeDefRecord::MaxShapesPerBody)
            break;
        CShapeDefRecord shape;
        // Each shape gets its own reading serializer on its Shape element; the const_cast is there
        // because the serializer takes a non-const node.
        tulk::CXmlSerializer shapeSerializer(const_cast<tulk::CXmlNode*>(child),
                                             tulk::CXmlSerializer::Mode::Reading);
        if (SerializeShapeDef(shapeSerializer, shape))
            shapes.push_back(std::move(shape));
    }
}

CShapeDefRecord MakeShapeRecord(const b2Body* body, const b2Fixture& fixture)
{
    CShapeDefRecord shape;
    shape.friction = fixture.GetFriction();
    shape.restitution = fixture.GetRestitution();
    shape.density = fixture.GetDensity();
    if (fixture.GetType() == b2Shape::e_circle)
    {
        const auto* circle = static_cast<const b2CircleShape*>(fixture.GetShape());
        shape.kind = ShapeKind::Circle;
        // The shape's position goes through world coordinates and GetCentreFrameLocal, then
        // near-zero noise is cleared.
        shape.localPosition =
            WithoutNoise(GetCentreFrameLocal(body, ToVector2(body->GetWorldPoint(circle->m_p))));
        shape.radius = circle->m_radius;
        return shape;
    }
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture.GetShape());
    shape.kind = ShapeKind::Polygon;
    shape.localPosition =
        WithoutNoise(GetCentreFrameLocal(body, ToVector2(body->GetWorldPoint(polygon->m_centroid))));
    // Vertices are written relative to the centroid; MakeFixture adds the shape's position back.
    // Writing therefore records every polygon fixture as a Polygon, never as a Box.
    for (int i = 0; i < polygon->m_count; ++i)
        shape.vertices.push_back(ToVector2(polygon->m_vertices[i] - polygon->m_centroid));
    return shape;
}

/// The library starts a polygon at a vertex of its own choice; turning the list so that it starts
/// at the file's first vertex keeps the order of a file the game wrote.
b2PolygonShape StartingNear(const b2PolygonShape& polygon, const CVector2& first)
{
    int start = 0;
    // The strict less-than keeps the earliest of equally near vertices.
    for (int i = 1; i < polygon.m_count; ++i)
    {
        if (b2DistanceSquared(polygon.m_vertices[i], ToB2(first)) <
            b2DistanceSquared(polygon.m_vertices[start], ToB2(first)))
            start = i;
    }
    b2PolygonShape turned = polygon;
    for (int i = 0; i < polygon.m_count; ++i)
    {
        // Vertices and normals turn together, so each normal stays with the edge that starts at
        // its vertex.
        turned.m_vertices[i] = polygon.m_vertices[(start + i) % polygon.m_count];
        turned.m_normals[i] = polygon.m_normals[(start + i) % polygon.m_count];
    }
    return turned;
}

/// False (logged) when the world cannot take the shape.
bool MakeFixture(b2Body* body, const CShapeDefRecord& shape)
{
    b2FixtureDef definition;
    definition.friction = shape.friction;
    definition.restitution = shape.restitution;
    definition.density = shape.density;
    // Values are checked before any shape is built; a NaN friction, density or radius is refused
    // here.
    if (!IsUsable(shape.localPosition) || !IsUsable(shape.friction) || !IsUsable(shape.restitution) ||
        !IsUsable(shape.density) || (shape.kind == ShapeKind::Circle && !IsUsable(shape.radius)))
    {
        Warn("a shape value is not a number or lies far outside any level; the shape is skipped");
        return false;
    }
    b2CircleShape circle;
    b2PolygonShape polygon;
    switch (shape.kind)
    {
    case ShapeKind::Circle:
        if (!(shape.radius > 0.0f))
        {
            Warn("a circle without a positive radius is skipped");
            return false;
        }
        circle.m_p = ToB2(shape.localPosition);
        circle.m_radius = shape.radius;
        definition.shape = &circle;
        break;
    case ShapeKind::Box:
        // Every Box is an unrotated square with half-extent 1, centred on the shape's position;
        // any vertices it holds are ignored.
        polygon.SetAsBox(1.0f, 1.0f, ToB2(shape.localPosition), 0.0f);
        definition.shape = &polygon;
        break;
    case ShapeKind::Polygon:
    {
        std::vector<CVector2> points;
        for (const CVector2& vertex : shape.vertices)
        {
            if (!IsUsable(vertex))
            {
                Warn("a vertex lies far outside any level; the shape is skipped");
                return false;
            }
            // The vertices are relative to the shape's position, so adding it gives body-local
            // points.
            points.push_back(shape.localPosition + vertex);
        }
        std::optional<b2PolygonShape> made = MakeConvexPolygon(points, "level body");
        if (!made)
            return false;
        polygon = StartingNear(*made, points.front());
        definition.shape = &polygon;
        break;
    }
    }
    // box2d copies the shape while making the fixture, so the circle and polygon on the stack only
    // need to last until this call returns.
    return CreateCheckedFixture(body, definition, "level body") != nullptr;
}
} // namespace

void SerializeBodyDef(tulk::CXmlSerializer& serializer, CBodyDefRecord& record)
{
    // The damping attributes hold per-step factors, not the world's rates; both directions convert
    // them.
    tulk::SerializeAttribute(serializer, "linearDamping", record.linearDamping);
    tulk::SerializeAttribute(serializer, "angularDamping", record.angularDamping);
    SerializeDesignPoint(serializer, "Position", record.position);
    tulk::SerializeElement(serializer, "Rotation", record.angle);
    if (!serializer.IsWriting())
        record.angle = CheckedBodyAngle(record.angle, "level body");
    SerializeShapeDefList(serializer, record.shapes);
    if (serializer.IsWriting())
    {
        // Writing adds Gfx only when the body had a bridge. Reading always makes a new bridge and
        // reads Gfx into it.
        if (record.writtenBridge)
            tulk::SerializeObject(serializer, "Gfx", *record.writtenBridge);
        return;
    }
    record.bridge = std::make_unique<CSkriboGraphicsBridge>();
    tulk::SerializeObject(serializer, "Gfx", *record.bridge);
}

CBodyDefRecord MakeBodyDefRecord(b2Body* body)
{
    CBodyDefRecord record;
    // The world's damping rates are written as step factors, the form the file keeps.
    record.linearDamping = StepFactorFromDampingRate(body->GetLinearDamping());
    record.angularDamping = StepFactorFromDampingRate(body->GetAngularDamping());
    record.position = WithoutNoise(GetBodyPosition(body));
    record.angle = body->GetAngle();
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        // Fixtures that are neither circles nor polygons are not saved.
        if (fixture->GetType() == b2Shape::e_circle || fixture->GetType() == b2Shape::e_polygon)
            fixtures.push_back(fixture);
    }
    // The world lists the newest fixture first; the file keeps the order they were made in.
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it)
        record.shapes.push_back(MakeShapeRecord(body, **it));
    record.writtenBridge = GetBridge(body);
    return record;
}

b2Body* CreateBodyFromRecord(b2World& world, CBodyDefRecord& record)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    // When either value is unusable, both fall back to the b2BodyDef defaults, position (0, 0) and
    // angle 0.
    if (IsUsable(record.position) && IsUsable(record.angle))
    {
        definition.position = ToB2(record.position);
        definition.angle = record.angle;
    }
    else
        Warn("position or rotation is not a number or lies far outside any level; the body stands at (0, 0)");
    definition.linearDamping = DampingRateFromStepFactor(record.linearDamping);
    definition.angularDamping = DampingRateFromStepFactor(record.angularDamping);
    definition.allowSleep = true;
    definition.awake = true;
    b2Body* body = world.CreateBody(&definition);
    // The result of each fixture is ignored, so a body whose shapes were all skipped is still
    // created.
    for (const CShapeDefRecord& shape : record.shapes)
        MakeFixture(body, shape);
    MakeStaticWhenMassless(body);
    if (record.bridge)
    {
        // The bridge passes to the body, which leaves record.bridge empty, and is then moved to
        // the body's position and angle.
        CSkriboGraphicsBridge* bridge = AttachBridge(body, std::move(record.bridge));
        bridge->SetTransform(GetBodyPosition(body), body->GetAngle(), CVector2());
    }
    return body;
}

std::vector<b2Body*> GetSavedBodies(b2World& world, const b2Body* groundBody)
{
    std::vector<b2Body*> bodies;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        // The ground body, bodies without a bridge and bodies whose bridge is not saved with the
        // level are left out.
        if (body != groundBody && bridge && bridge->IsSavedWithLevel())
            bodies.push_back(body);
    }
    // The world lists the newest body first; files keep the order the bodies were made in.
    std::reverse(bodies.begin(), bodies.end());
    return bodies;
}

void SerializeBodies(tulk::CXmlSerializer& serializer, b2World& world, const b2Body* groundBody)
{
    if (serializer.IsWriting())
    {
        serializer.BeginNode("Bodies");
        for (b2Body* body : GetSavedBodies(world, groundBody))
        {
            CBodyDefRecord record = MakeBodyDefRecord(body);
            serializer.BeginNode("Body");
            SerializeBodyDef(serializer, record);
            serializer.EndNode("Body");
        }
        serializer.EndNode("Bodies");
        return;
    }
    // Reading adds bodies to the world as it stands; bodies already in it are kept.
    if (!serializer.HasChild("Bodies"))
        return;
    const tulk::CXmlNode* list = serializer.GetChild("Bodies");
    const size_t count = list->GetChildCount();
    size_t index = 0;
    // The index counts every child, not only Body elements. The loop runs only when a child
    // exists, so the count it divides by is never zero.
    for (const tulk::CXmlNode* child = list->GetFirstChild(); child; child = child->GetNextSibling(), ++index)
    {
        // Past the backstop the level is refused: nothing more is made for it.
        if (tulk::IsWorkStopped())
            return;
        if (child->GetName() == "Body")
        {
            CBodyDefRecord record;
            tulk::CXmlSerializer bodySerializer(const_cast<tulk::CXmlNode*>(child),
                                                tulk::CXmlSerializer::Mode::Reading);
            SerializeBodyDef(bodySerializer, record);
            CreateBodyFromRecord(world, record);
        }
        tulk::Gfx::AdvanceLoadingProgress(BodiesProgressStart +
                                          static_cast<int>(BodiesProgressSpan * index / count));
    }
}
