/*
 * Keeps the player's level progress. Load lays the shipped list and then the player's copy over
 * one list, and Serialize reads and writes the LevelList element with its Level elements and star
 * record. Entries sit at the index of their file position, so lookups by name walk the vector and
 * take the first match. A text snapshot of what a save would write is kept after Load and after
 * each save, and HasUnsavedChanges compares against it. GetLevelList makes one process-wide list
 * on first use; DeleteLevelList writes and frees it.
 */
#include "skribo_full/store/cskribolevellist.h"

#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"
#include "tulk/xml/xmlfilecheck.h"

#include <memory>

namespace
{
constexpr const char* LevelElementName = "Level";
constexpr const char* StarManagerElementName = "StarManager";

/// One `Level` element of a list file.
struct LevelElement
{
    void Serialize(tulk::CXmlSerializer& serializer)
    {
        tulk::SerializeAttribute(serializer, "position", position);
        tulk::SerializeAttribute(serializer, "filename", filename);
        tulk::SerializeAttribute(serializer, "completed", completed);
    }

    int position = 0;
    std::string filename;
    bool completed = false;
};

// A Level element that cannot be placed is dropped with a warning, and the rest of the file is
// still read.
void WarnSkipped(const std::string& reason)
{
    tulk::LogLine(tulk::LogWarning, "[WARNING] level list: " + reason + "; the Level element is skipped");
}

/// The first fault of a player's copy that the list would drop without a word, its next save
/// then writing over the player's file, or empty: a value not of its type, such as
/// completed="yes" (read as 0), or a second star record (the list reads the first only).
std::string FindPlayerCopyFault(const tulk::CXmlNode& root)
{
    using tulk::XmlValueKind;
    // The root's attributes are checked first; each later check runs only while no fault is found,
    // so the first fault wins.
    std::string fault = tulk::DescribeWrongTypedAttribute(root, "version", XmlValueKind::Int);
    if (fault.empty())
        fault = tulk::DescribeWrongTypedAttribute(root, "show_map", XmlValueKind::Bool);
    bool starRecordSeen = false;
    // Example: a first StarManager with good values sets starRecordSeen, and a second one is then
    // reported even if its own values are fine.
    for (const tulk::CXmlNode* child = root.GetFirstChild(); child && fault.empty();
         child = child->GetNextSibling())
    {
        if (child->GetName() == StarManagerElementName && starRecordSeen)
            fault = std::string("a second ") + StarManagerElementName + " element, whose stars would be lost";
        else if (child->GetName() == StarManagerElementName)
        {
            starRecordSeen = true;
            fault = CStarManager::FindWrongTypedValue(*child);
        }
        else if (child->GetName() == LevelElementName)
        {
            fault = tulk::DescribeWrongTypedAttribute(*child, "position", XmlValueKind::Int);
            if (fault.empty())
                fault = tulk::DescribeWrongTypedAttribute(*child, "completed", XmlValueKind::Bool);
            // The file name, when present, tells which Level element is at fault.
            if (!fault.empty() && child->HasAttribute("filename"))
                fault += " for '" + child->GetAttribute("filename")->GetString() + "'";
        }
    }
    return fault;
}

std::unique_ptr<CSkriboLevelList>& TheLevelList()
{
    // Empty until GetLevelList makes the list; DeleteLevelList resets it, so the next GetLevelList
    // reads the files again.
    static std::unique_ptr<CSkriboLevelList> list;
    return list;
}
} // namespace

void CSkriboLevelList::Load()
{
    // The shipped list is read first so that the player's copy, read into the same object
    // afterwards, overrides its positions and flags.
    tulk::LoadXmlFile(*this, ShippedFileName);
    // The player's progress: a damaged copy (cut short, or with a value of the wrong type) is
    // kept before the next save writes over it.
    tulk::XmlReadNode(tulk::ReadOwnXmlFile(PlayerFileName, FindPlayerCopyFault).get(), *this);
    // The map opens on the last played level: one the list does not hold has no place there.
    if (!myLastPlayedLevel.empty() && FindIndex(myLastPlayedLevel) < 0)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] level list: LastPlayedLevel '" + myLastPlayedLevel +
                                            "' is no level of the list; it is ignored");
        myLastPlayedLevel.clear();
    }
    // The snapshot is taken after the fix-up above, so clearing an unknown LastPlayedLevel on its
    // own does not count as an unsaved change.
    myStoredText = WritePlayerCopyText();
}

bool CSkriboLevelList::SavePlayerCopy()
{
    // The snapshot is updated only after a successful save, so a failed save still shows as
    // unsaved.
    if (!tulk::SaveXmlFile(*this, PlayerFileName, RootName))
        return false;
    myStoredText = WritePlayerCopyText();
    return true;
}

bool CSkriboLevelList::HasUnsavedChanges()
{
    // Builds the whole XML text on each call; a change that has been undone since the last save
    // counts as none.
    return WritePlayerCopyText() != myStoredText;
}

std::string CSkriboLevelList::WritePlayerCopyText()
{
    const tulk::CXmlNodePtr root = tulk::XmlWriteNode(*this, RootName);
    // A root that cannot be built gives an empty text.
    return root ? tulk::WriteXmlString(*root) : std::string();
}

std::string CSkriboLevelList::GetFilename(int index) const
{
    // Index 0 gives entry 0's empty name; -1 or an index past the end gives empty too.
    if (index < 0 || index >= GetEntryCount())
        return std::string();
    return myEntries[static_cast<size_t>(index)].myFilename;
}

void CSkriboLevelList::SetCurrentLevel(const std::string& filename)
{
    // FindIndex answers -1 for an unknown name, which the bounds check in
    // CompleteCurrentAndAdvance then skips.
    myCurrentIndex = FindIndex(filename);
}

std::string CSkriboLevelList::CompleteCurrentAndAdvance()
{
    // Example: with entries 0 to 3 and current index 3, entry 3 is marked and the index becomes 4,
    // so GetFilename answers empty. With index -1 nothing is marked, but the save still runs.
    if (myCurrentIndex >= 0 && myCurrentIndex < GetEntryCount())
    {
        myEntries[static_cast<size_t>(myCurrentIndex)].myCompleted = true;
        ++myCurrentIndex;
    }
    // Progress (the stars of this level included) must not wait for a clean exit.
    SavePlayerCopy();
    return GetFilename(myCurrentIndex);
}

bool CSkriboLevelList::IsCompleted(const std::string& filename) const
{
    const int index = FindIndex(filename);
    return index >= 0 && myEntries[static_cast<size_t>(index)].myCompleted;
}

bool CSkriboLevelList::IsCompletedAt(int index) const
{
    return index >= 0 && index < GetEntryCount() && myEntries[static_cast<size_t>(index)].myCompleted;
}

void CSkriboLevelList::ClearCompleted()
{
    for (LevelListEntry& entry : myEntries)
        entry.myCompleted = false;
    // Stars are kept in the star manager, not in the entries, so both must be cleared.
    myStarManager.Clear();
}

void CSkriboLevelList::CompleteAll()
{
    for (LevelListEntry& entry : myEntries)
    {
        entry.myCompleted = true;
        // Marks star indices 0 to StarsPerLevel minus 1; empty entries get them under the empty
        // name, which CountListedStars never asks for.
        for (int star = 0; star < StarsPerLevel; ++star)
            myStarManager.SetCollected(entry.myFilename, star);
    }
}

void CSkriboLevelList::AddLevelIfAbsent(const std::string& filename)
{
    if (filename.empty() || FindIndex(filename) >= 0)
        return;
    if (myEntries.empty())
        myEntries.emplace_back(); // entry 0 is never read from a file
    // Example: entries 0 to 9999 make a count of 10000, above LastPosition, so the level is
    // refused; at a count of 9999 it goes to position 9999.
    if (GetEntryCount() > LastPosition)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] level list: no position left for '" + filename +
                                            "' after " + std::to_string(LastPosition));
        return;
    }
    // Lands at index GetEntryCount(), which becomes its position when the list is saved.
    myEntries.push_back({filename, false});
}

void CSkriboLevelList::SetCompletedByName(const std::string& filename, bool completed)
{
    const int index = FindIndex(filename);
    if (index >= 0)
        myEntries[static_cast<size_t>(index)].myCompleted = completed;
}

int CSkriboLevelList::CountListedStars() const
{
    // Only named entries are passed, so empty entries add no stars.
    std::vector<std::string> levels;
    for (const LevelListEntry& entry : myEntries)
        if (!entry.myFilename.empty())
            levels.push_back(entry.myFilename);
    return myStarManager.CountCollectedOf(levels);
}

int CSkriboLevelList::FindIndex(const std::string& filename) const
{
    // A linear walk from entry 0; an empty name finds entry 0, or the first gap, when the list has
    // entries.
    for (int index = 0; index < GetEntryCount(); ++index)
        if (myEntries[static_cast<size_t>(index)].myFilename == filename)
            return index;
    return -1;
}

void CSkriboLevelList::Serialize(tulk::CXmlSerializer& serializer)
{
    // The file's version is read into a local so the comparison below still sees the list's own
    // version. Example: a list at version 3 reading a file at version 2 takes flags only.
    int fileVersion = myVersion;
    tulk::SerializeAttribute(serializer, "version", fileVersion);
    tulk::SerializeAttribute(serializer, "show_map", myShowMap);
    tulk::SerializeElement(serializer, "LastPlayedLevel", myLastPlayedLevel);
    if (serializer.IsWriting())
        WriteLevelElements(serializer);
    else
        ReadLevelElements(serializer, fileVersion < myVersion);
    tulk::SerializeObject(serializer, StarManagerElementName, myStarManager);
    // After a read this adopts the file's version, even a lower one, so a later save writes the
    // version of the last file read.
    myVersion = fileVersion;
}

void CSkriboLevelList::ReadLevelElements(tulk::CXmlSerializer& serializer, bool olderFile)
{
    for (tulk::CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != LevelElementName)
            continue;
        // Without position the entry has no place, and without filename it has nothing to match.
        if (!child->HasAttribute("position") || !child->HasAttribute("filename"))
        {
            WarnSkipped("a Level element lacks its position or filename");
            continue;
        }
        LevelElement level;
        tulk::XmlReadNode(child, level);
        // Flags are matched by name to entries an earlier read already placed; a name the list
        // lacks is ignored.
        if (olderFile)
        {
            // An older list keeps the player's progress but not its order.
            SetCompletedByName(level.filename, level.completed);
            continue;
        }
        // Example: position 10000 or -3 is skipped with a warning.
        if (level.position < FirstPosition || level.position > LastPosition)
        {
            // Position 0 with no name is the empty entry 0 every list writes.
            if (level.position != 0 || !level.filename.empty())
                WarnSkipped("'" + level.filename + "' stands at position " + std::to_string(level.position) +
                            ", outside 1 to " + std::to_string(LastPosition));
            continue;
        }
        // Grows the vector with empty entries up to the position. Example: positions 1 and 5 give
        // entries 0 to 5, with 2 to 4 empty.
        if (level.position >= GetEntryCount())
            myEntries.resize(static_cast<size_t>(level.position) + 1);
        // A later element at the same position replaces the earlier one, just as the player's copy
        // overrides the shipped list.
        myEntries[static_cast<size_t>(level.position)] = {level.filename, level.completed};
    }
}

void CSkriboLevelList::WriteLevelElements(tulk::CXmlSerializer& serializer)
{
    // Every entry is written with its index as position, entry 0 and gaps included, so reading
    // meets position 0 with no name in every written file.
    for (int index = 0; index < GetEntryCount(); ++index)
    {
        const LevelListEntry& entry = myEntries[static_cast<size_t>(index)];
        LevelElement level{index, entry.myFilename, entry.myCompleted};
        serializer.AddChild(tulk::XmlWriteNode(level, LevelElementName));
    }
}

CSkriboLevelList& GetLevelList()
{
    std::unique_ptr<CSkriboLevelList>& list = TheLevelList();
    // Load runs once for each list made; after DeleteLevelList a new list reads the files afresh.
    if (!list)
    {
        list = std::make_unique<CSkriboLevelList>();
        list->Load();
    }
    return *list;
}

void DeleteLevelList(bool onlyWhenChanged)
{
    std::unique_ptr<CSkriboLevelList>& list = TheLevelList();
    if (!list)
        return;
    // Without onlyWhenChanged the copy is always written; a failed save is not retried, and the
    // list is freed either way.
    if (!onlyWhenChanged || list->HasUnsavedChanges())
        list->SavePlayerCopy();
    list.reset();
}
