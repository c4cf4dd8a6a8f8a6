/*
 * Tests three things: file replacement that keeps or narrows permissions, private temporary files,
 * and whole-file reads that stop under a work memory ceiling before taking the file's bytes. Modes
 * are read back with stat and compared as permission bits only.
 */
#include "tulk/platform/platformfiles.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/workceiling.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tulk
{
namespace
{
unsigned ModeOf(const std::string& path)
{
    struct stat info;
    // Returns 0 when stat fails, so a missing file never matches an expected mode.
    return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

TEST(PlatformFiles, OwnerOnlyFilesAreMadeAndReplacedForTheOwnerAlone)
{
    CTemporaryFolder folder;
    const std::string path = folder.Write("file.txt", "old");
    chmod(path.c_str(), 0644);
    std::string error;
    // With no access argument, the replaced file keeps the 0644 set just before.
    ASSERT_TRUE(WriteFileReplacing(path, "kept mode", error));
    EXPECT_EQ(ModeOf(path), 0644u);
    ASSERT_TRUE(WriteFileReplacing(path, "private", error, FileAccess::OwnerOnly));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(CTemporaryFolder::Read(path), "private");
    // The folder does not exist, so the write fails and must fill error.
    EXPECT_FALSE(WriteFileReplacing(folder.Path("missing/file.txt"), "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(PlatformFiles, PrivateTemporaryFilesAreNewEmptyAndRemovable)
{
    const std::string first = CreatePrivateTemporaryFile("skribo_test_", ".png");
    const std::string second = CreatePrivateTemporaryFile("skribo_test_", ".png");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(first.size() - 4), ".png");
    EXPECT_EQ(ModeOf(first), 0600u);
    EXPECT_EQ(CTemporaryFolder::Read(first), "");
    EXPECT_TRUE(RemoveFile(first));
    EXPECT_TRUE(RemoveFile(second));
    // Removing a file that is already removed reports false.
    EXPECT_FALSE(RemoveFile(first));
}

TEST(PlatformFiles, AFileReadWholeIsAskedAboutBeforeItsBytesAreHeld)
{
    CTemporaryFolder folder;
    const std::string path = folder.Write("big.xml", std::string(size_t(3) << 20, 'x'));
    std::string contents;
    {
        ::test::CWorkCeiling work(int64_t(2) << 20);
        EXPECT_EQ(ReadWholeFile(path, contents), FileReadResult::Stopped);
        EXPECT_EQ(work.GetLedger().GetCause(), CWorkLedger::Cause::Memory);
        EXPECT_LT(contents.capacity(), size_t(1) << 20) << "nothing of its size was made";
        // Begin starts the work afresh, so the small file reads and the ledger stays unstopped.
        work.Begin();
        EXPECT_EQ(ReadWholeFile(folder.Write("small.xml", "<Level/>"), contents), FileReadResult::Read);
        EXPECT_FALSE(work.GetLedger().IsStopped());
    }
    // With the ceiling gone, the same file reads in full, all 3,145,728 bytes.
    EXPECT_EQ(ReadWholeFile(path, contents), FileReadResult::Read) << "outside the work";
    EXPECT_EQ(contents.size(), size_t(3) << 20);
}

} // namespace
} // namespace tulk
