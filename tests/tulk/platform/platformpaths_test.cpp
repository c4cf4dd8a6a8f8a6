/*
 * Tests the path text helpers: joining with a single separator, telling absolute paths apart, and
 * turning backslashes into slashes. It also tests reading the temporary folder from TMPDIR,
 * finding the test binary's folder, and resolving real paths and file identities through symbolic
 * links. The resolution tests build folders and links inside a temporary folder and compare every
 * spelling against one resolved result.
 */
#include "tulk/platform/platformpaths.h"

#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tulk
{
namespace
{
struct JoinCase
{
    const char* folder;
    const char* name;
    const char* expected;
};

TEST(PlatformPaths, JoinUsesOneForwardSlash)
{
    // An empty folder yields the name alone. A folder already ending in a slash or a backslash
    // gets no second separator.
    const JoinCase cases[] = {
        {"", "a.txt", "a.txt"},
        {"/opt/game", "data/a.xml", "/opt/game/data/a.xml"},
        {"/opt/game/", "a.xml", "/opt/game/a.xml"},
        {"dir\\", "a.xml", "dir\\a.xml"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(PlatformPaths, EitherSlashMarksAbsoluteAndBackslashesBecomeSlashes)
{
    EXPECT_TRUE(IsAbsolutePath("/tmp/x"));
    EXPECT_TRUE(IsAbsolutePath("\\data\\x"));
    EXPECT_FALSE(IsAbsolutePath("data/x"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ(ToNativePath("data\\gfx\\a.png"), "data/gfx/a.png");
}

TEST(PlatformPaths, TempPathFollowsTmpdirAndEndsWithSlash)
{
    const char* old = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. After
    // that, old serves only as a was-set flag.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetSystemTempPath(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(GetSystemTempPath(), "/tmp/");
    // TMPDIR is restored only if it was set; otherwise the unsetenv above already left it as it
    // was found.
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
}

TEST(PlatformPaths, ExecutableDirectoryIsTheTestsFolder)
{
    const std::string folder = GetExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // The result has no trailing slash, and its last component is tests.
    EXPECT_EQ(folder.substr(folder.rfind('/') + 1), "tests");
}
TEST(PlatformPaths, ARealPathResolvesLinksAndStepsAndOnlyExistingNames)
{
    CTemporaryFolder folder;
    folder.Write("data/levels/a.xml", "");
    // linked points at data/levels, so paths through it resolve there.
    std::filesystem::create_directory_symlink(folder.Path("data/levels"), folder.Path("linked"));
    const std::optional<std::string> levels = ResolveRealPath(folder.Path("data/levels"));
    // Each spelling below must equal levels. For example, linked/../levels goes into data/levels,
    // up to data, then back into levels.
    ASSERT_TRUE(levels.has_value());
    // ".." behind a link steps out of where the link leads, as the file system does.
    for (const std::string& spelling : {folder.Path("linked"), folder.Path("data//./levels/"),
                                        folder.Path("data/../linked"), folder.Path("linked/../levels")})
        EXPECT_EQ(ResolveRealPath(spelling), levels) << spelling;
    EXPECT_EQ(ResolveRealPath(folder.Path("linked/a.xml")), *levels + "/a.xml");
    // A missing name and an empty string both give no value.
    EXPECT_FALSE(ResolveRealPath(folder.Path("data/missing")).has_value());
    EXPECT_FALSE(ResolveRealPath("").has_value());
}

TEST(PlatformPaths, AFilesIdentityIsOneTextForEverySpellingAndTwoForTwoFiles)
{
    CTemporaryFolder folder;
    folder.Write("data/levels/a.xml", "a");
    folder.Write("data/levels/A.xml", "A");
    std::filesystem::create_directory_symlink(folder.Path("data/levels"), folder.Path("linked"));
    std::filesystem::create_symlink("a.xml", folder.Path("data/levels/alias.xml"));
    // Resolved before the working directory changes, with a trailing slash so that names can be
    // appended directly.
    const std::string real = *ResolveRealPath(folder.Path("data/levels")) + "/";
    const std::filesystem::path current = std::filesystem::current_path();
    // The working directory moves into the folder so that the /proc/self/cwd spellings lead there.
    // It is restored after the loop.
    std::filesystem::current_path(folder.Path());
    const struct
    {
        std::string spelling;
        std::string identity;
    } cases[] = {
        {folder.Path("data/levels/a.xml"), real + "a.xml"},
        {"/proc/self/cwd/data//levels/./a.xml", real + "a.xml"},
        {"/proc/self/root/proc/self/cwd/linked/../levels/a.xml", real + "a.xml"},
        {folder.Path("linked/alias.xml"), real + "a.xml"},
        // Case tells two files apart, and a name in another case may name none.
        {folder.Path("data/levels/A.xml"), real + "A.xml"},
        {folder.Path("linked/ALIAS.xml"), real + "ALIAS.xml"},
        // Not there: where it would be, through the links of the folder that is there.
        {"/proc/self/cwd/linked/missing.xml", real + "missing.xml"},
        {folder.Path("gone/../gone/x.xml"), folder.Path("gone/x.xml")},
    };
    // alias.xml is a link to a.xml and resolves to it. ALIAS.xml is expected to keep its own
    // spelling under the resolved folder, like missing.xml. With no gone folder at all,
    // gone/../gone/x.xml is expected to fold to the folder's own gone/x.xml.
    for (const auto& c : cases)
        EXPECT_EQ(ResolveFileIdentity(c.spelling), c.identity) << c.spelling;
    std::filesystem::current_path(current);
}
} // namespace
} // namespace tulk
