#pragma once

#include "skribo_full/recognition/cshaperecord.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <vector>

/// A recognised stroke as the physics task makes a body of it (world units, radians).
struct CDrawnBody
{
    CDrawnBody() = default;
    /// Position, angle, size, outline and kind of the record; the other fields as they start.
    explicit CDrawnBody(const CShapeRecord& record)
        : position(record.centre), angle(record.angle), size(record.size), outline(record.points),
          shapeType(record.type)
    {
    }

    /// The body's origin.
    tulk::CVector2 position;
    float angle = 0.0f;
    /// Box: full width and height; circle: the diameter in x.
    tulk::CVector2 size;
    /// The drawn outline as offsets from `position`, not rotated and not closed (the last point
    /// is not the first).
    std::vector<tulk::CVector2> outline;
    ShapeType shapeType = ShapeType::Box;
    /// The picture the body's bridge starts with, painted where the stroke was drawn; may be
    /// empty. It stays where it stands and turns about the body's centre of mass (GetBodyPosition).
    tulk::CSharedPtr<tulk::CSprite> sprite;
    /// The body angle at which the picture stands as it is (radians): a stroke painted where
    /// it was drawn shows the record's turn already, and the body must not turn it again.
    float pictureAngle = 0.0f;
    /// Density 0: the body never moves.
    bool isStatic = false;
    /// The player may erase it: its tag becomes "removeable".
    bool removeable = true;
};
