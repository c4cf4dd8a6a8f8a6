#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz targets share: a program folder of their own and the graphics of a running
// program without a window. Each function sets its part up once per process; a target calls
// them on every input, and later calls cost nothing.
namespace fuzz
{
/// A fresh temporary folder (in /dev/shm when there is one) as the program folder, the
/// resource archive rebuilt over it, removed when the process ends normally. Answers its path.
const std::string& UseTemporaryProgramFolder();

/// Writes the bytes as the file of that name in the program folder (made first when needed).
/// Answers the full path.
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

/// One frame of the graphics task at that game time: the tweens, then the screen layer.
void DrawFrame(uint32_t timeMs);
} // namespace fuzz
