/*
 * Reads and writes the level map: level entries are placed by id into a dense vector, and
 * connections between ids are kept in file order. Reading marks each entry completed from the
 * player's level list, and sea gates and exits always count as completed. Writing emits all
 * entries, then all connections, and Load and Save go through the map data file.
 */
#include "skribo_full/map/clevelmapdata.h"

#include "skribo_full/map/mapfiles.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
constexpr const char* EntryElement = "LevelEntry";
constexpr const char* ConnectionElement = "Connection";

bool IsAlwaysCompleted(int type)
{
    return type == CLevelMapEntry::TypeSeaGate || type == CLevelMapEntry::TypeSeaExit;
}
} // namespace

void CLevelMapEntry::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "id", myId);
    tulk::SerializeAttribute(serializer, "type", myType);
    tulk::SerializeAttribute(serializer, "island_id", myIslandId);
    tulk::SerializeElement(serializer, "LevelFilename", myLevelFile);
    tulk::SerializeObject(serializer, "GfxPosition", myPosition);
    tulk::SerializeElement(serializer, "StarAmount", myStarAmount);
}

void CLevelMapConnection::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "id_first", myFirstId);
    tulk::SerializeAttribute(serializer, "id_second", mySecondId);
}

bool PlaceMapEntry(std::vector<CLevelMapEntry>& entries, const CLevelMapEntry& entry)
{
    // Refusing ids above MaxMapEntryId bounds how far a single entry can grow the vector.
    if (entry.myId < 0 || entry.myId > MaxMapEntryId)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] map data: level entry id " + std::to_string(entry.myId) +
                                            " is outside 0 to " + std::to_string(MaxMapEntryId) +
                                            "; the entry is skipped");
        return false;
    }
    const size_t id = static_cast<size_t>(entry.myId);
    // Gaps are filled with default entries that carry their own index as id: placing id 3 into an
    // empty list adds ids 0 to 3, then overwrites entry 3.
    while (entries.size() <= id)
    {
        entries.emplace_back();
        entries.back().myId = static_cast<int>(entries.size()) - 1;
    }
    // A later entry with the same id replaces the earlier one.
    entries[id] = entry;
    return true;
}

bool CLevelMapData::Load()
{
    return tulk::LoadXmlFile(*this, FileName);
}

bool CLevelMapData::Save()
{
    return WriteMapFile(*tulk::XmlWriteNode(*this, RootName), FileName);
}

bool CLevelMapData::HasLevelFile(const std::string& filename) const
{
    for (const CLevelMapEntry& entry : myEntries)
        if (entry.myLevelFile == filename)
            return true;
    return false;
}

bool CLevelMapData::AppendLevel(const std::string& filename)
{
    CLevelMapEntry entry;
    entry.myLevelFile = filename;
    // The next free id puts the entry at the end; this fails only once the list has passed
    // MaxMapEntryId.
    entry.myId = static_cast<int>(myEntries.size());
    return PlaceMapEntry(myEntries, entry);
}

void CLevelMapData::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        for (CLevelMapEntry& entry : myEntries)
            serializer.AddChild(tulk::XmlWriteNode(entry, EntryElement));
        for (CLevelMapConnection& connection : myConnections)
            serializer.AddChild(tulk::XmlWriteNode(connection, ConnectionElement));
        return;
    }
    // Reading replaces both lists rather than adding to them.
    myEntries.clear();
    myConnections.clear();
    for (tulk::CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() == EntryElement)
        {
            CLevelMapEntry entry;
            tulk::XmlReadNode(child, entry);
            // Completion is worked out on each read, from the level list as it stands at that
            // moment.
            entry.myCompleted =
                IsAlwaysCompleted(entry.myType) || GetLevelList().IsCompleted(entry.myLevelFile);
            // An entry with a bad id is skipped, and reading goes on.
            PlaceMapEntry(myEntries, entry);
        }
        else if (child->GetName() == ConnectionElement)
        {
            myConnections.emplace_back();
            tulk::XmlReadNode(child, myConnections.back());
        }
    }
}
