/*
 * Tests the text helpers: splitting and searching that treat double-quoted spans as opaque,
 * replacement, trimming, quote stripping, case change, prefix tests, run-length and UTF-8
 * decoding, and file-name parts. Most helpers take the delimiter, needle or prefix first and the
 * text second; FindFirstOutsideQuotes takes the text first. The quote-aware searches are also
 * checked against a byte-by-byte reference on random texts, and a scan counter shows a long script
 * is read once.
 */
#include "tulk/util/stringutils.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tulk
{
namespace
{
using Pieces = std::vector<std::string>;

struct SplitCase
{
    const char* name;
    Pieces (*split)(const std::string&, const std::string&);
    const char* delimiter;
    const char* text;
    Pieces expected;
};

TEST(StringUtils, Splitting)
{
    // SplitString drops empty pieces and treats the delimiter as one whole string; the quote-aware
    // splitters keep quotes and spaces, an unpaired quote shields the rest, and
    // SplitOnceOutsideQuotes cuts only at the first unquoted delimiter, dropping an empty side.
    const SplitCase cases[] = {
        {"empty pieces dropped", SplitString, ";", "a;;b", {"a", "b"}},
        {"leading and trailing delimiters", SplitString, ";", ";a;", {"a"}},
        {"whole-text delimiter", SplitString, "::", "a::b:c", {"a", "b:c"}},
        {"nothing to split", SplitString, ",", "", {}},
        {"quoted comma stays", SplitOutsideQuotes, ",", "1, \"a,b\", 2", {"1", " \"a,b\"", " 2"}},
        {"second quoted piece", SplitOutsideQuotes, ",", "\"x,y\",\"z,w\"", {"\"x,y\"", "\"z,w\""}},
        {"unpaired quote keeps the rest", SplitOutsideQuotes, ",", "a,\"b,c", {"a", "\"b,c"}},
        {"once: before and after", SplitOnceOutsideQuotes, "=", "a = b = 5", {"a ", " b = 5"}},
        {"once: quoted delimiter ignored", SplitOnceOutsideQuotes, "=", "\"x=y\"=2", {"\"x=y\"", "2"}},
        {"once: empty left dropped", SplitOnceOutsideQuotes, "=", "=5", {"5"}},
        {"once: no delimiter", SplitOnceOutsideQuotes, "=", "abc", {"abc"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.split(c.delimiter, c.text), c.expected) << c.name;
}

TEST(StringUtils, ALongScriptIsSplitInOnePass)
{
    // A level's start script of 100,000 statements, each with quotes.
    constexpr size_t Statements = 100000;
    std::string script;
    for (size_t i = 0; i < Statements; ++i)
        script += "Print( \"a;" + std::to_string(i) + "\" );";
    const size_t before = GetOutsideQuotesScanCount();
    const Pieces pieces = SplitOutsideQuotes(";", script);
    // The counter grows by one per byte examined, so a rise equal to the script's length means no
    // byte was read twice; taking the difference keeps earlier calls out of it.
    EXPECT_EQ(GetOutsideQuotesScanCount() - before, script.size());
    ASSERT_EQ(pieces.size(), Statements);
    EXPECT_EQ(pieces.back(), "Print( \"a;" + std::to_string(Statements - 1) + "\" )");
}

TEST(StringUtils, FindingOutsideQuotes)
{
    // The quote at 0 opens and the one at 4 closes, so the '=' at 6 is the first unquoted one.
    EXPECT_EQ(FindOutsideQuotes("=", "\"a=b\" = c"), 6u);
    EXPECT_EQ(FindOutsideQuotes("=", "\"a=b"), std::string::npos);
    EXPECT_EQ(FindOutsideQuotes("=", "'a=b'"), 2u); // single quotes do not quote
    // The space at 7 is quoted; the '/' at 10 follows the closing quote at 9.
    EXPECT_EQ(FindAnyOutsideQuotes(" \t/", "name=\"a b\"/>"), 10u);
    // Back-to-back quotes close one span and open the next, so neither space is outside.
    EXPECT_EQ(FindAnyOutsideQuotes(" ", "\"a b\"\"c d\""), std::string::npos);
    // The ';' at 7 comes before the unquoted '::' at 11; the quoted '::' is ignored.
    EXPECT_EQ(FindFirstOutsideQuotes("a \"::\" ; b :: c", {"::", ";"}), 7u);
    // A call's arguments: commas of nested calls and quoted parentheses do not split.
    EXPECT_EQ(SplitRangesOutsideQuotesAndParentheses(',', "a,, f(b, \"c)\"), d)"),
              (std::vector<std::string_view>{"a", " f(b, \"c)\")", " d)"}));
}

/// The searches' meaning spelt out byte by byte: the first position outside quotes where one
/// of the needles starts, a quote toggling at each position.
size_t FirstOutsideQuotesByteByByte(std::string_view text, std::initializer_list<std::string_view> needles)
{
    bool quoted = false;
    for (size_t at = 0; at < text.size(); ++at)
    {
        // A quote byte only toggles and never starts a match; outside quotes every needle is tried
        // at each position.
        if (text[at] == '"')
            quoted = !quoted;
        else if (!quoted)
            for (const std::string_view needle : needles)
                if (text.substr(at, needle.size()) == needle)
                    return at;
    }
    return std::string::npos;
}

TEST(StringUtils, SearchesOutsideQuotesFindWhatAByteByByteWalkFinds)
{
    // Texts of the bytes the searches stop at (a high byte among them, which a table indexed
    // by a signed char would miss), quotes paired, unpaired and back to back.
    const char alphabet[] = {'a', '"', ':', ';', '/', '=', '(', ')', ',', ' ', '\xe9', '\0'};
    // A fixed-seed linear congruential step makes the 3000 texts the same on every run; lengths
    // cycle from 1 to 40.
    unsigned seed = 7;
    for (int round = 0; round < 3000; ++round)
    {
        std::string text;
        for (size_t length = 1 + round % 40; text.size() < length;)
        {
            seed = seed * 1103515245u + 12345u;
            // The higher bits pick one of the 12 alphabet bytes, the NUL among them.
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        SCOPED_TRACE(text);
        EXPECT_EQ(FindFirstOutsideQuotes(text, {"::", ";", "//"}),
                  FirstOutsideQuotesByteByByte(text, {"::", ";", "//"}));
        EXPECT_EQ(FindOutsideQuotes("\xe9=", text), FirstOutsideQuotesByteByByte(text, {"\xe9="}));
        // FindAnyOutsideQuotes matches any one byte of its set, so the reference takes each byte
        // as its own needle.
        EXPECT_EQ(FindAnyOutsideQuotes("(\xe9", text), FirstOutsideQuotesByteByByte(text, {"(", "\xe9"}));
    }
}

TEST(StringUtils, ReplaceAllContinuesBehindTheReplacement)
{
    // "&amp;" in "&amp;amp;" becomes "&", and the text built that way is not searched again,
    // leaving "&amp;".
    EXPECT_EQ(ReplaceAll("&amp;", "&", "&amp;amp;"), "&amp;");
    EXPECT_EQ(ReplaceAll("a", "aa", "aba"), "aabaa"); // would never end if searched again at p
    // An empty replacement deletes each match; an empty search text changes nothing.
    EXPECT_EQ(ReplaceAll("x", "", "xyx"), "y");
    EXPECT_EQ(ReplaceAll("", "z", "abc"), "abc");
}

TEST(StringUtils, TrimQuotesAndCase)
{
    // Spaces, tabs and carriage returns are trimmed, but a newline is not.
    EXPECT_EQ(Trim(" \tword \t\r"), "word");
    EXPECT_EQ(Trim("line\n"), "line\n");
    EXPECT_EQ(Trim("   "), "");
    // A lone quote strips to nothing, and each end loses its quote on its own, of either kind.
    EXPECT_EQ(StripQuotes("\""), "");
    EXPECT_EQ(StripQuotes("'x\""), "x");
    EXPECT_EQ(StripQuotes("\"x"), "x");
    // The high byte 0xe4 is left as it is.
    EXPECT_EQ(ToUpper("StartTask(\xe4)"), "STARTTASK(\xe4)");
    EXPECT_EQ(ToLower("ABC-1"), "abc-1");
}

TEST(StringUtils, PrefixesAndContains)
{
    // An equal text or an empty prefix counts.
    EXPECT_TRUE(StartsWith("ab", "ab"));
    EXPECT_TRUE(StartsWith("", "x"));
    EXPECT_FALSE(StartsWith("abc", "ab"));
    // RemovePrefix drops as many characters as the prefix has, without comparing, and gives an
    // empty string when the prefix is longer.
    EXPECT_EQ(RemovePrefix("xx", "abcd"), "cd"); // not compared
    EXPECT_EQ(RemovePrefix("longer", "abc"), "");
    // The needle comes first: "tan" is in "distance", "a" is not in an empty text.
    EXPECT_TRUE(Contains("", ""));
    EXPECT_FALSE(Contains("a", ""));
    EXPECT_TRUE(Contains("tan", "distance"));
}

TEST(StringUtils, RunLengths)
{
    // Each character stands for its code minus 32 ('!' 1, '"' 2, '~' 94); '~' adds 94 to the next
    // run instead of ending one, and the run pending at the end is always appended, so "~!" gives
    // 94 + 1 = 95 then 0, and "" gives {0}.
    EXPECT_EQ(DecodeRunLengths("!"), (std::vector<int>{1, 0}));
    EXPECT_EQ(DecodeRunLengths("~!"), (std::vector<int>{95, 0}));
    EXPECT_EQ(DecodeRunLengths(""), (std::vector<int>{0}));
    EXPECT_EQ(DecodeRunLengths("\"~"), (std::vector<int>{2, 94}));
}

TEST(StringUtils, Utf8CharactersAndOneMarkForEachBadByte)
{
    // Each byte that cannot start or continue a valid sequence yields one InvalidUtf8 mark, so a
    // broken character gives one mark per byte and decoding resumes at the next byte, as the 'x'
    // after a cut-short character shows.
    constexpr char32_t Bad = InvalidUtf8;
    const struct
    {
        const char* name;
        std::string text;
        std::u32string characters;
    } cases[] = {
        {"empty", "", U""},
        {"ASCII as itself", "a_1.xml", U"a_1.xml"},
        {"two-byte letters", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"Cyrillic", "\xD1\x83\xD1\x80", U"\u0443\u0440"},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a Latin-1 name", "\xE9t\xE9", {Bad, 't', Bad}},
        {"a stray continuation byte", std::string("a\x80") + "b", {'a', Bad, 'b'}},
        {"a character cut short by another", "\xE2\x82x", {Bad, Bad, 'x'}},
        {"a character cut short by the end", "a\xD1", {'a', Bad}},
        {"an overlong slash", "\xC0\xAF", {Bad, Bad}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {Bad, Bad, Bad}},
        {"a surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
        {"past the last code point", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
        {"bytes that lead nothing", "\xF5\xFF", {Bad, Bad}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.text), c.characters) << c.name;
}

TEST(StringUtils, FileNameParts)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* extension;
        const char* nameOnly;
        const char* baseName;
    };
    // GetFileName and GetFileNameOnly split only at '/' and give an empty result without one;
    // GetBaseName also splits at a backslash and keeps the whole path when there is no separator;
    // the extension follows the last dot.
    const Case cases[] = {
        {"data/gfx/a.b.png", "a.b.png", "png", "a.b", "a.b.png"},
        {"data\\gfx\\a.png", "", "png", "", "a.png"},
        {"data/gfx\\a.png", "gfx\\a.png", "png", "gfx\\a", "a.png"},
        {"dir/noext", "noext", "", "noext", "noext"},
        {"plain.txt", "", "txt", "", "plain.txt"},
        {"dir/", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetFileNameOnly(c.path), c.nameOnly) << c.path;
        EXPECT_EQ(GetBaseName(c.path), c.baseName) << c.path;
    }
}

TEST(StringUtils, TempDirectoryEndsWithSlashBeforeTheName)
{
    const std::string path = GetTempDirectory("sk_th.png");
    // "/sk_th.png" is ten characters: the separator and the name.
    EXPECT_EQ(path.substr(path.size() - 10), "/sk_th.png");
}
} // namespace
} // namespace tulk
