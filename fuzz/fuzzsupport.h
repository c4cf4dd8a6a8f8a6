#pragma once

#include "tulk/kernel/cclocksource.h"
#include "tulk/util/csharedptr.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tulk
{
class CPlaybackClock;
}

// What the fuzz targets share: a program folder of their own and the graphics of a running
// program without a window. Each function sets its part up once per process; a target calls
// them on every input, and later calls cost nothing.
namespace fuzz
{
/// A fresh temporary folder (in /dev/shm when there is one) as the program folder, the
/// resource archive rebuilt over it, removed when the process ends normally. Answers its path.
const std::string& UseTemporaryProgramFolder();

/// Writes the bytes as the file of that name in the current program folder (made first when
/// needed). Answers the full path.
std::string WriteProgramFile(const std::string& name, const uint8_t* data, size_t size);

/// Puts a pack of that name into the program folder holding the named files of the
/// repository's data folder, under the names the program uses ("data/gfx/skribo_brush.xml"),
/// and rebuilds the resource archive over it.
void WriteDataPack(const std::string& packName, const std::vector<std::string>& files);

/// Copies the repository's file (a name relative to the repository) into the program folder
/// under the name `to`.
void CopyRepositoryFile(const std::string& from, const std::string& to);

/// The graphics as the graphics task sets them up, over SDL's dummy video driver at 800 x 480
/// and 16 bits: the screen, the screen layer and a factory. The factory makes buffers as the
/// game's does; a "loaded" image is a small picture made in memory for every name ending in
/// "png" or "jpg" (its size taken from the name, so names differ in size) and the null image
/// for any other, so the readers under test need no packs and no image decoder. Only a
/// picture that a target packed (WriteDataPack) is read from the pack and decoded.
void StartHeadlessGraphics();

/// One frame of the program at that game time: the timed tasks that are due, then the graphics
/// task's tweens and screen layer; `whole` redraws every sprite, as a frame does whenever the
/// view moves, rather than only what changed.
void DrawFrame(uint32_t timeMs, bool whole = false);

/// While it lives, the game clock stands still but for what Advance adds, from the game time
/// when it was made: an input plays on game time alone, the same however long the sanitizers
/// or a busy machine make each frame.
class CFuzzGameClock
{
public:
    CFuzzGameClock();
    ~CFuzzGameClock();
    CFuzzGameClock(const CFuzzGameClock&) = delete;
    CFuzzGameClock& operator=(const CFuzzGameClock&) = delete;

    void Advance(uint32_t milliseconds);
    uint32_t Now() const;

private:
    tulk::CPlaybackClock* myClock; // owned by myHolder
    tulk::CSharedPtr<tulk::CClockSource> myHolder;
};

/// While it lives, one input's own program folder: a new folder beside the process's
/// (UseTemporaryProgramFolder) holding links to every file there, the resource archive rebuilt
/// over it. The game keeps what it read of a description or brush file for the rest of the run,
/// by the file's full name, while a target writes every input under one name: in a folder of
/// its own, each input is read as itself. The folder is also the current folder, as the program
/// folder is for the game, which runs from there: a name through "/proc/self/cwd" names its
/// files. Afterwards the process's folder and the former current folder come back, so that
/// names the fuzzer was given keep their meaning, and the input's folder is removed.
class CInputProgramFolder
{
public:
    CInputProgramFolder();
    ~CInputProgramFolder();
    CInputProgramFolder(const CInputProgramFolder&) = delete;
    CInputProgramFolder& operator=(const CInputProgramFolder&) = delete;

private:
    std::filesystem::path myPath;
    std::filesystem::path myFormerCurrent;
};
} // namespace fuzz
