/*
 * Writes the point's x and y attributes when the serializer is writing, and reads them back into
 * this point otherwise.
 */
#include "tulk/util/cpoint.h"

#include "tulk/xml/cxmlserializer.h"

namespace tulk
{
void CPoint::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
        WritePointAttributes(&serializer, *this);
    else
        ReadPointAttributes(&serializer, *this);
}
} // namespace tulk
