#pragma once

#include <functional>
#include <memory>
#include <string>

class ILevelMapOwner;

/// The island map as the level map controller and the game session drive it: made by the
/// controller when the map opens, updated every frame while shown, deleted to close it.
class ILevelMap
{
public:
    virtual ~ILevelMap() = default;
    /// Reads the map data file and builds the map, opened at the level to show (empty: the
    /// map's default level).
    virtual void Load(const std::string& mapDataFile, const std::string& levelToShow) = 0;
    virtual void Update() = 0;
    /// Switches the map's drawing pen on or off (off while a menu lies over the map).
    virtual void SetPenEnabled(bool enabled) = 0;
    virtual bool IsPenEnabled() const = 0;
    /// The level file the map shows as current (where its ball stands); empty when it shows
    /// none.
    virtual std::string GetCurrentLevel() const = 0;
};

/// The island map's part as a level map controller uses it: it makes the map each time the
/// controller opens one and keeps what those maps share (the map's file caches, which write
/// what changed when they go). Each controller has its own, made and deleted with it.
class ILevelMapMaker
{
public:
    virtual ~ILevelMapMaker() = default;
    /// A new map that tells the owner of a picked level (the owner may be null).
    virtual std::unique_ptr<ILevelMap> MakeMap(ILevelMapOwner* owner) = 0;
};

using LevelMapFactory = std::function<std::unique_ptr<ILevelMapMaker>()>;
/// The maker of each controller's map maker; the island map installs it at start-up. A
/// controller made without it opens no map (logged).
void SetLevelMapFactory(LevelMapFactory factory);
const LevelMapFactory& GetLevelMapFactory();
