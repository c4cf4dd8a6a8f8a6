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

private:
    std::string myOldProgramFolder;
    std::filesystem::path myPath;
    bool myIsProgramFolder = false;
};
} // namespace tulk
