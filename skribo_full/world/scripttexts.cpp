/*
 * Rewrites the text between "[UID]" tags with a given id, and answers the one gameplay option
 * scripts read by key, as a float or as the integer 0.
 */
#include "skribo_full/world/scripttexts.h"

#include "skribo_full/options/coptions.h"

namespace
{
constexpr const char* OpenTag = "[UID]";
constexpr const char* CloseTag = "[/UID]";
constexpr size_t OpenTagLength = 5;
} // namespace

std::string ReplaceUidTags(const std::string& text, const std::string& id)
{
    std::string result = text;
    size_t from = 0;
    while (true)
    {
        const size_t open = result.find(OpenTag, from);
        if (open == std::string::npos)
            break;
        const size_t close = result.find(CloseTag, open + OpenTagLength);
        if (close == std::string::npos)
            break;
        result = result.substr(0, open + OpenTagLength) + id + result.substr(close);
        // The search resumes after the inserted id, so an id holding "[UID]" is not replaced
        // again; "a[UID]x[/UID]" with id "7" becomes "a[UID]7[/UID]", and the search resumes at
        // 1+5+1 = 7.
        from = open + OpenTagLength + id.size();
    }
    return result;
}

tulk::CTypedValue GetRocketImpactThreshold(const std::string& key)
{
    if (key == "rocketImpactThreshold")
        return tulk::CTypedValue(GetGameOptions().GetGameplay().rocketImpactThreshold);
    return tulk::CTypedValue(0);
}
