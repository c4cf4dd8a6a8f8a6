#pragma once

#include <string>

/// Whoever runs levels picked on the island map (the game session).
class ILevelMapOwner
{
public:
    virtual ~ILevelMapOwner() = default;
    /// The player picked the level of that file on the map; told once per pick.
    virtual void PlayLevelFromMap(std::string levelFile) = 0;
};
