/*
 * Answers version questions about level files on top of VersionAtLeast, turning its byte-wise
 * order into a three-way comparison, a reader format and feature switches.
 */
#include "skribo_full/level/levelversion.h"

#include "skribo_full/drawing/drawingelements.h"

int CompareLevelVersions(const std::string& a, const std::string& b)
{
    if (a == b)
        return 0;
    return VersionAtLeast(a, b) ? 1 : -1;
}

LevelFormat GetLevelFormat(const std::string& version)
{
    if (VersionAtLeast(version, "1.3.0"))
        return LevelFormat::Current;
    if (version == "1.1")
        return LevelFormat::Version11;
    return VersionAtLeast(version, "1.2.1") ? LevelFormat::Version121 : LevelFormat::Version120;
}

bool HasLevelEvents(const std::string& version)
{
    return VersionAtLeast(version, "1.5.0");
}

bool HasRestitutionForAllBodies(const std::string& version)
{
    // True for "1.5.4" itself and anything below it, such as "1.2.1"; "1.5.5" answers false.
    return CompareLevelVersions(version, "1.5.4") <= 0;
}
