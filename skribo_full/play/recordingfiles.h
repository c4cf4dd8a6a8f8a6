#pragma once

#include <string>

namespace tulk
{
struct CLocalTime;
}
class CMousePath;

/// Where recordings live, under the program folder: saved recordings in "data/recordings",
/// the recording in progress and its stroke files in "data/recordings/temp".
namespace RecordingFiles
{
constexpr const char* Folder = "data/recordings";
constexpr const char* TempRecording = "data/recordings/temp/current_recording.tmp";

/// The file of the k-th stroke a recorder kept: "data/recordings/temp/mouse_path_<k>.xml".
std::string StrokePath(int k);
/// A saved recording's name: "data/recordings/<name>_YYYYMMDD_HHMMSS_<n>.xml", every character
/// of the name outside letters, digits, "-" and "_" made "_" (an empty name is "recording").
std::string SavedRecording(const std::string& name, const tulk::CLocalTime& time, int n);
/// Whether a file name read from a recording may be used: relative, inside "data/" (either
/// slash) and without a ".." part. Otherwise `reason` says why not.
bool IsDataName(const std::string& name, std::string& reason);

/// Reads a stroke file (a "MousePath" document; the root's name is not checked; a relative
/// name is taken from the program folder) into a new or cleared path, for `reader` (a command
/// or a recording). While a level's script runs, the read is charged to the level's read
/// budget first (ChargeScriptRead), and a missing file, or one that holds no usable stroke, is
/// logged once a level for each reader; otherwise it is LoadMousePathFromFile. False when no
/// stroke was read (the path is then left cleared or as it was).
bool LoadStrokeFile(CMousePath& path, const std::string& fileName, const std::string& reader);
} // namespace RecordingFiles
