#pragma once

#include "skribo_full/store/cstarmanager.h"

#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}

/// One level of the list: its file name (compared byte for byte, with case) and whether the
/// player has finished it.
struct LevelListEntry
{
    std::string myFilename;
    bool myCompleted = false;
};

/// The player's progress: the ordered levels of the game with their completed flags, the level
/// being played, the level loaded last and the collected stars.
///
/// The index of an entry is its position in the list files. Files fill positions 1 to 9999
/// only, so entry 0 is always an empty entry and the first level is entry 1; positions no file
/// names stay empty entries. The process-wide list is GetLevelList(); plain copies serve tools
/// that write a list without touching the player's (the level-list update).
class CSkriboLevelList
{
public:
    static constexpr const char* ShippedFileName = "level_list.xml";
    static constexpr const char* PlayerFileName = "player_level_list.xml";
    static constexpr const char* RootName = "LevelList";
    static constexpr int FirstPosition = 1;
    static constexpr int LastPosition = 9999;
    /// The version of a list that no file has set yet.
    static constexpr int DefaultVersion = 2;
    /// Stars a level can hold; completing everything marks these indices collected.
    static constexpr int StarsPerLevel = 5;

    /// Empty, with the defaults of a list no file has touched; Load reads the files.
    CSkriboLevelList() = default;
    CSkriboLevelList(const CSkriboLevelList&) = default;
    CSkriboLevelList& operator=(const CSkriboLevelList&) = default;
    virtual ~CSkriboLevelList() = default;

    /// Reads the shipped list, then the player's copy over it, both from the program folder.
    void Load();
    /// Writes the whole list as the player's copy in the program folder. A failure is logged
    /// and leaves the old file as it was.
    bool SavePlayerCopy();
    /// Whether the list would write something else than what the files gave at Load or the
    /// last SavePlayerCopy wrote.
    bool HasUnsavedChanges();

    /// The entry's file name; empty for an index outside the list.
    std::string GetFilename(int index) const;
    int GetEntryCount() const { return static_cast<int>(myEntries.size()); }
    /// Makes the first entry of exactly that name the current level; a name the list does not
    /// hold makes no level current (index -1), so finishing it marks and advances nothing.
    void SetCurrentLevel(const std::string& filename);
    int GetCurrentIndex() const { return myCurrentIndex; }
    /// Marks the current level completed and moves to the next one, then writes the player's
    /// copy at once. Answers the next level's file name, empty past the end or when no level
    /// is current.
    std::string CompleteCurrentAndAdvance();
    /// The flag of the first entry of exactly that name; false when there is none.
    bool IsCompleted(const std::string& filename) const;
    /// The entry's flag; false for an index outside the list.
    bool IsCompletedAt(int index) const;
    /// Forgets all progress: completed flags and star records. Everything else stays.
    void ClearCompleted();
    /// Marks every entry (empty ones too) completed with all its stars collected.
    void CompleteAll();
    /// Appends the level, not completed, when no entry has exactly that name. An empty name
    /// adds nothing, the first level of an empty list goes to position 1, and a list full to
    /// its last position takes no more (logged).
    void AddLevelIfAbsent(const std::string& filename);
    /// Sets the flag of the first entry of exactly that name; nothing when there is none.
    void SetCompletedByName(const std::string& filename, bool completed);

    /// Where the level editor writes the level as it stands for a test play in the game. A test
    /// play is not the player's progress: it is never the last played level and its stars are
    /// not recorded.
    static constexpr const char* EditorTestPlayFile = "data/editor/current_edit.tmp";
    /// False for the editor's test play, whose stars and name the player's progress keeps none of.
    static bool KeepsProgressOf(const std::string& filename) { return filename != EditorTestPlayFile; }

    const std::string& GetLastPlayedLevel() const { return myLastPlayedLevel; }
    /// Nothing for the editor's test play: "Continue" goes on with the level played before it.
    void SetLastPlayedLevel(const std::string& filename)
    {
        if (KeepsProgressOf(filename))
            myLastPlayedLevel = filename;
    }
    int GetVersion() const { return myVersion; }
    /// Whether the map opens after a finished level in a new game (the file's "show_map").
    bool GetShowMap() const { return myShowMap; }
    /// The collected stars of the levels this list holds (a level played from elsewhere, such
    /// as the player's own, adds none).
    int CountListedStars() const;
    CStarManager& GetStarManager() { return myStarManager; }
    const CStarManager& GetStarManager() const { return myStarManager; }

    /// The `LevelList` element. Reading lays a file over the list: a file older than the list
    /// gives only completed flags, by file name; any other file sets entries by position.
    void Serialize(tulk::CXmlSerializer& serializer);

private:
    void ReadLevelElements(tulk::CXmlSerializer& serializer, bool olderFile);
    void WriteLevelElements(tulk::CXmlSerializer& serializer);
    /// The first entry of exactly that name, or -1.
    int FindIndex(const std::string& filename) const;
    /// The player's copy as a save would write it.
    std::string WritePlayerCopyText();

    std::vector<LevelListEntry> myEntries;
    /// -1 while no level of the list is being played.
    int myCurrentIndex = 0;
    CStarManager myStarManager;
    std::string myLastPlayedLevel;
    int myVersion = DefaultVersion;
    bool myShowMap = true;
    /// What the files gave at Load, or the last save wrote, as a save writes it.
    std::string myStoredText;
};

/// The player's list, made and read from both files on first use.
CSkriboLevelList& GetLevelList();
/// Writes the player's copy of the list and frees it; the shut-down does so in its order. A
/// later GetLevelList reads the files again. With `onlyWhenChanged` (the statement runner,
/// which leaves a player's file it did not change as it is) the copy is written only when the
/// list changed since it was read or last written.
void DeleteLevelList(bool onlyWhenChanged = false);
