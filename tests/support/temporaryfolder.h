#pragma once

#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tulk
{
/// A fresh folder for one test, removed afterwards. As the program folder it also rebuilds
/// the resource archive, so the packs put there are the ones read.
class CTemporaryFolder
{
public:
    explicit CTemporaryFolder(bool asProgramFolder = false) : myOldProgramFolder(GetProgramFolder())
    {
        static int counter = 0;
        myPath = std::filesystem::temp_directory_path() /
                 ("skribo_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(myPath);
        std::filesystem::create_directories(myPath);
        myIsProgramFolder = asProgramFolder;
        if (asProgramFolder)
        {
            SetProgramFolder(myPath.string());
            CResourceArchive::DeleteSingleton();
        }
    }
    ~CTemporaryFolder()
    {
        if (myIsProgramFolder)
        {
            SetProgramFolder(myOldProgramFolder);
            CResourceArchive::DeleteSingleton();
        }
        std::error_code ignored;
        std::filesystem::remove_all(myPath, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    std::string Path(const std::string& relative = std::string()) const
    {
        return relative.empty() ? myPath.string() : (myPath / relative).string();
    }

    /// Writes a file (making its folders) and answers its full path.
    std::string Write(const std::string& relative, const std::string& contents) const
    {
        const std::filesystem::path path = myPath / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    /// Copies the data of a built program folder here (its packs, data and settings files,
    /// not its programs and libraries), so that a test can play the game on its real data and
    /// write what the game writes without touching the built folder or a test beside it.
    void CopyProgramData(const std::string& built) const
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built))
        {
            const fs::path target = myPath / fs::relative(entry.path(), built);
            if (entry.is_directory())
                fs::create_directories(target);
            else if (entry.is_regular_file() && !IsProgramFile(entry))
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }

private:
    static bool IsProgramFile(const std::filesystem::directory_entry& entry)
    {
        namespace fs = std::filesystem;
        return (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none ||
               entry.path().extension() == ".lock";
    }

    std::string myOldProgramFolder;
    std::filesystem::path myPath;
    bool myIsProgramFolder = false;
};
} // namespace tulk
