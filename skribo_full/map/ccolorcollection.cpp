/*
 * Keeps the map pen's colour list with a cursor that steps forward and back with wraparound. It
 * answers opaque black whenever the list is empty or the cursor is off the list. The list is only
 * filled by reading XML.
 */
#include "skribo_full/map/ccolorcollection.h"

#include "skribo_full/drawing/drawingelements.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace
{
constexpr tulk::CColor OpaqueBlack(0, 0, 0, 255);
} // namespace

tulk::CColor CColorCollection::GetCurrentColor() const
{
    if (myCurrentIndex < 0 || myCurrentIndex >= static_cast<int>(myColors.size()))
        return OpaqueBlack;
    return myColors[static_cast<size_t>(myCurrentIndex)];
}

tulk::CColor CColorCollection::NextColor()
{
    if (myColors.empty())
        return OpaqueBlack;
    // With three colours, index 2 steps to (2 + 1) % 3 = 0.
    myCurrentIndex = (myCurrentIndex + 1) % static_cast<int>(myColors.size());
    return GetCurrentColor();
}

tulk::CColor CColorCollection::PreviousColor()
{
    if (myColors.empty())
        return OpaqueBlack;
    if (--myCurrentIndex < 0)
        myCurrentIndex = static_cast<int>(myColors.size()) - 1;
    return GetCurrentColor();
}

void CColorCollection::Serialize(tulk::CXmlSerializer& serializer)
{
    // Writing leaves the document untouched.
    if (serializer.IsWriting())
        return;
    tulk::SerializeElement(serializer, "CurrentColor", myCurrentIndex);
    myColors.clear();
    for (const tulk::CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != "Color")
            continue;
        tulk::CColor color = OpaqueBlack;
        ReadColor(child, color);
        myColors.push_back(color);
    }
    // A read index of 7 with three colours becomes 2, and a negative one becomes 0.
    myCurrentIndex = std::clamp(myCurrentIndex, 0, std::max(0, static_cast<int>(myColors.size()) - 1));
}
