#pragma once

#include "tulk/util/cpoint.h"

#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}

/// One point of the island map: a level, or a special point. Its id is its index in the map's
/// entry list.
struct CLevelMapEntry
{
    static constexpr int TypeLevel = 0;
    /// The gate to the sea view and the way back from it carry no level.
    static constexpr int TypeSeaGate = 1;
    static constexpr int TypeFixedPoint = 2;
    static constexpr int TypeSeaExit = 3;
    /// Where a level without a place of its own stands, in map pixels.
    static constexpr tulk::CPoint DefaultPosition{512, 384};

    /// The `LevelEntry` element: attributes "id", "type", "island_id"; children
    /// `LevelFilename`, `GfxPosition`, `StarAmount`. The completed flag is never stored.
    void Serialize(tulk::CXmlSerializer& serializer);

    std::string myLevelFile;
    /// Where the level's button stands, in map pixels, unscaled.
    tulk::CPoint myPosition = DefaultPosition;
    int myId = 0;
    int myType = TypeLevel;
    int myStarAmount = 0;
    int myIslandId = 0;
    /// Set on reading: always for the sea gates, else from the player's level list.
    bool myCompleted = false;
};

/// A path between two entries, by id; it has no direction.
struct CLevelMapConnection
{
    /// The `Connection` element: attributes "id_first" and "id_second".
    void Serialize(tulk::CXmlSerializer& serializer);

    int myFirstId = 0;
    int mySecondId = 0;
};

/// The highest entry id a map may use; an entry beyond it (or below 0) is skipped.
constexpr int MaxMapEntryId = 9999;

/// Stores a map entry at its id, growing the list with default entries (each numbered by its
/// place). An id outside 0 to MaxMapEntryId is skipped with one warning naming it. Every
/// reader of map data places its entries through this. Answers whether the entry was stored.
bool PlaceMapEntry(std::vector<CLevelMapEntry>& entries, const CLevelMapEntry& entry);

/// The map data file "data/map/map_data.xml": which levels stand where on the map, and the
/// paths between them. Read by the map, written only by the level-list update.
class CLevelMapData
{
public:
    static constexpr const char* FileName = "data/map/map_data.xml";
    static constexpr const char* RootName = "MapData";

    /// The program folder's own copy first, then the map pack; a missing file reads nothing.
    bool Load();
    /// Writes the program folder's copy; a failure is logged and leaves the old file.
    bool Save();

    /// True when an entry's level file is exactly that name.
    bool HasLevelFile(const std::string& filename) const;
    /// Appends an ordinary level at the default position with the next id. Nothing past
    /// MaxMapEntryId (logged); answers whether it was added.
    bool AppendLevel(const std::string& filename);

    /// Reading replaces both lists: entries by id (completed flags from the level list),
    /// connections in file order. Writing emits every entry in id order, then the connections.
    void Serialize(tulk::CXmlSerializer& serializer);

    std::vector<CLevelMapEntry> myEntries;
    std::vector<CLevelMapConnection> myConnections;
};
