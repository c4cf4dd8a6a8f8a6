// Level versions compared as byte strings, and the reader each version goes to.
#include "skribo_full/level/levelversion.h"

#include <gtest/gtest.h>

namespace
{
// The cases show comparison goes byte by byte, not by number: "1.10.0" sorts below "1.3.0" ('1'
// before '3'), "1.3" below "1.3.0" as its prefix, and "\xff" above "1" as an unsigned byte.
TEST(LevelVersionTest, VersionsCompareAsByteStrings)
{
    const struct
    {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.3", "1.3.0", -1}, {"1.10.0", "1.3.0", -1}, {"2", "1.7.0", 1}, {"1.7.0", "1.7.0", 0},
        {"", "1.1", -1},      {"1.5.5", "1.5.4", 1},   {"\xff", "1", 1},
    };
    for (const auto& c : cases)
    {
        const int result = CompareLevelVersions(c.a, c.b);
        // Only the sign is checked, since the result may have any size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(-CompareLevelVersions(c.b, c.a) > 0, c.sign > 0) << c.b << " vs " << c.a;
    }
}

// Byte order sets the boundaries too: "1.3" sorts below "1.3.0" and reads as Version121, while
// "1.10" and an empty version read as Version120.
TEST(LevelVersionTest, EachVersionGoesToItsReader)
{
    const struct
    {
        const char* version;
        LevelFormat format;
    } cases[] = {
        {"1.1", LevelFormat::Version11},    {"1.1.0", LevelFormat::Version120},
        {"1.2.0", LevelFormat::Version120}, {"1.0", LevelFormat::Version120},
        {"", LevelFormat::Version120},      {"1.2.1", LevelFormat::Version121},
        {"1.2.9", LevelFormat::Version121}, {"1.10", LevelFormat::Version120},
        {"1.3.0", LevelFormat::Current},    {"1.7.0", LevelFormat::Current},
        {"2.0", LevelFormat::Current},      {"1.3", LevelFormat::Version121},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLevelFormat(c.version), c.format) << '"' << c.version << '"';
}

TEST(LevelVersionTest, EventsAndRestitutionFollowTheVersion)
{
    EXPECT_FALSE(HasLevelEvents("1.4.0"));
    EXPECT_TRUE(HasLevelEvents("1.5.0"));
    EXPECT_TRUE(HasLevelEvents(CurrentLevelVersion));
    EXPECT_TRUE(HasRestitutionForAllBodies("1.5.4"));
    EXPECT_TRUE(HasRestitutionForAllBodies("1.3.0"));
    EXPECT_FALSE(HasRestitutionForAllBodies("1.5.5"));
    EXPECT_FALSE(HasRestitutionForAllBodies(CurrentLevelVersion));
}
} // namespace
