/*
 * File-system helpers over POSIX calls: listing a folder by wildcard, reading a whole regular
 * file, replacing a file atomically, small checks, and making folders. Each path taken from a
 * caller passes through ToNativePath first. WriteFileReplacing and IsReplacingWriteLeftover share
 * one naming scheme: TemporaryFile names end in ReplacingMark and the six characters mkstemp fills
 * in, and that is the shape the check matches. ReadWholeFile asks IsWorkStopped with the file's
 * size before it reserves the buffer.
 */
#include "tulk/platform/platformfiles.h"

#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformpaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tulk
{
namespace
{
// A deleter for unique_ptr, so each return from ListFolder closes the directory stream.
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};

/// Closes an open file descriptor when it goes out of scope.
class DescriptorGuard
{
public:
    explicit DescriptorGuard(int descriptor) : myDescriptor(descriptor) {}
    // Closes without checking; it is only built around a descriptor that open already returned as
    // valid.
    ~DescriptorGuard() { close(myDescriptor); }
    DescriptorGuard(const DescriptorGuard&) = delete;
    DescriptorGuard& operator=(const DescriptorGuard&) = delete;

private:
    int myDescriptor;
};

/// Marks the temporary files of WriteFileReplacing; mkstemp puts six letters or digits behind.
constexpr const char* ReplacingMark = ".saving-";
// Must match the X's that mkstemp replaces; IsReplacingWriteLeftover relies on the same count.
constexpr size_t RandomChars = 6;

/// A temporary file that is removed unless it was renamed into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string& target)
        : myPath(target + ReplacingMark + std::string(RandomChars, 'X'))
    {
        // mkstemp rewrites the trailing XXXXXX in place and creates the file exclusively; on
        // failure the descriptor is -1 and IsOpen answers false.
        myDescriptor = mkstemp(myPath.data());
    }
    ~TemporaryFile()
    {
        // Closes before unlinking; a file renamed into place survives because Keep was called.
        Close();
        if (!myKept)
            unlink(myPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return myDescriptor >= 0; }
    int GetDescriptor() const { return myDescriptor; }
    const std::string& GetPath() const { return myPath; }
    bool Close()
    {
        // A descriptor already closed counts as success, and the descriptor is cleared either way,
        // so the destructor never closes it twice.
        const bool closed = myDescriptor < 0 || close(myDescriptor) == 0;
        myDescriptor = -1;
        return closed;
    }
    void Keep() { myKept = true; }

private:
    std::string myPath;
    int myDescriptor = -1;
    bool myKept = false;
};

bool WriteAll(int descriptor, const std::string& contents)
{
    size_t written = 0;
    while (written < contents.size())
    {
        const ssize_t result = write(descriptor, contents.data() + written, contents.size() - written);
        // Interrupted writes are retried and a short write continues where it stopped; a zero
        // result counts as failure so the loop cannot spin forever.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

constexpr mode_t OwnerOnlyMode = 0600;

/// The replaced file keeps its permissions; a new one gets the usual ones for the user.
mode_t ModeFor(const std::string& target, FileAccess access)
{
    // OwnerOnly ignores the old file's mode.
    if (access == FileAccess::OwnerOnly)
        return OwnerOnlyMode;
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask
    // of 022 a new file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string Failure(const char* step)
{
    // Reads errno when it is called, so it must follow the failing call directly.
    return std::string(step) + ": " + std::strerror(errno);
}
} // namespace

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern, EntryKind kind)
{
    std::vector<std::string> names;
    // An empty folder lists the current directory.
    const std::string nativeFolder = ToNativePath(folder.empty() ? "." : folder);
    std::unique_ptr<DIR, DirCloser> dir(opendir(nativeFolder.c_str()));
    if (!dir)
        return names;
    // "*.*" is widened to "*", so names without a dot match too.
    const std::string wildcard = (pattern == "*.*" || pattern.empty()) ? "*" : pattern;
    while (const dirent* entry = readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (fnmatch(wildcard.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat info;
        // stat follows symbolic links, so a link to a folder counts as a folder; entries that
        // vanished or cannot be stat'ed are skipped.
        if (stat(JoinPath(nativeFolder, name).c_str(), &info) != 0)
            continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        // Files means anything that is not a folder.
        if (isFolder == (kind == EntryKind::Folders))
            names.push_back(name);
    }
    // readdir gives no set order; sorting makes the result byte-wise ordered.
    std::sort(names.begin(), names.end());
    return names;
}

FileReadResult ReadWholeFile(const std::string& path, std::string& contents)
{
    contents.clear();
    // Without blocking: opening a pipe with no writer would wait for one.
    const int descriptor = open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing : FileReadResult::Failed;
    const DescriptorGuard guard(descriptor);
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return FileReadResult::Failed;
    // Checked on the open descriptor, so the file checked is the file read.
    if (!S_ISREG(info.st_mode))
        return FileReadResult::NotAFile;
    // A file read whole is one block, asked about before it is made.
    if (IsWorkStopped(int64_t(info.st_size)))
        return FileReadResult::Stopped;
    // The reserve only sizes the buffer; a file that grows while being read still appends whatever
    // read returns.
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = read(descriptor, buffer, sizeof(buffer));
        // A read of 0 bytes is end of file.
        if (got == 0)
            return FileReadResult::Read;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // Drops the partial data so that only Read leaves contents filled.
            contents.clear();
            return FileReadResult::Failed;
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
}

std::optional<uint64_t> GetFileSize(const std::string& path)
{
    struct stat info;
    // stat follows links, so a link to a regular file gives that file's size.
    if (stat(ToNativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error,
                        FileAccess access)
{
    const std::string target = ToNativePath(path);
    // The temporary lies in the target's folder, so rename stays within one file system and
    // replaces the target atomically.
    TemporaryFile temporary(target);
    if (!temporary.IsOpen())
    {
        error = Failure("cannot create a temporary file");
        return false;
    }
    // The steps run in order until one fails; that step's errno message goes into error, and the
    // TemporaryFile destructor removes the file.
    if (!WriteAll(temporary.GetDescriptor(), contents))
        error = Failure("cannot write");
    else if (fchmod(temporary.GetDescriptor(), ModeFor(target, access)) != 0)
        error = Failure("cannot set permissions");
    else if (fsync(temporary.GetDescriptor()) != 0)
        error = Failure("cannot flush");
    else if (!temporary.Close())
        error = Failure("cannot close");
    else if (rename(temporary.GetPath().c_str(), target.c_str()) != 0)
        error = Failure("cannot replace the file");
    else
    {
        // Keep stops the destructor from unlinking the name, which is now the target's.
        temporary.Keep();
        return true;
    }
    return false;
}

bool IsReplacingWriteLeftover(const std::string& name)
{
    const size_t markLength = std::strlen(ReplacingMark);
    // At least one character must come before the mark: "save.xml.saving-a1B2c3" (22 characters)
    // puts the mark at 8 and passes, while ".saving-a1B2c3" alone (14) does not.
    if (name.size() <= markLength + RandomChars)
        return false;
    const size_t mark = name.size() - RandomChars - markLength;
    return name.compare(mark, markLength, ReplacingMark) == 0 &&
           std::all_of(name.end() - RandomChars, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string CreatePrivateTemporaryFile(const std::string& prefix, const std::string& suffix)
{
    // GetSystemTempPath ends in a slash, so the prefix follows it directly.
    std::string path = GetSystemTempPath() + prefix + "XXXXXX" + suffix;
    // mkstemps makes the file with mode 0600.
    const int descriptor = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0)
        return std::string();
    // Closed at once; the caller opens the file again by its path.
    close(descriptor);
    return path;
}

bool CanWriteInFolder(const std::string& folder)
{
    // access checks the real user id, and reports a read-only file system as not writable.
    return access(ToNativePath(folder).c_str(), W_OK) == 0;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    // stat follows links, so a dangling symbolic link counts as absent.
    return stat(ToNativePath(path).c_str(), &info) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(ToNativePath(path).c_str()) == 0;
}

bool CreateParentFolders(const std::string& path, std::string& error)
{
    // "a/b/c.txt" gives "a/b"; a bare name has an empty parent and succeeds without touching the
    // disk.
    const std::filesystem::path folder = std::filesystem::path(ToNativePath(path)).parent_path();
    return folder.empty() || CreateFolders(folder.string(), error);
}

bool CreateFolders(const std::string& folder, std::string& error)
{
    const std::filesystem::path native(ToNativePath(folder));
    std::error_code failure;
    // The error from create_directories is used only for the message, and success is judged by
    // is_directory afterwards, so a folder that already existed, or that another process made
    // meanwhile, answers true.
    std::filesystem::create_directories(native, failure);
    std::error_code ignored;
    if (std::filesystem::is_directory(native, ignored))
        return true;
    error = "cannot make the folder '" + native.string() + "'" + (failure ? ": " + failure.message() : "");
    return false;
}
} // namespace tulk
