#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tulk
{
enum class EntryKind
{
    Files,
    Folders,
};

/// Names (without the folder) of the entries of one kind in a folder that match a wildcard
/// pattern ("*" and "?", compared without regard to case; "*.*" matches every name), sorted.
/// "." and ".." are never listed. An unreadable folder gives no names.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern, EntryKind kind);

/// Who may read a file written anew.
enum class FileAccess
{
    /// A replaced file keeps its permissions; a new one gets the usual ones for the user.
    Usual,
    /// Only the owner may read or write it, whatever the old file allowed.
    OwnerOnly,
};

enum class FileReadResult
{
    Read,
    Missing,
    /// A folder, a device or a pipe: reading one could fail, block or never end.
    NotAFile,
    Failed,
    /// The work it is read for may not take a block of its size (IsWorkStopped): not read.
    Stopped,
};

/// Reads a whole regular file (a name as the file system takes it, see ResolveProgramPath).
/// Anything but Read leaves `contents` empty.
FileReadResult ReadWholeFile(const std::string& path, std::string& contents);

/// The size in bytes of a regular file; none when there is no such file (or it is a folder,
/// a device or a pipe).
std::optional<uint64_t> GetFileSize(const std::string& path);

/// Writes a whole file so that it is either replaced completely or left as it was: the bytes
/// go to a new temporary file in the same folder, which is flushed to disk and then renamed
/// over the target. On failure the temporary file is removed and `error` says what failed.
bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error,
                        FileAccess access = FileAccess::Usual);

/// Whether a name (without its folder) is one WriteFileReplacing gives its temporary file:
/// the target's name, ".saving-" and six letters or digits. Such a file outlives the write
/// only when the program was killed before the rename; no other file is named so.
bool IsReplacingWriteLeftover(const std::string& name);

/// Makes an empty file only the owner may use, under a new name in the temporary folder (the
/// prefix, random characters, the suffix), and answers its path; empty when it cannot.
std::string CreatePrivateTemporaryFile(const std::string& prefix, const std::string& suffix);

/// Whether new files can be made in the folder (it exists, the user may write there and its
/// file system is not read-only).
bool CanWriteInFolder(const std::string& folder);

/// Whether anything (a file, a folder) is there under the name.
bool PathExists(const std::string& path);

/// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const std::string& path);

/// Makes the folder that holds the file, and any missing folder above it. True when the folder
/// exists afterwards; otherwise `error` says what failed.
bool CreateParentFolders(const std::string& path, std::string& error);

/// Makes the folder, and any missing folder above it. True when the folder exists afterwards;
/// otherwise `error` says what failed.
bool CreateFolders(const std::string& folder, std::string& error);
} // namespace tulk
