/*
 * Checks ScrambleString and UnscrambleString: scrambling gives lowercase hexadecimal of 4 *
 * (length + 2) digits that differs on each call yet unscrambles back with the same key, for empty,
 * binary and long texts. An empty key works, a wrong key gives wrong bytes of the right length,
 * and damaged input yields what it can without failing.
 */
#include "tulk/util/stringscrambler.h"

#include "tulk/util/random.h"
#include "tulk/util/stringutils.h"

#include <gtest/gtest.h>

#include <string>

namespace tulk
{
namespace
{
const std::string ShortKey = "k3y-of-15-chars";
const std::string LongKey = "another-key-of-22-char";

bool IsLowerHex(const std::string& text)
{
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(StringScrambler, RoundTripsAndVaries)
{
    const std::string texts[] = {
        "",
        "a",
        "secret password",
        std::string("nul\0inside", 10),
        "\x80\xff high bytes",
        std::string(300, 'z'),
    };
    const std::string keys[] = {ShortKey, LongKey, "x"};
    SeedRandom(11);
    for (const std::string& key : keys)
    {
        for (const std::string& text : texts)
        {
            const std::string first = ScrambleString(text, key);
            const std::string second = ScrambleString(text, key);
            // For example, "abc" scrambles to 4 * 5 = 20 digits.
            EXPECT_EQ(first.size(), 4 * (text.size() + 2));
            EXPECT_TRUE(IsLowerHex(first)) << first;
            EXPECT_NE(first, second) << "two scramblings of \"" << text << "\" agree";
            EXPECT_EQ(UnscrambleString(first, key), text);
            EXPECT_EQ(UnscrambleString(second, key), text);
        }
    }
}

TEST(StringScrambler, EmptyKeyStillRoundTrips)
{
    EXPECT_EQ(UnscrambleString(ScrambleString("text", ""), ""), "text");
}

TEST(StringScrambler, OtherKeyGivesOtherBytes)
{
    const std::string scrambled = ScrambleString("secret password", ShortKey);
    const std::string wrong = UnscrambleString(scrambled, LongKey);
    EXPECT_EQ(wrong.size(), 15u);
    EXPECT_NE(wrong, "secret password");
}

TEST(StringScrambler, ToleratesDamagedText)
{
    const std::string scrambled = ScrambleString("abc", ShortKey);
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // Going by these cases, the first 8 digits carry no text and each further 4 give one byte: 8
    // digits give nothing, 12 or 14 give one character.
    const Case cases[] = {
        {"", ""},
        {"7", ""},
        {scrambled.substr(0, 8), ""},
        {scrambled + "f", "abc"},       // an odd trailing digit carries no byte
        {ToUpper(scrambled), "abc"},    // digits of either case
        {scrambled.substr(0, 12), "a"}, // a cut text keeps its whole bytes
        {scrambled.substr(0, 14), "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnscrambleString(c.input, ShortKey), c.expected) << '"' << c.input << '"';
    // Not hexadecimal at all: some bytes, no failure.
    EXPECT_EQ(UnscrambleString("zzzzzzzzzzzz", ShortKey).size(), 1u);
}

// The stored user information holds scrambled texts: their form must never change.
TEST(StringScrambler, StoredTextsStayReadable)
{
    // A fixed literal rather than fresh output, so any change to the scrambled form makes this
    // fail.
    EXPECT_EQ(UnscrambleString("8ccd15703e5a4dba42104a12a6db2517f88ad7bf", ShortKey), "password");
}
} // namespace
} // namespace tulk
