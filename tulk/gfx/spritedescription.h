#pragma once

#include <cstdint>
#include <string>

namespace tulk
{
class CXmlSerializer;
struct CRect;
struct CVector2;

/// Design space of the data: descriptions are written for 1024 x 768 and shown on the
/// 800 x 480 screen. The factors are thousandths applied in integers, truncating (781, not
/// 781.25, so 1024 becomes 799).
constexpr int DesignToScreenX = 781;
constexpr int DesignToScreenY = 625;
constexpr int ScaleUnit = 1000;

/// What a description may set, in the design space: positions and rectangle sizes within
/// +-MaxDescriptionCoordinate, so that every conversion to the screen stays in int range, and
/// the size a sprite is resized to within +-MaxDescriptionSide (twice the design screen's
/// width; the picture of that square is 16 MB), so that no description can ask for a picture
/// of absurd size. Reading clamps larger values, with a warning.
constexpr int MaxDescriptionCoordinate = 100000;
constexpr int MaxDescriptionSide = 2048;

/// A rectangle as the child element `key` with int attributes "x", "y", "w", "h". Reading
/// answers whether the element was there; a missing attribute leaves its field.
bool SerializeRectElement(CXmlSerializer& serializer, const std::string& key, CRect& rect);
/// A point as the child element `key` with float attributes "x" and "y".
bool SerializeVectorElement(CXmlSerializer& serializer, const std::string& key, CVector2& vector);
/// A size to resize to, read from a description, brought within +-MaxDescriptionSide; `what`
/// names it in the warning.
int ClampDescriptionSide(int64_t size, const std::string& what);
} // namespace tulk
