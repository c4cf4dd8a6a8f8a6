// The XML reader and tree builder on the bytes of a file, as ReadXmlFile reads one, then the
// writer over the tree. What the writer prints must read back to a tree that prints the same:
// the writer promises that every text and value reads back exactly.
#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{
tulk::CXmlNodePtr ReadBuffer(std::string_view data)
{
    tulk::CXmlParser parser;
    tulk::CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    tulk::ParseXmlBuffer(parser, "fuzz.xml", data);
    return builder.TakeRoot();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tulk::CXmlNodePtr root = ReadBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root)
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
