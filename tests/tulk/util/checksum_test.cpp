/*
 * Checks ComputeChecksum and ComputeStringChecksum. Empty input gives an empty text; anything else
 * gives a repeatable text of 32 letters from 'a' to 'z', the same for a string and for a byte copy
 * of it. Further tests show that negated bytes mix alike, that a single edited, added or removed
 * character changes the result, and that known inputs keep their stored checksums.
 */
#include "tulk/util/checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulk
{
namespace
{
const std::string LevelText = "<Level version=\"1.7.0\"><Ball><x>120</x><y>300</y></Ball></Level>";

// Also true for an empty text; it is used only on checksums.
bool IsLetters(const std::string& text)
{
    for (const char c : text)
    {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

TEST(Checksum, EmptyInputGivesEmptyText)
{
    EXPECT_EQ(ComputeChecksum(nullptr, 0), "");
    EXPECT_EQ(ComputeStringChecksum(""), "");
}

TEST(Checksum, ThirtyTwoPrintableCharactersForAnyInput)
{
    const std::string inputs[] = {
        "a", std::string(1, '\0'), "\x80\xff\x7f", LevelText, std::string(100000, 'x'),
    };
    for (const std::string& input : inputs)
    {
        const std::string checksum = ComputeStringChecksum(input);
        EXPECT_EQ(checksum.size(), 32u) << input.size() << " bytes";
        EXPECT_TRUE(IsLetters(checksum)) << checksum;
        EXPECT_EQ(ComputeStringChecksum(input), checksum) << "not repeatable";
    }
}

TEST(Checksum, TextAndByteCopyAgree)
{
    const std::vector<char> bytes(LevelText.begin(), LevelText.end());
    EXPECT_EQ(ComputeChecksum(bytes.data(), bytes.size()), ComputeStringChecksum(LevelText));
}

// Bytes enter the mix squared, so a byte and its negation are the same to the checksum.
TEST(Checksum, NegatedBytesMixTheSame)
{
    // Each pair of bytes sums to 256 (0x01 and 0xff, 0x7f and 0x81, 0x20 and 0xe0), so as signed
    // 8-bit values they are x and -x.
    EXPECT_EQ(ComputeStringChecksum("\x01\x7f\x20"), ComputeStringChecksum("\xff\x81\xe0"));
}

TEST(Checksum, EveryEditedPositionChangesTheResult)
{
    const std::string original = ComputeStringChecksum(LevelText);
    for (size_t i = 0; i < LevelText.size(); ++i)
    {
        std::string edited = LevelText;
        // Writing '9', or '8' where the byte already is '9', makes sure each position really
        // changes.
        edited[i] = edited[i] == '9' ? '8' : '9';
        EXPECT_NE(ComputeStringChecksum(edited), original) << "edit at " << i;
    }
    EXPECT_NE(ComputeStringChecksum(LevelText + " "), original);
    EXPECT_NE(ComputeStringChecksum(LevelText.substr(1)), original);
}

// Stored level pictures carry checksums: the constants must never change.
TEST(Checksum, StoredValuesStayValid)
{
    EXPECT_EQ(ComputeStringChecksum(LevelText), "vvgcuqkphgzgeeqjuyiuehwentfspffe");
    EXPECT_EQ(ComputeStringChecksum("a"), "xqquuqqwwaaeeaawwsswwsseeiimmiie");
}
} // namespace
} // namespace tulk
