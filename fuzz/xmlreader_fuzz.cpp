// The XML reader and tree builder on the bytes of a file, as ReadXmlFile reads one, then the
// writer over the tree. A reader guesses tags from those it read before, also in an earlier
// document: the same bytes read a second time by the same reader must give the same tree. What the writer prints must read back to a tree that prints the same:
// the writer promises that every text and value reads back exactly. Names are written as they
// are, so the check holds for trees whose element and attribute names are plain names (the
// reader takes any run of characters up to a blank or "=" as one).
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                   "0123456789_-.:") == std::string::npos;
}

bool HasPlainNames(const tulk::CXmlNode& node)
{
    if (!IsPlainName(node.GetName()))
        return false;
    for (const auto& [name, value] : tulk::GetAttributeValues(node))
        if (!IsPlainName(name.GetString()))
            return false;
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        if (!HasPlainNames(*child))
            return false;
    return true;
}

tulk::CXmlNodePtr ReadBuffer(tulk::CXmlTreeReader& reader, std::string_view data)
{
    tulk::ParseXmlBuffer(reader.parser, "fuzz.xml", data);
    return reader.builder.TakeRoot();
}

tulk::CXmlNodePtr ReadBuffer(std::string_view data)
{
    tulk::CXmlTreeReader reader;
    return ReadBuffer(reader, data);
}

void CheckSameWriting(const tulk::CXmlNode* one, const tulk::CXmlNode* other)
{
    const std::string first = one ? tulk::WriteXmlString(*one, false) : std::string();
    const std::string second = other ? tulk::WriteXmlString(*other, false) : std::string();
    if (first != second)
    {
        std::fprintf(stderr, "first reading:\n%s\nsecond reading:\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tulk::CXmlTreeReader reader;
    const tulk::CXmlNodePtr root = ReadBuffer(reader, text);
    const tulk::CXmlNodePtr second = ReadBuffer(reader, text);
    CheckSameWriting(root.get(), second.get());
    if (!root || !HasPlainNames(*root))
        return 0;
    for (const bool compact : {false, true})
    {
        const std::string written = tulk::WriteXmlString(*root, compact);
        const tulk::CXmlNodePtr again = ReadBuffer(written);
        const std::string rewritten = again ? tulk::WriteXmlString(*again, compact) : std::string();
        if (rewritten != written)
        {
            std::fprintf(stderr, "written:\n%s\nread back and written again:\n%s\n", written.c_str(),
                         rewritten.c_str());
            std::abort();
        }
    }
    return 0;
}
