/*
 * Records play into the temporary text file that CPlaybackPlayer reads. Start replaces that file
 * with the level name as its first line. Each click, stroke and reset then appends a
 * "code|time|x|y|stroke file" line, with strokes saved to numbered files of their own. SetDrawer
 * makes the recorder the drawing tool's listener, which is how clicks and strokes reach it. Save
 * reads the temporary file back through a player and writes it out as a Playback XML document.
 * Until Start has named the temporary file, writing an action does nothing.
 */
#include "skribo_full/play/cplaybackrecorder.h"

#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/recordingfiles.h"
#include "skribo_full/recognition/cmousepath.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <fstream>

namespace
{
/// Saves made in this run of the program; the first save is number 1.
int theSaveCount = 0;

/// Makes the folder that holds the file (a relative name is taken from the program folder);
/// logs and answers false when it cannot.
bool MakeFolderFor(const std::string& fileName)
{
    std::string error;
    if (tulk::CreateParentFolders(tulk::ResolveProgramPath(fileName), error))
        return true;
    tulk::LogLine(tulk::LogError,
                  "[ERROR] recording: cannot make the folder of '" + fileName + "': " + error);
    return false;
}
} // namespace

CPlaybackRecorder::CPlaybackRecorder(const std::string& name) : myName(name) {}

CPlaybackRecorder::~CPlaybackRecorder()
{
    // Only our own listening ends: another recorder may have taken the tool over meanwhile.
    if (myDrawer != nullptr && myDrawer->GetListener() == this)
        myDrawer->SetListener(nullptr);
}

// The temporary name is set even when the folder cannot be made. Later writes then still try the
// file and log each failure.
void CPlaybackRecorder::Start(const std::string& levelFile)
{
    CPlaybackBase::Start(levelFile);
    myLevelName = levelFile;
    myTempFile = RecordingFiles::TempRecording;
    if (!MakeFolderFor(myTempFile))
        return;
    std::string error;
    if (!tulk::WriteFileReplacing(tulk::ResolveProgramPath(myTempFile), myLevelName + "\n", error))
        tulk::LogLine(tulk::LogError, "[ERROR] recording: cannot start '" + myTempFile + "': " + error);
}

// As listener, the recorder receives OnMousePath, OnRightClick and OnLeftClick from the tool.
void CPlaybackRecorder::SetDrawer(IPlaybackDrawer* drawer)
{
    CPlaybackBase::SetDrawer(drawer);
    if (drawer != nullptr)
        drawer->SetListener(this);
}

// Restarting with the stored level name sets the pass count to zero and begins the temporary file
// again under that name.
void CPlaybackRecorder::NextLevel()
{
    if (!myTempFile.empty())
        WriteAction(3, myFrame, tulk::CPoint(0, 0), std::string());
    Start(myLevelName);
}

void CPlaybackRecorder::Save()
{
    if (myTempFile.empty())
        return;
    CPlaybackPlayer recording;
    recording.Load(myTempFile);
    // The count goes up before the folder check, so a save that fails still uses up its number.
    const std::string fileName = RecordingFiles::SavedRecording(myName, tulk::GetLocalTime(), ++theSaveCount);
    if (!MakeFolderFor(fileName))
        return;
    // The writer logs a failure itself.
    if (tulk::SaveXmlFile(recording, fileName, "Playback"))
        myLastSaved = fileName;
}

void CPlaybackRecorder::RecordReset()
{
    WriteAction(5, myFrame, tulk::CPoint(0, 0), std::string());
}

// The path is copied because the saver takes a non-const path. The action line is written even
// when the stroke file could not be saved, and a player then finds no stroke for it.
void CPlaybackRecorder::OnMousePath(const CMousePath& path)
{
    ++myPathCounter;
    const std::string pathFile = RecordingFiles::StrokePath(myPathCounter);
    CMousePath copy = path;
    if (MakeFolderFor(pathFile))
        SaveMousePathToFile(copy, pathFile, "MousePath");
    WriteAction(2, myFrame, tulk::CPoint(0, 0), pathFile);
}

void CPlaybackRecorder::OnRightClick(const tulk::CPoint& point)
{
    WriteAction(1, myFrame, point, std::string());
}

void CPlaybackRecorder::OnLeftClick(const tulk::CPoint& point)
{
    WriteAction(4, myFrame, point, std::string());
}

// The file is opened for appending and flushed on every call, so each line is on disk before the
// next pass. A right click at pass 42 at (100, 200) writes "1|42|100|200|".
void CPlaybackRecorder::WriteAction(int code, uint32_t time, const tulk::CPoint& point,
                                    const std::string& pathFile)
{
    if (myTempFile.empty())
        return;
    std::ofstream file(tulk::ResolveProgramPath(myTempFile), std::ios::binary | std::ios::app);
    file << code << "|" << time << "|" << point.x << "|" << point.y << "|" << pathFile << "\n";
    file.flush();
    if (!file)
        tulk::LogLine(tulk::LogError, "[ERROR] recording: cannot add to '" + myTempFile + "'");
}
