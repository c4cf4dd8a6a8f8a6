#include "tulk/platform/platformpaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetSystemTempPath(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(GetSystemTempPath(), "/tmp/");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
}

TEST(PlatformPaths, ExecutableDirectoryIsTheTestsFolder)
{
    const std::string folder = GetExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(folder.substr(folder.rfind('/') + 1), "tests");
}
} // namespace
} // namespace tulk
