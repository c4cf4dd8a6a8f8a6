#pragma once

#include "skribo_full/share/pngcodec.h"
#include "tulk/xml/cxmlnode.h"

#include <string>

namespace tulk
{
struct CPixelBuffer;
}
class CSkriboDrawingData;

// The level picture: a PNG that shows a level (its drawings, ball and stars) and carries the
// level itself in text chunks behind the image data:
//   "SkriboLevel" the level element as compact XML text,
//   "Checksum"    ComputeStringChecksum of that text (32 letters; empty for an empty text),
//   "Version"     the container's version,
//   "WebId"       only once uploaded: the identity the sharing service gave the level.
// A reader finds the chunks by exact key wherever they lie and takes the last of a key; the
// level is accepted only when the checksum matches its text. File names are relative to the
// program folder unless absolute; every file is replaced whole or left as it was.

constexpr int LevelPngWidth = 256;
constexpr int LevelPngHeight = 192;
constexpr int UploadThumbnailWidth = 128;
constexpr int UploadThumbnailHeight = 96;

constexpr const char* LevelTextKey = "SkriboLevel";
constexpr const char* ChecksumKey = "Checksum";
constexpr const char* VersionKey = "Version";
constexpr const char* LevelPngVersion = "1.0.0";
constexpr const char* WebIdKey = "WebId";
/// The identification chunk another codec adds to the files it writes; dropped on stamping.
constexpr const char* ForeignCodecKey = "LodePNG";

/// The level picture sampled nearest-point from a drawing of width x height pixels (its
/// sprite's size) whose image gives `pixels`; a point outside the pixels is transparent black.
CPngPicture SampleLevelPicture(const tulk::CPixelBuffer& pixels, int width, int height);

/// Writes the level and its picture, sampled from the drawing as SampleLevelPicture does.
/// False, logged, when nothing was written.
bool SaveLevelPng(const std::string& fileName, const tulk::CXmlNode& level, const tulk::CPixelBuffer& pixels,
                  int width, int height);

/// Writes the level with the picture of its drawing (the level's drawings, ball and stars as
/// one drawing in level pixels): a copy at half size is painted as the game paints drawings
/// and sampled as SampleLevelPicture does. False, logged, when that paints no picture with
/// pixels; nothing is written then.
bool SaveLevelPngOfDrawing(const std::string& fileName, const tulk::CXmlNode& level,
                           const CSkriboDrawingData& drawing);

/// The level a picture carries, owned by the caller; none, logged, when the file is no PNG,
/// its texts pass the decoder's bounds (refused before they are inflated), the checksum does
/// not match its level text or that text holds no element.
tulk::CXmlNodePtr LoadLevelPng(const std::string& fileName);

/// Marks a level picture with its web identity (one "WebId" chunk; the other texts keep their
/// order) and writes the upload thumbnail, every second pixel of every second row of the
/// picture. False, logged, when the level file cannot be read or either file not written.
bool StampLevelWebId(const std::string& levelFile, const std::string& webId,
                     const std::string& thumbnailFile);

/// The upload thumbnail of a decoded picture: 128 x 96, pixel (c, r) from the picture's
/// (2c, 2r), transparent black where the picture does not reach.
CPngPicture MakeUploadThumbnailPicture(const CPngPicture& picture);
