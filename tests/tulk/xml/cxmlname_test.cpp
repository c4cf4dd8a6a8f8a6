/*
 * Tests for CXmlName, which keeps names in a shared table: equal texts give one stored string, and
 * texts that differ anywhere, even after a zero byte, never compare equal. Entries that no node
 * holds any longer are dropped as new names arrive, while held names keep their address.
 */
#include "tulk/xml/cxmlname.h"

#include "tulk/xml/cxmlnode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tulk
{
namespace
{
TEST(XmlName, EqualTextsShareOneCopy)
{
    // Lengths on both sides of each way the look-up reads a name.
    const std::string texts[] = {"x",
                                 "id",
                                 "abc",
                                 "Body",
                                 "Point",
                                 "shape_type",
                                 "GameSpecificData",
                                 "GameSpecificDataX",
                                 "an_attribute_name_longer_than_two_words"};
    for (const std::string& text : texts)
    {
        const CXmlName name(text);
        // A separate string with the same contents, so any sharing must come from the table and
        // not from the source object.
        const std::string copy = text;
        const CXmlName again(copy);
        EXPECT_EQ(name.GetString(), text);
        // Equal addresses show that both names point to one stored copy.
        EXPECT_EQ(&name.GetString(), &again.GetString()) << text;
    }
    EXPECT_EQ(CXmlName("").GetString(), "");
    EXPECT_EQ(CXmlName().GetString(), "");
}

TEST(XmlName, TextsDifferingAnywhereStayApart)
{
    // The pairs differ at the start, in the middle, at the end, by length alone, past sixteen
    // characters, and after an embedded zero byte, which std::string keeps but a C-string
    // comparison would stop at.
    const std::pair<std::string, std::string> pairs[] = {
        {"aba", "aca"},
        {"ab", "abb"},
        {"abcde", "abxde"},
        {"abcdXefgh", "abcdYefgh"},
        {"0123456789abcdefX0123456789abcdef", "0123456789abcdefY0123456789abcdef"},
        {"0123456789abcdef", "0123456789abcdef0"},
        {std::string("a\0b", 3), std::string("a\0c", 3)},
    };
    for (const auto& [one, other] : pairs)
    {
        const CXmlName first(one);
        const CXmlName second(other);
        EXPECT_EQ(first.GetString(), one);
        EXPECT_EQ(second.GetString(), other);
        EXPECT_TRUE(first == one);
        EXPECT_FALSE(first == other) << one;
        EXPECT_FALSE(second == one) << other;
    }
    // Compared with texts of every length up to past the key's sixteen characters.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    // At length 1 the shorter text is empty and the shifted one is "b". At length 20 the name is
    // "a" to "t" and the shifted text is "b" to "u".
    for (size_t length = 1; length <= 20; ++length)
    {
        const CXmlName name(alphabet.substr(0, length));
        EXPECT_TRUE(name == alphabet.substr(0, length));
        EXPECT_FALSE(name == alphabet.substr(0, length - 1));
        EXPECT_FALSE(name == alphabet.substr(0, length + 1));
        EXPECT_FALSE(name == alphabet.substr(1, length)) << length;
    }
    EXPECT_TRUE(CXmlName() == "");
    EXPECT_FALSE(CXmlName() == "a");
}

TEST(XmlName, NamesNoLongerHeldAreDroppedAsNewOnesCome)
{
    const CXmlNodePtr kept = MakeXmlNode("kept_through_every_document");
    const std::string* const keptText = &kept->GetName();
    // In total 20 × 1000 = 20000 distinct names pass through, five times the 4000 the table may
    // keep.
    constexpr int Documents = 20;
    constexpr int NamesPerDocument = 1000;
    for (int document = 0; document < Documents; ++document)
    {
        // nodes is destroyed at the end of each pass, so that document's names are no longer held
        // before the next document's names are made.
        std::vector<CXmlNodePtr> nodes;
        for (int i = 0; i < NamesPerDocument; ++i)
            nodes.push_back(MakeXmlNode("n" + std::to_string(document) + "_" + std::to_string(i)));
        EXPECT_EQ(nodes.back()->GetName(), "n" + std::to_string(document) + "_999");
    }
    // Only the names of one document are ever held at once; the table keeps a few times that.
    EXPECT_LE(CXmlName::GetTableSize(), 4u * NamesPerDocument);
    // The name held throughout keeps its address, so entries still in use are neither moved nor
    // freed when others are dropped.
    EXPECT_EQ(&kept->GetName(), keptText);
    EXPECT_EQ(kept->GetName(), "kept_through_every_document");
}
} // namespace
} // namespace tulk
