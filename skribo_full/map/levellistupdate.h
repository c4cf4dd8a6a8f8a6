#pragma once

#include <functional>

/// Sets what the update runs first to rebuild the thumbnails of every listed level; until the
/// thumbnail cache sets it, that step does nothing.
void SetLevelThumbnailBuilder(std::function<void()> builder);

/// The developer's update that keeps the map data and both level lists in step while levels
/// are added to the game: every listed level gets a place on the map (at the default
/// position, with the next free id), every level on the map a place at the end of the list.
/// Unnamed entries take part neither way (entry 0 and gaps of the list, harbours of the map).
/// Writes "player_level_list.xml" with the player's progress, "level_list.xml" as the same
/// list without progress and "data/map/map_data.xml", all in the program folder. The live
/// level list keeps its progress. Runs to its end at once; a second run changes nothing.
void UpdatePlayerLevelList();
