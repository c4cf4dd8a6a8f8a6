/*
 * Keeps a settable thumbnail hook in a function-local static, so it exists whenever first asked
 * for. It merges the level list and the map data both ways, then saves both lists and the map.
 */
#include "skribo_full/map/levellistupdate.h"

#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
std::function<void()>& ThumbnailBuilder()
{
    static std::function<void()> builder;
    return builder;
}

void AddListedLevelsToMap(const CSkriboLevelList& list, CLevelMapData& map)
{
    for (int index = 0; index < list.GetEntryCount(); ++index)
    {
        const std::string filename = list.GetFilename(index);
        // Empty names are skipped; HasLevelFile keeps a second run from appending the same level
        // again.
        if (!filename.empty() && !map.HasLevelFile(filename))
            map.AppendLevel(filename);
    }
}

void AddMapLevelsToList(const CLevelMapData& map, CSkriboLevelList& list)
{
    for (const CLevelMapEntry& entry : map.myEntries)
        list.AddLevelIfAbsent(entry.myLevelFile);
}

/// The shipped list is the player's without progress; made on a copy, so the live list keeps
/// what the player has done.
void SaveShippedList(const CSkriboLevelList& list)
{
    CSkriboLevelList shipped = list;
    shipped.ClearCompleted();
    tulk::SaveXmlFile(shipped, CSkriboLevelList::ShippedFileName, CSkriboLevelList::RootName);
}
} // namespace

void SetLevelThumbnailBuilder(std::function<void()> builder)
{
    ThumbnailBuilder() = std::move(builder);
}

void UpdatePlayerLevelList()
{
    // An unset std::function tests false, so without a builder the step is skipped instead of
    // throwing std::bad_function_call.
    if (ThumbnailBuilder())
        ThumbnailBuilder()();
    CSkriboLevelList& list = GetLevelList();
    CLevelMapData map;
    map.Load();
    // The map is filled from the list first; the list then already holds every level that was just
    // added to the map, so only map-only levels reach its end.
    AddListedLevelsToMap(list, map);
    AddMapLevelsToList(map, list);
    list.SavePlayerCopy();
    SaveShippedList(list);
    map.Save();
}
