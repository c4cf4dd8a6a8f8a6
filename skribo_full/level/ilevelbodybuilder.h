#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <string>
#include <vector>

class b2Body;
class CSkriboGraphicsBridge;

/// Body kinds of the builders: a legacy level's "shape" numbering.
enum class PrimitiveKind
{
    Box = 0,
    Circle = 1,
    Polygon = 2,
};

/// What a level needs of the physics facade for the bodies its file does not describe shape by
/// shape: the bodies of legacy levels and the ropes. Not owned by the level; it must outlive
/// the level's reads and writes.
class ILevelBodyBuilder
{
public:
    virtual ~ILevelBodyBuilder() = default;
    /// A box of half extents size / 2 or a circle of radius size.x / 2 at the position (world
    /// units, radians), with the builders' material (static bodies get density 0). The body
    /// takes the bridge. None when nothing could be made.
    virtual b2Body* CreatePrimitiveBody(const tulk::CVector2& position, float angle,
                                        const tulk::CVector2& size, PrimitiveKind kind,
                                        std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic) = 0;
    /// A body from an outline given relative to the position.
    virtual b2Body* CreatePolygonBody(const tulk::CVector2& position, float angle,
                                      const std::vector<tulk::CVector2>& vertices,
                                      std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic) = 0;
    /// Builds a rope through the points (world units) in the colour, its pieces tagged with the
    /// name, joined to the user pins at its ends, and records it under the name.
    virtual void BuildRope(const std::vector<tulk::CVector2>& points, const tulk::CColor& color,
                           const std::string& name) = 0;
    /// The recorded rope's points in world units, as they now lie; false when no rope is
    /// recorded under the name.
    virtual bool GetRopePoints(const std::string& name, std::vector<tulk::CVector2>& points) const = 0;
};
