#pragma once

#include <optional>
#include <string>

namespace tulk
{
/// True when the name starts with "/" or "\": data files write paths with either slash, and a
/// leading one of either kind means the name is not relative to the program folder.
bool IsAbsolutePath(const std::string& path);

/// The name as the file system wants it: every "\" becomes "/".
std::string ToNativePath(const std::string& path);

/// Joins a folder and a relative name with one "/" (none added when the folder is empty or
/// already ends with a slash of either kind).
std::string JoinPath(const std::string& folder, const std::string& name);

/// The temporary folder ($TMPDIR, else /tmp), always ending with "/".
std::string GetSystemTempPath();

/// The folder of the running executable, without a trailing slash; "." when it cannot be told.
std::string GetExecutableDirectory();

/// The program folder, base of every relative file name the program reads or writes: the
/// executable's folder unless set otherwise (tests and tools point it at their own folder).
const std::string& GetProgramFolder();
void SetProgramFolder(const std::string& folder);

/// A file name as the file system opens it: "\" becomes "/", and a relative name is put
/// behind the program folder.
std::string ResolveProgramPath(const std::string& name);

/// Where a file or folder really is: an absolute name with every symbolic link, "." and ".."
/// step and doubled slash resolved (a name as the file system takes it, see ResolveProgramPath;
/// a relative one counts from the current folder). None when it does not exist or cannot be
/// resolved.
std::optional<std::string> ResolveRealPath(const std::string& path);

/// What a name names, as a reader that keeps the files it has read tells them apart: the real
/// path of a file that is there (ResolveRealPath); for one that is not, where it would be (the
/// real path of its folder, then its own name), or, when the folder is missing too, the name
/// made absolute with its "." and ".." steps and doubled slashes taken out. Every spelling of
/// one file gives one text, and two files give two, also when only the case tells them apart.
std::string ResolveFileIdentity(const std::string& path);
} // namespace tulk
