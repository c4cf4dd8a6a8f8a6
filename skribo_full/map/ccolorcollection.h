#pragma once

#include "tulk/util/ccolor.h"

#include <vector>

namespace tulk
{
class CXmlSerializer;
}

/// The map pen's colour scheme ("data/map/map_colors.xml", root `ColorScheme`): a list of
/// colours and the one in use. Every step answers opaque black while the list is empty.
class CColorCollection
{
public:
    static constexpr const char* FileName = "data/map/map_colors.xml";

    tulk::CColor GetCurrentColor() const;
    /// Steps to the next colour, wrapping to the first after the last.
    tulk::CColor NextColor();
    /// Steps to the previous colour, wrapping to the last before the first.
    tulk::CColor PreviousColor();
    int GetCurrentIndex() const { return myCurrentIndex; }
    const std::vector<tulk::CColor>& GetColors() const { return myColors; }

    /// Reads `CurrentColor` (when present) and every `Color` child, each starting from opaque
    /// black; the index is then bounded to the list (0 for an empty one). Reading only.
    void Serialize(tulk::CXmlSerializer& serializer);

private:
    std::vector<tulk::CColor> myColors;
    int myCurrentIndex = 0;
};
