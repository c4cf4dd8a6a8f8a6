#include "tulk/xml/cxmltagshapes.h"

#include <cstring>

namespace tulk
{
void CXmlTagShapes::CExpectedText::Set(std::string_view text)
{
    unsigned char bytes[16] = {};
    unsigned char masks[16] = {};
    if (text.empty() || text.size() > sizeof(bytes))
    {
        *this = CExpectedText();
        return;
    }
    std::memcpy(bytes, text.data(), text.size());
    std::memset(masks, 0xFF, text.size());
    std::memcpy(myPattern, bytes, sizeof(bytes));
    std::memcpy(myMask, masks, sizeof(masks));
    myLength = text.size();
}

void CXmlTagShapes::CExpectedText::SetWritten(std::string_view name)
{
    // Put together in place: a shape is learnt for every new tag of a file, and a text made
    // for each attribute cost a good part of reading a small file.
    char written[16];
    if (name.size() > sizeof(written) - 3)
    {
        *this = CExpectedText();
        return;
    }
    written[0] = ' ';
    std::memcpy(written + 1, name.data(), name.size());
    written[name.size() + 1] = '=';
    written[name.size() + 2] = '"';
    Set(std::string_view(written, name.size() + 3));
}

CXmlTagShapes::CShape& CXmlTagShapes::Find(std::string_view element, bool readable)
{
    const size_t size = element.size();
    const size_t hash = size * 7 + static_cast<unsigned char>(element[0]) * 3 +
                        static_cast<unsigned char>(element[size - 1]);
    CShape& shape = myShapes[hash % Slots];
    // The spelling holds names of up to 16 characters; the name compares longer ones.
    const bool kept = readable && size <= 16 ? shape.spelling.MatchAt(element.data()) == size : shape.element == element;
    if (!kept)
    {
        shape.element = CXmlName(element);
        shape.spelling.Set(element);
        shape.next = nullptr;
        shape.count = 0;
        shape.sortedCount = 0;
    }
    return shape;
}

void CXmlTagShapes::Learn(CShape& shape, const CXmlAttributeMap& attributes)
{
    size_t count = 0;
    shape.sortedCount = 0;
    for (auto it = attributes.begin(); it != attributes.end() && count < CShape::MaxAttributes; ++it)
    {
        CAttribute& attribute = shape.attributes[count];
        attribute.name = it->first;
        attribute.written.SetWritten(it->first.GetString());
        if (shape.sortedCount == count &&
            (count == 0 || shape.attributes[count - 1].name.GetString() < it->first.GetString()))
            ++shape.sortedCount;
        ++count;
    }
    shape.count = count;
}
} // namespace tulk
