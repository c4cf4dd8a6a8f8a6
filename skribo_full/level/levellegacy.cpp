/*
 * Reads the Body elements of old level files into COldBodyRecord values and later builds them
 * through an ILevelBodyBuilder. ReadLegacyWorld parses each Body child into a record. It converts
 * the position from design space to world units, checks the angle and reads the graphics bridge,
 * which waits at the body's pose. AddLegacyBodiesToWorld passes each record to BuildBody, which
 * rejects unknown shapes and far-off values, and keeps the rejected records for the caller.
 * Reading must come first, since building moves each record's bridge away.
 */
#include "skribo_full/level/levellegacy.h"

#include "skribo_full/drawing/drawingelements.h"
#include "skribo_full/level/cphysicsserializer.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/designspace.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

using tulk::CVector2;

namespace
{

void ReadPolygonVertices(tulk::CXmlSerializer& serializer, std::vector<CVector2>& vertices)
{
    // A polygon without a PolygonVertices child keeps an empty outline, and no error is reported
    // here.
    if (!serializer.HasChild("PolygonVertices"))
        return;
    const tulk::CXmlNode* list = serializer.GetChild("PolygonVertices");
    for (const tulk::CXmlNode* child = list->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "Vertex")
            continue;
        CVector2 vertex;
        tulk::XmlReadNode(child, vertex);
        vertices.push_back(vertex);
    }
}

COldBodyRecord ReadLegacyBody(tulk::CXmlNode* element)
{
    tulk::CXmlSerializer serializer(element, tulk::CXmlSerializer::Mode::Reading);
    COldBodyRecord record;
    // is_static is read as an integer, so any non-zero value marks the body static.
    int isStatic = 0;
    tulk::SerializeAttribute(serializer, "shape", record.shape);
    tulk::SerializeAttribute(serializer, "is_static", isStatic);
    record.isStatic = isStatic != 0;
    CVector2 design;
    tulk::SerializeObject(serializer, "Position", design);
    record.position = DesignToWorld(design);
    tulk::SerializeElement(serializer, "Rotation", record.angle);
    record.angle = CheckedBodyAngle(record.angle, "old level body");
    tulk::SerializeObject(serializer, "Radius", record.size);
    tulk::SerializeElement(serializer, "Friction", record.friction);
    tulk::SerializeElement(serializer, "Mass", record.mass);
    tulk::SerializeElement(serializer, "GameSpecificData", record.tag);
    record.bridge = std::make_unique<CSkriboGraphicsBridge>();
    tulk::SerializeObject(serializer, "Gfx", *record.bridge);
    // The sprites wait at the body's place until the builder makes the body.
    record.bridge->SetTransform(record.position, record.angle, CVector2());
    // Vertices are read only for shape 2; a PolygonVertices child on a box or circle is ignored.
    if (record.shape == static_cast<int>(PrimitiveKind::Polygon))
        ReadPolygonVertices(serializer, record.vertices);
    return record;
}

/// False when the kind is unknown (logged).
bool BuildBody(ILevelBodyBuilder& builder, COldBodyRecord& record)
{
    // Only shapes 0 to 2 are accepted; shape 3 or -1, for example, is logged and the record is
    // left for the caller.
    if (record.shape < 0 || record.shape > static_cast<int>(PrimitiveKind::Polygon))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] OldSerializerHelper::AddToWorld() - unrecognized shape " +
                                          std::to_string(record.shape));
        return false;
    }
    // The angle rides in a vector's x, so one PointsWithin call checks the vertices, position,
    // size and angle together against FarthestLevelUnits.
    std::vector<CVector2> values = record.vertices;
    values.insert(values.end(), {record.position, record.size, CVector2(record.angle, 0.0f)});
    if (!PointsWithin(values, FarthestLevelUnits))
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] legacy body: a value lies far outside any level; skipped");
        return false;
    }
    // The tag must be set before the bridge is moved into the builder, because record.bridge is
    // empty afterwards.
    record.bridge->SetTag(record.tag);
    const auto kind = static_cast<PrimitiveKind>(record.shape);
    if (kind == PrimitiveKind::Polygon)
        builder.CreatePolygonBody(record.position, record.angle, record.vertices, std::move(record.bridge),
                                  record.isStatic);
    else
        builder.CreatePrimitiveBody(record.position, record.angle, record.size, kind,
                                    std::move(record.bridge), record.isStatic);
    return true;
}
} // namespace

std::vector<COldBodyRecord> ReadLegacyWorld(const tulk::CXmlNode* world)
{
    std::vector<COldBodyRecord> records;
    if (!world)
        return records;
    for (tulk::CXmlNode* child = world->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == "Body")
            records.push_back(ReadLegacyBody(child));
    }
    return records;
}

void AddLegacyBodiesToWorld(ILevelBodyBuilder& builder, std::vector<COldBodyRecord>& records)
{
    std::vector<COldBodyRecord> left;
    for (COldBodyRecord& record : records)
    {
        // Failed records are moved into a fresh list that then replaces the input; built ones drop
        // out with their bridge already handed over.
        if (!BuildBody(builder, record))
            left.push_back(std::move(record));
    }
    records = std::move(left);
}
