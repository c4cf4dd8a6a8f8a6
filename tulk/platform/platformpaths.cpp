/*
 * Path helpers that take both slash kinds on input and give forward slashes, plus the program
 * folder, the temporary folder and file identity. ProgramFolder holds a static string, set from
 * the executable's location on first use and replaceable by SetProgramFolder. ResolveProgramPath
 * joins relative names to that folder.
 */
#include "tulk/platform/platformpaths.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tulk
{
namespace
{
bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

std::string& ProgramFolder()
{
    // Initialised on the first call; SetProgramFolder triggers this too and then overwrites the
    // value.
    static std::string folder = GetExecutableDirectory();
    return folder;
}
} // namespace

bool IsAbsolutePath(const std::string& path)
{
    // Only a leading slash or backslash counts as absolute; drive letters do not.
    return !path.empty() && IsSlash(path.front());
}

std::string ToNativePath(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // No separator is doubled when the folder already ends in one, but name is not checked:
    // JoinPath("a", "/b") gives "a//b".
    if (IsSlash(folder.back()))
        return folder + name;
    return folder + "/" + name;
}

std::string GetSystemTempPath()
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string folder = (fromEnvironment && *fromEnvironment) ? fromEnvironment : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetExecutableDirectory()
{
    std::vector<char> buffer(4096);
    // readlink adds no terminating NUL, so the returned length is used; a longer path is silently
    // cut at 4095 bytes.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return ".";
    const std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/prog" gives "/" rather than an empty folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

const std::string& GetProgramFolder()
{
    return ProgramFolder();
}

void SetProgramFolder(const std::string& folder)
{
    ProgramFolder() = folder;
}

std::string ResolveProgramPath(const std::string& name)
{
    if (IsAbsolutePath(name))
        return ToNativePath(name);
    return ToNativePath(JoinPath(ProgramFolder(), name));
}

std::optional<std::string> ResolveRealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath needs every component of the path to exist.
    if (path.empty() || !realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

std::string ResolveFileIdentity(const std::string& path)
{
    if (std::optional<std::string> real = ResolveRealPath(path))
        return *real;
    const std::filesystem::path name(path);
    const std::filesystem::path leaf = name.filename();
    // A name that names nothing mostly lies in a folder that is there. Deeper missing folders
    // are not walked up: each step would ask the file system again, and a hostile name can
    // have thousands.
    if (!leaf.empty() && leaf != "." && leaf != ".." && name.has_parent_path())
    {
        if (std::optional<std::string> folder = ResolveRealPath(name.parent_path().string()))
            return JoinPath(*folder, leaf.string());
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    // When even the parent folder is missing, the name is only normalised lexically: "a/b/../c"
    // with no folder "a" gives the working directory followed by "a/c".
    return (error ? name : absolute).lexically_normal().string();
}
} // namespace tulk
