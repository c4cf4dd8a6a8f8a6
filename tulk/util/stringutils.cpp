#include "tulk/util/stringutils.h"

#include "tulk/platform/platformpaths.h"

#include <cctype>

namespace tulk
{
namespace
{
size_t ourSplitScanCount = 0;

// Finds the first candidate position (from `find`) that does not lie between a pair of
// double quotes. `find(from)` answers the next candidate at or after `from`.
template <class FindNext>
size_t FirstOutsideQuotes(const std::string& text, FindNext find)
{
    size_t candidate = find(0);
    size_t open = text.find('"');
    while (candidate != std::string::npos && open != std::string::npos && candidate > open)
    {
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            return std::string::npos; // an unpaired quote: the rest is quoted
        if (candidate < close)
            candidate = find(close + 1);
        else
            open = text.find('"', close + 1);
    }
    return candidate;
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

size_t FindOutsideQuotes(const std::string& needle, const std::string& text)
{
    return FirstOutsideQuotes(text, [&](size_t from) { return text.find(needle, from); });
}

size_t FindAnyOutsideQuotes(const std::string& characters, const std::string& text)
{
    return FirstOutsideQuotes(text, [&](size_t from) { return text.find_first_of(characters, from); });
}

std::vector<std::string> SplitString(const std::string& delimiter, const std::string& text)
{
    if (delimiter.empty())
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    return SplitAt(text, delimiter.size(),
                   [&](const std::string& t, size_t from) { return t.find(delimiter, from); });
}

std::vector<std::string> SplitOutsideQuotes(const std::string& delimiter, const std::string& text)
{
    if (delimiter.empty())
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    // One pass, counting the quotes from the start of the text: a script of many statements
    // costs its length, not its length times the number of its quotes.
    std::vector<std::string> pieces;
    size_t start = 0;
    bool quoted = false;
    size_t at = 0;
    while (at < text.size())
    {
        if (text[at] == '"')
            quoted = !quoted;
        else if (!quoted && text.compare(at, delimiter.size(), delimiter) == 0)
        {
            if (at > start)
                pieces.push_back(text.substr(start, at - start));
            at += delimiter.size();
            start = at;
            continue;
        }
        ++at;
    }
    ourSplitScanCount += at;
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

size_t GetSplitScanCount()
{
    return ourSplitScanCount;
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
