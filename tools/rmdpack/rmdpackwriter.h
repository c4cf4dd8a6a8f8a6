#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rmdpack
{
/// One file to pack and the entry name the program will ask for.
struct PackInput
{
    std::string name;
    std::filesystem::path file;
};

/// Collects every file under `folder` (recursively), named by its path relative to `base`
/// in lower case with "/" separators, sorted by name. Also lists the folders visited, so a
/// build can re-pack when a file is added or removed. Refuses (false, with the reason in
/// `error`) a folder outside `base`, a name that does not fit a pack entry (63 bytes at
/// most), two files whose names differ only in case, and files a pack cannot address.
bool CollectFiles(const std::filesystem::path& folder, const std::filesystem::path& base,
                  std::vector<PackInput>& files, std::vector<std::filesystem::path>& folders,
                  std::string& error);

/// Writes the pack: count, index, then the files' bytes in index order. The pack appears
/// only when complete (written aside, then renamed).
bool WritePack(const std::filesystem::path& pack, const std::vector<PackInput>& files, std::string& error);

/// The text of a make-style dependency file: the pack depends on every file and folder.
std::string MakeDepfile(const std::filesystem::path& pack, const std::vector<PackInput>& files,
                        const std::vector<std::filesystem::path>& folders);
} // namespace rmdpack
