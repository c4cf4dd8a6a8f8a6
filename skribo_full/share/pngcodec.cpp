#include "skribo_full/share/pngcodec.h"

#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

// libpng reports errors by longjmp to the setjmp in the function that drives it. The
// functions holding a setjmp below therefore construct no object with a destructor between
// the setjmp and their last libpng call, and keep every buffer libpng fills in their caller:
// a longjmp then skips nothing that needs cleaning up. Warnings are dropped: a broken
// ancillary chunk (a text with a bad CRC) is skipped by libpng, and the checksum of the level
// text notices what went missing.
//
// Text chunks are counted by our own walk over the chunks before libpng sees the file, since
// libpng's limits do not bound them together: png_set_chunk_malloc_max inflates each compressed
// text up to the limit (once to measure it, once more to keep it) and drops only a chunk past
// it, png_set_chunk_cache_max silently drops the chunks past its count, and every text kept
// stays in libpng's info and is copied into the picture. The walk inflates into a small buffer
// and stops as soon as the count passes MaxPngTextBytes, so a refused file costs at most that.

namespace
{
constexpr uint8_t Signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr size_t SignatureBytes = 8;
/// Signature, IHDR length and type, width, height.
constexpr size_t HeaderBytes = SignatureBytes + 8 + 8;
/// A chunk's length, type and check sum around its data.
constexpr size_t ChunkFrameBytes = 12;
constexpr int MaxKeyBytes = 79;
/// A 2048-byte deflate window.
constexpr int WindowBits = 11;

void OnError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

bool IsAcceptedSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxPngSide && height <= MaxPngSide &&
           width * height <= MaxPngPixels;
}

/// The bytes a zlib stream inflates to, counted in a small buffer and kept nowhere: at most
/// `limit`, or a count past it once the stream goes on beyond it.
size_t CountInflatedBytes(const uint8_t* data, size_t length, size_t limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return limit + 1;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(length); // a chunk's length has 32 bits
    Bytef scratch[16384];
    size_t inflated = 0;
    int result = Z_OK;
    while (result == Z_OK && inflated <= limit)
    {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        result = inflate(&stream, Z_NO_FLUSH);
        inflated += sizeof scratch - stream.avail_out;
    }
    inflateEnd(&stream);
    return inflated;
}

/// Where the compressed text of a zTXt or compressed iTXt chunk starts, past its key (and the
/// iTXt's flags, language and translated key); `length` when it holds none.
size_t FindCompressedText(const uint8_t* type, const uint8_t* data, size_t length)
{
    const auto* end = data + length;
    const auto* key = static_cast<const uint8_t*>(std::memchr(data, 0, length));
    if (!key)
        return length;
    if (std::memcmp(type, "zTXt", 4) == 0)
        return std::min(length, size_t(key - data) + 2);
    if (std::memcmp(type, "iTXt", 4) != 0 || end - key < 3 || key[1] == 0)
        return length;
    const auto* language = static_cast<const uint8_t*>(std::memchr(key + 3, 0, size_t(end - key - 3)));
    const auto* translated =
        language ? static_cast<const uint8_t*>(std::memchr(language + 1, 0, size_t(end - language - 1)))
                 : nullptr;
    return translated ? size_t(translated + 1 - data) : length;
}

/// The text chunks of a file, counted as MaxPngTextBytes and MaxPngTextChunks describe.
class CTextCount
{
public:
    /// Their bytes so far, each compressed text as inflated.
    size_t GetBytes() const { return myBytes; }
    /// False once the chunks counted so far pass a bound.
    bool Add(const uint8_t* type, const uint8_t* data, size_t length)
    {
        if (std::memcmp(type, "tEXt", 4) != 0 && std::memcmp(type, "zTXt", 4) != 0 &&
            std::memcmp(type, "iTXt", 4) != 0)
            return true;
        if (++myChunks > MaxPngTextChunks)
            return false;
        const size_t text = FindCompressedText(type, data, length);
        myBytes += text;
        if (myBytes > MaxPngTextBytes)
            return false;
        if (text < length)
            myBytes += CountInflatedBytes(data + text, length - text, MaxPngTextBytes - myBytes);
        return myBytes <= MaxPngTextBytes;
    }

private:
    size_t myBytes = 0;
    int myChunks = 0;
};

/// Checks the signature and the header's size before libpng sees the data.
PngError CheckHeader(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < HeaderBytes || std::memcmp(data, Signature, SignatureBytes) != 0 ||
        ReadBigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return PngError::NotPng;
    if (!IsAcceptedSize(ReadBigEndian(data + 16), ReadBigEndian(data + 20)))
        return PngError::ImageTooLarge;
    return PngError::None;
}

/// Checks every chunk up to the end chunk before libpng sees the data: it must lie inside the
/// file (libpng takes and clears a buffer of the length a chunk claims before it finds the
/// file too short), and the texts must keep within their bounds, counted in `texts`.
PngError CheckChunks(const std::string& bytes, CTextCount& texts)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t offset = SignatureBytes; bytes.size() - offset >= ChunkFrameBytes;)
    {
        const size_t length = ReadBigEndian(data + offset);
        if (length > bytes.size() - offset - ChunkFrameBytes)
            return PngError::Corrupt;
        const uint8_t* type = data + offset + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            return PngError::None;
        if (!texts.Add(type, type + 4, length))
            return PngError::TooMuchText;
        offset += ChunkFrameBytes + length;
    }
    return PngError::Corrupt;
}

struct CReadCursor
{
    const std::string* bytes = nullptr;
    size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* cursor = static_cast<CReadCursor*>(png_get_io_ptr(png));
    if (length > cursor->bytes->size() - cursor->offset)
        png_error(png, "truncated");
    std::memcpy(out, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}

/// Owns libpng's read or write structures.
class CPngHandle
{
public:
    explicit CPngHandle(bool writing) : myWriting(writing)
    {
        myPng = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)
                        : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (myPng)
            myInfo = png_create_info_struct(myPng);
    }
    ~CPngHandle()
    {
        if (myWriting)
            png_destroy_write_struct(&myPng, &myInfo);
        else
            png_destroy_read_struct(&myPng, &myInfo, nullptr);
    }
    CPngHandle(const CPngHandle&) = delete;
    CPngHandle& operator=(const CPngHandle&) = delete;

    bool IsValid() const { return myPng && myInfo; }
    png_structp GetPng() const { return myPng; }
    png_infop GetInfo() const { return myInfo; }

private:
    bool myWriting;
    png_structp myPng = nullptr;
    png_infop myInfo = nullptr;
};

/// Reads the header, sets every transformation to 8-bit RGBA and sizes the pixels.
PngError ReadHeader(png_structp png, png_infop info, CPngPicture& picture)
{
    if (setjmp(png_jmpbuf(png)))
        return PngError::Corrupt;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!IsAcceptedSize(width, height))
        return PngError::ImageTooLarge;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return PngError::Corrupt;
    picture.width = int(width);
    picture.height = int(height);
    return PngError::None;
}

/// Reads the pixels into rows pointing into the picture, then the chunks behind them.
PngError ReadRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return PngError::Corrupt;
    png_read_image(png, rows);
    png_read_end(png, info);
    return PngError::None;
}

void TakeTexts(png_structp png, png_infop info, CPngPicture& picture)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i)
    {
        const png_text& text = texts[i];
        const size_t length = text.compression > 0 ? text.itxt_length : text.text_length;
        picture.texts.push_back({text.key ? text.key : "", std::string(text.text ? text.text : "", length)});
    }
}

PngError Decode(const std::string& bytes, CPngPicture& picture)
{
    PngError result = CheckHeader(bytes);
    CTextCount texts;
    if (result == PngError::None)
        result = CheckChunks(bytes, texts);
    if (result != PngError::None)
        return result;
    // What the reading holds at once, asked about before any of it is made: the pixels in one
    // block, and the texts as libpng inflates and keeps them and as they are copied out.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int64_t pixelBytes = int64_t(ReadBigEndian(data + 16)) * ReadBigEndian(data + 20) * 4;
    if (tulk::IsWorkStopped(pixelBytes + 2 * int64_t(texts.GetBytes())))
        return PngError::Stopped;
    CPngHandle handle(false);
    if (!handle.IsValid())
        return PngError::Corrupt;
    png_structp png = handle.GetPng();
    png_set_user_limits(png, MaxPngSide, MaxPngSide);
    png_set_chunk_malloc_max(png, MaxPngChunkBytes);
    png_set_chunk_cache_max(png, MaxPngAncillaryChunks);
    CReadCursor cursor{&bytes, 0};
    png_set_read_fn(png, &cursor, ReadFromMemory);
    result = ReadHeader(png, handle.GetInfo(), picture);
    if (result != PngError::None)
        return result;
    picture.rgba.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
    std::vector<png_bytep> rows(size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[size_t(y)] = picture.rgba.data() + size_t(y) * size_t(picture.width) * 4;
    result = ReadRows(png, handle.GetInfo(), rows.data());
    if (result == PngError::None)
        TakeTexts(png, handle.GetInfo(), picture);
    return result;
}

bool IsValidKey(const std::string& key)
{
    if (key.empty() || key.size() > MaxKeyBytes || key.front() == ' ' || key.back() == ' ' ||
        key.find("  ") != std::string::npos)
        return false;
    for (const char c : key)
    {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 32 || (byte > 126 && byte < 161))
            return false;
    }
    return true;
}

PngError CheckPicture(const CPngPicture& picture)
{
    if (!IsAcceptedSize(picture.width, picture.height) ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
        return PngError::BadPictureSize;
    for (const CPngText& text : picture.texts)
    {
        if (!IsValidKey(text.key))
            return PngError::BadTextKey;
        if (text.text.find('\0') != std::string::npos || text.text.size() > MaxPngChunkBytes)
            return PngError::BadText;
    }
    return PngError::None;
}

struct CWriteTarget
{
    std::string* bytes = nullptr;
    bool failed = false;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* target = static_cast<CWriteTarget*>(png_get_io_ptr(png));
    try
    {
        target->bytes->append(reinterpret_cast<const char*>(data), length);
    }
    catch (...)
    {
        target->failed = true;
    }
    if (target->failed)
        png_error(png, "out of memory");
}

void FlushNothing(png_structp /*png*/) {}

/// The header and pixels, then the texts behind the image data.
PngError WriteChunks(png_structp png, png_infop info, const CPngPicture& picture, png_bytepp rows,
                     png_textp texts)
{
    if (setjmp(png_jmpbuf(png)))
        return PngError::EncodeFailed;
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_window_bits(png, WindowBits);
    png_write_info(png, info);
    png_write_image(png, rows);
    if (!picture.texts.empty())
        png_set_text(png, info, texts, int(picture.texts.size()));
    png_write_end(png, info);
    return PngError::None;
}
} // namespace

PngError DecodePng(const std::string& bytes, CPngPicture& picture)
{
    picture = CPngPicture();
    const PngError result = Decode(bytes, picture);
    if (result != PngError::None)
        picture = CPngPicture();
    return result;
}

PngError DecodePngFile(const std::string& fileName, CPngPicture& picture)
{
    picture = CPngPicture();
    std::string bytes;
    const tulk::FileReadResult read = tulk::ReadWholeFile(tulk::ResolveProgramPath(fileName), bytes);
    if (read == tulk::FileReadResult::Stopped)
        return PngError::Stopped;
    if (read != tulk::FileReadResult::Read)
        return PngError::FileUnreadable;
    if (bytes.size() > MaxPngFileBytes)
        return PngError::FileTooLarge;
    return DecodePng(bytes, picture);
}

PngError EncodePng(const CPngPicture& picture, std::string& bytes)
{
    bytes.clear();
    const PngError check = CheckPicture(picture);
    if (check != PngError::None)
        return check;
    CPngHandle handle(true);
    if (!handle.IsValid())
        return PngError::EncodeFailed;
    std::vector<png_text> texts(picture.texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(picture.texts[i].key.c_str());
        texts[i].text = const_cast<char*>(picture.texts[i].text.c_str());
        texts[i].text_length = picture.texts[i].text.size();
    }
    std::vector<png_bytep> rows(size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(picture.rgba.data() + size_t(y) * size_t(picture.width) * 4);
    CWriteTarget target{&bytes, false};
    png_set_write_fn(handle.GetPng(), &target, WriteToMemory, FlushNothing);
    const PngError result =
        WriteChunks(handle.GetPng(), handle.GetInfo(), picture, rows.data(), texts.data());
    if (result != PngError::None)
        bytes.clear();
    return result;
}

PngError SavePngFile(const CPngPicture& picture, const std::string& fileName)
{
    std::string bytes;
    const PngError encoded = EncodePng(picture, bytes);
    if (encoded != PngError::None)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] cannot save '" + fileName + "': " + DescribePngError(encoded));
        return encoded;
    }
    std::string reason;
    if (!tulk::WriteFileReplacing(tulk::ResolveProgramPath(fileName), bytes, reason))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] cannot save '" + fileName + "': " + reason);
        return PngError::WriteFailed;
    }
    return PngError::None;
}

std::string DescribePngError(PngError error)
{
    return "error: " + std::to_string(static_cast<int>(error));
}
