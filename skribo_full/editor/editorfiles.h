#pragma once

#include <string>
#include <vector>

/// The editor's own folder of the program folder: loose, writable level files.
constexpr const char* EditorFolder = "data/editor/";
/// The level a new level starts from; never written by the editor.
constexpr const char* EmptyLevelFile = "data/editor/empty_level.xml";

/// The level files ("*.xml") of the editor's folder, as program-folder names
/// ("data/editor/level_01.xml"), sorted; the template included.
std::vector<std::string> ListEditorLevels();
/// Where the editor saves a level last loaded or saved under `current`: the same name when it
/// is a level file of the editor's folder other than the template; otherwise (the template,
/// no name, a level from elsewhere) the first free "data/editor/level_NN.xml", from 01; empty
/// (logged) when every number up to 9999 is taken.
std::string EditorSaveFileName(const std::string& current);
