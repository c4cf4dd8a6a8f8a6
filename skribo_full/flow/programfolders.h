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
