/*
 * Cuts a rectangle to its intersection with another, or sets it to all zeros when the two do not
 * overlap.
 */
#include "tulk/util/crect.h"

namespace tulk
{
void CRect::Clip(const CRect& other)
{
    const bool overlap =
        x > other.x - w && x < other.x + other.w && y > other.y - h && y < other.y + other.h;
    if (!overlap)
    {
        *this = CRect();
        return;
    }
    // For example, (0,0,10,10) clipped by (5,5,10,10) loses 5 of its width as x moves to 5, and
    // the same happens on y, giving (5,5,5,5).
    if (x < other.x)
    {
        w += x - other.x;
        x = other.x;
    }
    if (y < other.y)
    {
        h += y - other.y;
        y = other.y;
    }
    if (x + w > other.x + other.w)
        w = other.x + other.w - x;
    if (y + h > other.y + other.h)
        h = other.y + other.h - y;
}
} // namespace tulk
