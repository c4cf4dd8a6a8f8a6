#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// One text chunk of a PNG file: its key and its text, bytes as stored.
struct CPngText
{
    std::string key;
    std::string text;
};

/// A picture as the codec reads and writes it: 8-bit red, green, blue and alpha per pixel,
/// rows from the top, and the picture's text chunks in file order.
struct CPngPicture
{
    int width = 0;
    int height = 0;
    /// width x height x 4 bytes.
    std::vector<uint8_t> rgba;
    std::vector<CPngText> texts;
};

/// Writes a 0xAARRGGBB word as the picture's four bytes red, green, blue, alpha.
inline void PutArgbPixel(uint8_t* rgba, uint32_t argb)
{
    rgba[0] = uint8_t(argb >> 16);
    rgba[1] = uint8_t(argb >> 8);
    rgba[2] = uint8_t(argb);
    rgba[3] = uint8_t(argb >> 24);
}

/// Why the codec failed; the number is what "error: N" log lines show.
enum class PngError : int
{
    None = 0,
    /// Missing or unreadable file, or no regular file.
    FileUnreadable = 1,
    /// More than MaxPngFileBytes: refused before it is decoded.
    FileTooLarge = 2,
    /// No PNG signature, or the first chunk is not a whole IHDR.
    NotPng = 3,
    /// The header's width or height is 0 or beyond the limits: refused before any pixel
    /// memory is taken.
    ImageTooLarge = 4,
    /// libpng refused the data (broken chunk, bad image data, a chunk over the size limit).
    Corrupt = 5,
    /// Encoding: the size is 0 or beyond the limits, or the pixels do not fill it.
    BadPictureSize = 6,
    /// Encoding: a key that is empty, longer than 79 bytes or not printable Latin-1 without
    /// leading, trailing or doubled blanks.
    BadTextKey = 7,
    /// Encoding: a text holding a zero byte, or longer than MaxPngChunkBytes.
    BadText = 8,
    /// libpng failed while encoding.
    EncodeFailed = 9,
    /// The encoded file could not be written; the old file stays.
    WriteFailed = 10,
    /// More than MaxPngTextChunks text chunks, or more than MaxPngTextBytes of text in all once
    /// inflated: refused before libpng reads any of them.
    TooMuchText = 11,
    /// The work the file is read for may not take what its reading would hold (the pixels and
    /// the texts inflated; tulk::IsWorkStopped): refused before libpng reads any of it. The
    /// work's owner says why.
    Stopped = 12,
};

// Limits for untrusted files. Level pictures are 256 x 192 with some kilobytes of text; these
// leave room for any picture of ours while keeping a crafted file from taking much memory.
constexpr int MaxPngSide = 4096;
constexpr int64_t MaxPngPixels = int64_t(4096) * 2048;
constexpr size_t MaxPngFileBytes = size_t(32) << 20;
/// The most memory one chunk (a text, compressed or not) may take when read.
constexpr size_t MaxPngChunkBytes = size_t(8) << 20;
/// The most text and other ancillary chunks a file may hold.
constexpr int MaxPngAncillaryChunks = 1000;
/// The most the text chunks (tEXt, zTXt, iTXt) of one file may hold together: every byte of
/// their data with each compressed text counted as inflated. libpng bounds only each chunk
/// alone (MaxPngChunkBytes) and keeps what it inflates, so a small file of many chunks of a
/// repeated letter would take gigabytes. Counted before libpng reads the file, inflating into a
/// small buffer and stopping as soon as the count passes the bound. A level picture carries a
/// level text of at most 1 MB (the most the level reader takes of a level file) and some short
/// texts beside it (checksum, version, web identity); 64 KB more leaves room for those.
constexpr size_t MaxPngTextBytes = (size_t(1) << 20) + (size_t(64) << 10);
/// The most text chunks a file may hold; a level picture has five at most.
constexpr int MaxPngTextChunks = 64;

/// Decodes PNG bytes of any colour type and depth into 8-bit RGBA and its text chunks (tEXt,
/// zTXt, iTXt) from both sides of the image data. On failure the picture is left empty.
PngError DecodePng(const std::string& bytes, CPngPicture& picture);
/// The same for a file, under the program folder unless the name is absolute.
PngError DecodePngFile(const std::string& fileName, CPngPicture& picture);

/// An RGBA PNG with a deflate window of 2048 bytes: the header, the image data, then the
/// texts as tEXt chunks in their order.
PngError EncodePng(const CPngPicture& picture, std::string& bytes);
/// Encodes and writes the picture under the program folder unless the name is absolute, to a
/// temporary file renamed over the old one. Every failure is logged as an error.
PngError SavePngFile(const CPngPicture& picture, const std::string& fileName);

/// The error's number as the log shows it ("error: 5").
std::string DescribePngError(PngError error);
