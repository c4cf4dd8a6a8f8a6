/*
 * Implements the number and text conversions of script values and the free functions that commands
 * use on an argument list. Both conversions use default string streams, so a string value's number
 * and a number value's text agree with FormatScriptNumber and ReadScriptNumber. Every accessor
 * that takes an index goes through ArgumentAt, which falls back to a static empty value.
 */
#include "tulk/console/cscriptvalue.h"

#include <cassert>
#include <sstream>

namespace tulk
{
namespace
{
// Out-of-range indices are a caller's bug; release builds answer as an empty value would.
const CScriptValue& ArgumentAt(const CScriptArgumentList& list, size_t index)
{
    // Shared fallback for a bad index or a null entry: as a plain CScriptValue it answers "", 0
    // and kind None.
    static const CScriptValue none;
    assert(index < list.size() && list[index]);
    // Release builds drop the assert, so the same test must still guard the access.
    if (index >= list.size() || !list[index])
        return none;
    return *list[index];
}
} // namespace

std::string FormatScriptNumber(double number)
{
    std::ostringstream stream;
    stream << number;
    return stream.str();
}

bool TryReadScriptNumber(const std::string& text, double& number)
{
    std::istringstream stream(text);
    double read = 0.0;
    if (!(stream >> read))
        return false;
    number = read;
    return true;
}

double ReadScriptNumber(const std::string& text)
{
    double number = 0.0;
    TryReadScriptNumber(text, number);
    return number;
}

double CScriptString::GetNumber() const
{
    return ReadScriptNumber(myText);
}

void CScriptString::SetNumber(double number)
{
    myText = FormatScriptNumber(number);
}

std::string CScriptNumber::GetString() const
{
    return FormatScriptNumber(myNumber);
}

void CScriptNumber::SetString(const std::string& text)
{
    // A text that does not begin with a number leaves myNumber as it was, so "abc" keeps 3.5 as
    // 3.5.
    TryReadScriptNumber(text, myNumber);
}

void AddStringArgument(CScriptArgumentList& list, const std::string& text)
{
    list.push_back(std::make_unique<CScriptString>(text));
}

void RemoveFirstArgument(CScriptArgumentList& list)
{
    // Erasing the front shifts every later argument down by one index.
    if (!list.empty())
        list.erase(list.begin());
}

bool IsArgumentOfKind(const CScriptArgumentList& list, size_t index, ScriptValueKind kind)
{
    return ArgumentAt(list, index).IsKind(kind);
}

std::optional<std::string> FindTextArgument(const CScriptArgumentList* list, size_t index)
{
    // The index is checked here, before IsArgumentOfKind, so an absent optional argument answers
    // none instead of tripping ArgumentAt's assert.
    if (list == nullptr || index >= list->size() || !IsArgumentOfKind(*list, index, ScriptValueKind::String))
        return std::nullopt;
    return GetArgumentString(*list, index);
}

double GetArgumentNumber(const CScriptArgumentList& list, size_t index)
{
    return ArgumentAt(list, index).GetNumber();
}

std::string GetArgumentString(const CScriptArgumentList& list, size_t index)
{
    return ArgumentAt(list, index).GetString();
}

void DeleteAllPointers(CScriptArgumentList& list)
{
    list.clear();
}
} // namespace tulk
