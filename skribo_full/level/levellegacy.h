#pragma once

#include "skribo_full/level/ilevelbodybuilder.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <string>
#include <vector>

class CSkriboGraphicsBridge;

namespace tulk
{
class CXmlNode;
}

// Bodies of level files older than "1.3.0": one shape per body, given by a kind, a position,
// an angle and a size or an outline. Only read, never written.

/// One legacy Body element.
struct COldBodyRecord
{
    /// 0 box, 1 circle, 2 polygon: not the numbering of the current Shape element.
    int shape = 0;
    bool isStatic = false;
    /// World units (scaled from the design space).
    tulk::CVector2 position;
    float angle = 0.0f;
    /// Box: width and height; circle: diameter in x. As on file, not scaled.
    tulk::CVector2 size;
    /// Kept from the file; the builders give their own material.
    float friction = 0.3f;
    float mass = 0.0f;
    std::string tag;
    /// Polygon only, relative to the position, unscaled.
    std::vector<tulk::CVector2> vertices;
    /// Made while reading, handed to the body when it is built.
    std::unique_ptr<CSkriboGraphicsBridge> bridge;
};

/// Reads the Body children of a legacy World element, in document order; other children are
/// skipped. A null element gives none.
std::vector<COldBodyRecord> ReadLegacyWorld(const tulk::CXmlNode* world);

/// Builds every record's body through the builder, in list order, giving its bridge the
/// record's tag; a record of an unknown kind is logged and left. Records whose body was made
/// leave the list; the others stay (with their bridges) for the caller to report.
void AddLegacyBodiesToWorld(ILevelBodyBuilder& builder, std::vector<COldBodyRecord>& records);
