#include "tulk/util/stringutils.h"

#include "tulk/platform/platformpaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace tulk
{
namespace
{
constexpr size_t NotFound = std::string_view::npos;

size_t ourOutsideQuotesScanCount = 0;

constexpr char32_t LastCodePoint = 0x10FFFF;
/// Halves of UTF-16 pairs: no character of their own.
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

/// What the first byte of a UTF-8 character announces: the character's length in bytes (0 for
/// a byte that begins none: a continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF), the code bits it
/// carries, and the least code of that length (a smaller one is an overlong form).
struct CUtf8Lead
{
    size_t length;
    char32_t bits;
    char32_t least;
};

CUtf8Lead ReadUtf8Lead(unsigned char lead)
{
    if (lead < 0x80)
        return {1, lead, 0};
    if (lead >= 0xC2 && lead < 0xE0)
        return {2, char32_t(lead & 0x1Fu), 0x80};
    if (lead >= 0xE0 && lead < 0xF0)
        return {3, char32_t(lead & 0x0Fu), 0x800};
    if (lead >= 0xF0 && lead < 0xF5)
        return {4, char32_t(lead & 0x07u), 0x10000};
    return {0, 0, 0};
}

bool IsUtf8Continuation(unsigned char byte)
{
    return (byte & 0xC0u) == 0x80;
}

/// The bytes a scan outside quotes stops at: the double quote and the first byte of each thing
/// searched for. Every other byte is stepped over with one look-up in this table, and quoted
/// text with memchr, so markers are compared only where one may start. Comparing each byte with
/// every marker in turn, as the scan first did, cost a statement nested deep most of its time.
/// Testing eight bytes at a time against each stop byte (in a 64-bit word) was tried too:
/// faster on text with few stops, slower on the parentheses of nested calls, which have a stop
/// every few bytes.
class CStopBytes
{
public:
    CStopBytes() { Add('"'); }
    void Add(char c) { myStops[static_cast<unsigned char>(c)] = true; }
    bool operator[](char c) const { return myStops[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> myStops{};
};

/// One pass from `from` that toggles at each double quote and answers the first position
/// outside quotes where `matches(at)` holds, or npos. `from` must lie outside quotes, and
/// `matches` is asked only at the stop bytes outside quotes (the first byte of each match
/// must be one), in order.
template <class Matches>
size_t ScanOutsideQuotes(std::string_view text, size_t from, const CStopBytes& stops, Matches matches)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin + std::min(from, text.size());
    while (at != end)
    {
        while (at != end && !stops[*at])
            ++at;
        if (at == end)
            break;
        if (*at == '"')
        {
            // A quote without a partner quotes the rest.
            const void* close = std::memchr(at + 1, '"', static_cast<size_t>(end - at - 1));
            at = close ? static_cast<const char*>(close) + 1 : end;
            continue;
        }
        const size_t found = static_cast<size_t>(at - begin);
        if (matches(found))
        {
            ourOutsideQuotesScanCount += found + 1 - from;
            return found;
        }
        ++at;
    }
    ourOutsideQuotesScanCount += text.size() - std::min(from, text.size());
    return std::string_view::npos;
}

/// Whether the needle starts at `at` of the text, compared in place: needles are a byte or
/// two, and a call to memcmp at each stop cost a path with many slashes more than its scan.
bool StartsAt(std::string_view text, size_t at, std::string_view needle)
{
    if (needle.size() > text.size() - at)
        return false;
    for (size_t i = 0; i < needle.size(); ++i)
    {
        if (text[at + i] != needle[i])
            return false;
    }
    return true;
}

template <class FindNext>
std::vector<std::string> SplitAt(const std::string& text, size_t delimiterLength, FindNext find)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = find(text, start); at != std::string::npos; at = find(text, start))
    {
        if (at > start)
            pieces.push_back(text.substr(start, at - start));
        start = at + delimiterLength;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

std::string MapCase(const std::string& text, int (*map)(int))
{
    std::string mapped = text;
    for (char& c : mapped)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 128)
            c = static_cast<char>(map(u));
    }
    return mapped;
}
} // namespace

size_t FindOutsideQuotes(std::string_view needle, std::string_view text)
{
    return FindFirstOutsideQuotes(text, {needle});
}

size_t FindFirstOutsideQuotes(std::string_view text, std::initializer_list<std::string_view> needles)
{
    CStopBytes stops;
    for (const std::string_view needle : needles)
    {
        if (!needle.empty())
            stops.Add(needle.front());
    }
    return ScanOutsideQuotes(text, 0, stops,
                             [&](size_t at)
                             {
                                 for (const std::string_view needle : needles)
                                 {
                                     if (!needle.empty() && StartsAt(text, at, needle))
                                         return true;
                                 }
                                 return false;
                             });
}

size_t FindAnyOutsideQuotes(std::string_view characters, std::string_view text)
{
    CStopBytes stops;
    for (const char c : characters)
        stops.Add(c);
    // Every stop byte but the quote is one of the characters.
    return ScanOutsideQuotes(text, 0, stops, [](size_t) { return true; });
}

size_t GetOutsideQuotesScanCount()
{
    return ourOutsideQuotesScanCount;
}

std::vector<std::string> SplitString(const std::string& delimiter, const std::string& text)
{
    if (delimiter.empty())
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    return SplitAt(text, delimiter.size(),
                   [&](const std::string& t, size_t from) { return t.find(delimiter, from); });
}

std::vector<std::string_view> SplitRangesOutsideQuotes(std::string_view delimiter, std::string_view text)
{
    if (delimiter.empty())
        return text.empty() ? std::vector<std::string_view>{} : std::vector<std::string_view>{text};
    CStopBytes stops;
    stops.Add(delimiter.front());
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < text.size())
    {
        // Each search starts behind a delimiter found outside quotes, so outside quotes: the
        // pieces together cost one pass.
        const size_t at =
            ScanOutsideQuotes(text, start, stops, [&](size_t i) { return StartsAt(text, i, delimiter); });
        const size_t end = at == NotFound ? text.size() : at;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (at == NotFound)
            break;
        start = at + delimiter.size();
    }
    return pieces;
}

std::vector<std::string> SplitOutsideQuotes(const std::string& delimiter, const std::string& text)
{
    std::vector<std::string> pieces;
    for (const std::string_view piece : SplitRangesOutsideQuotes(delimiter, text))
        pieces.emplace_back(piece);
    return pieces;
}

std::vector<std::string_view> SplitRangesOutsideQuotesAndParentheses(char delimiter, std::string_view text)
{
    CStopBytes stops;
    stops.Add('(');
    stops.Add(')');
    stops.Add(delimiter);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    int depth = 0;
    const auto atDelimiter = [&](size_t at)
    {
        if (text[at] == '(')
            ++depth;
        else if (text[at] == ')' && depth > 0)
            --depth;
        return text[at] == delimiter && depth == 0;
    };
    while (start < text.size())
    {
        const size_t at = ScanOutsideQuotes(text, start, stops, atDelimiter);
        const size_t end = at == NotFound ? text.size() : at;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (at == NotFound)
            break;
        start = at + 1;
    }
    return pieces;
}

std::vector<std::string> SplitOnceOutsideQuotes(const std::string& delimiter, const std::string& text)
{
    std::vector<std::string> pieces;
    const size_t at = delimiter.empty() ? std::string::npos : FindOutsideQuotes(delimiter, text);
    if (at == std::string::npos)
    {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    if (at > 0)
        pieces.push_back(text.substr(0, at));
    if (at + delimiter.size() < text.size())
        pieces.push_back(text.substr(at + delimiter.size()));
    return pieces;
}

std::string ReplaceAll(const std::string& searched, const std::string& replacement, const std::string& text)
{
    if (searched.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(searched); at != std::string::npos; at = text.find(searched, start))
    {
        result.append(text, start, at - start);
        result += replacement;
        start = at + searched.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    if (last == std::string::npos || last < first)
        return std::string();
    return text.substr(first, last - first + 1);
}

std::string StripQuotes(const std::string& text)
{
    std::string result = text;
    auto isQuote = [](char c) { return c == '"' || c == '\''; };
    if (!result.empty() && isQuote(result.front()))
        result.erase(0, 1);
    if (!result.empty() && isQuote(result.back()))
        result.pop_back();
    return result;
}

std::string ToUpper(const std::string& text)
{
    return MapCase(text, std::toupper);
}

std::string ToLower(const std::string& text)
{
    return MapCase(text, std::tolower);
}

std::vector<int> DecodeRunLengths(const std::string& text)
{
    std::vector<int> runs(1, 0);
    for (const char c : text)
    {
        runs.back() += static_cast<unsigned char>(c) - 32;
        if (c != '~')
            runs.push_back(0);
    }
    return runs;
}

std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string characters;
    characters.reserve(text.size());
    const auto byteAt = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    for (size_t at = 0; at < text.size();)
    {
        const CUtf8Lead lead = ReadUtf8Lead(byteAt(at));
        char32_t code = lead.bits;
        size_t next = at + 1;
        for (; next < at + lead.length && next < text.size() && IsUtf8Continuation(byteAt(next)); ++next)
            code = code << 6 | (byteAt(next) & 0x3Fu);
        const bool wellFormed = lead.length != 0 && next == at + lead.length && code >= lead.least &&
                                code <= LastCodePoint && !(code >= FirstSurrogate && code <= LastSurrogate);
        characters.push_back(wellFormed ? code : InvalidUtf8);
        at = wellFormed ? next : at + 1;
    }
    return characters;
}

bool Contains(const std::string& needle, const std::string& text)
{
    return text.find(needle) != std::string::npos;
}

bool StartsWith(const std::string& prefix, const std::string& text)
{
    return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size();
}

std::string RemovePrefix(const std::string& prefix, const std::string& text)
{
    if (prefix.size() >= text.size())
        return std::string();
    return text.substr(prefix.size());
}

std::string GetFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string GetFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string GetFileNameOnly(const std::string& path)
{
    return RemoveFileExtension(GetFileName(path));
}

std::string GetBaseName(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string RemoveFileExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetTempDirectory(const std::string& name)
{
    return GetSystemTempPath() + name;
}
} // namespace tulk
