#pragma once

#include <string>

// Level file versions are texts ("1.7.0") compared as byte strings: the common length byte by
// byte as unsigned values, then the shorter text is the lower. So "1.3" < "1.3.0", "1.10.0" <
// "1.3.0" and "2" > "1.7.0"; the readers keep that order, since shipped files rely on it.

/// The version every level is written as, and the version of a Level element without one.
constexpr const char* CurrentLevelVersion = "1.7.0";

/// Below zero when a is lower, zero when equal, above zero when higher.
int CompareLevelVersions(const std::string& a, const std::string& b);

inline bool IsVersionLower(const std::string& a, const std::string& b)
{
    return CompareLevelVersions(a, b) < 0;
}

/// The readers a Level element goes to by its version.
enum class LevelFormat
{
    /// "1.1" exactly: stars directly under Level, a background sprite name.
    Version11,
    /// Below "1.2.1": lists, a background sprite name.
    Version120,
    /// From "1.2.1" below "1.3.0": lists and the background element.
    Version121,
    /// From "1.3.0" on.
    Current,
};

LevelFormat GetLevelFormat(const std::string& version);

/// Events are read from "1.5.0" on.
bool HasLevelEvents(const std::string& version);
/// Files up to "1.5.4" give every body the default restitution, later ones only the ball.
bool HasRestitutionForAllBodies(const std::string& version);
