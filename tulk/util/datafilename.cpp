/*
 * Decides whether a data file name may be opened or read. When an account is set, it answers both
 * questions. Without one, every read is allowed, and only nested names are checked: a leading
 * slash, a colon or a ".." part is refused with a warning.
 */
#include "tulk/util/datafilename.h"

#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
IDataFileAccount* theAccount = nullptr;

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

// Each part between slashes of either kind is compared with ".."; in "a\..\b" the second part
// matches.
bool HasParentPart(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = start;
        while (end < name.size() && !IsSlash(name[end]))
            ++end;
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

bool IsConfinedDataName(const std::string& name)
{
    // An empty name has no part that could leave the folder, so it passes.
    if (name.empty())
        return true;
    if (IsSlash(name[0]) || name.find(':') != std::string::npos)
        return false;
    return !HasParentPart(name);
}

bool CheckDataFileName(const std::string& name, const std::string& reader)
{
    if (IsConfinedDataName(name))
        return true;
    LogLine(LogWarning, "[WARNING] " + reader + ": file name '" + name +
                            "' refused: only names inside the program folder without \"..\" are read");
    return false;
}

void SetDataFileAccount(IDataFileAccount* account)
{
    theAccount = account;
}

IDataFileAccount* GetDataFileAccount()
{
    return theAccount;
}

bool MayOpenDataFile(const std::string& name, const std::string& reader, bool nested)
{
    if (theAccount)
        return theAccount->MayOpen(name, reader);
    // Without an account, only nested names are confined; top-level names are allowed unchecked.
    return !nested || CheckDataFileName(name, reader);
}

bool ChargeDataFileRead(const std::string& reader, std::optional<uint64_t> bytes)
{
    return !theAccount || theAccount->ChargeRead(reader, bytes);
}
} // namespace tulk
