#pragma once

#include <string>
#include <vector>

/// The folders of the program folder the game writes into: the editor's and the map's scratch
/// files ("temp"), the level thumbnails ("cache"), the sharing settings ("updates") and the
/// recording in progress ("data/recordings/temp"). A fresh copy of the program has none of them.
const std::vector<std::string>& GetProgramWorkFolders();

/// Makes every work folder that is missing, under the program folder. A folder that cannot be
/// made is logged; the game goes on (whatever writes there later reports its own failure).
void CreateProgramWorkFolders();

/// Removes what saves cut short left behind: a file is saved as a new temporary file beside it
/// ("player_level_list.xml.saving-7pmfCg") that is renamed over it when whole, so a kill in
/// between leaves the temporary file. Looks in the program folder and the folders the game
/// saves into, and removes only names of that shape (a player's "mylevel.xml.backup" stays);
/// each removal is logged. Only a copy of the program that holds the folder's instance lock
/// may call it.
void RemoveSaveLeftovers();
