#pragma once

#include <functional>
#include <memory>
#include <string>

class CXmlFileCache;
class CDrawingFileCache;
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

/// What the controller needs to make a map: the owner to tell of a picked level (may be
/// null) and the controller's two file caches.
struct CLevelMapParts
{
    ILevelMapOwner* owner = nullptr;
    CXmlFileCache* xmlFiles = nullptr;
    CDrawingFileCache* drawingFiles = nullptr;
};

using LevelMapFactory = std::function<std::unique_ptr<ILevelMap>(const CLevelMapParts&)>;
/// The maker of the island map. Until one is set the controller opens a blank map that shows
/// nothing and picks no level.
void SetLevelMapFactory(LevelMapFactory factory);
const LevelMapFactory& GetLevelMapFactory();
