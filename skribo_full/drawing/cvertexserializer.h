#pragma once

#include "tulk/util/cvector2.h"

#include <vector>

namespace tulk
{
class CXmlSerializer;
}

/// Reads or writes a point list as the child element `Vertices` of the serializer's current
/// element, in the point text form ("x,y;" per point, unscaled). Writing leaves out a point
/// whose text equals the one before it; reading replaces the list when the child is there.
class CVertexSerializer
{
public:
    /// The list is not owned and must outlive the serializer.
    explicit CVertexSerializer(std::vector<tulk::CVector2>* points) : myPoints(points) {}

    void Serialize(tulk::CXmlSerializer& serializer);

private:
    std::vector<tulk::CVector2>* myPoints;
};
