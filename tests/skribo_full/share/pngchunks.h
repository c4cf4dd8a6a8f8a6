#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Builds PNG files chunk by chunk, so tests can make what our encoder never writes: other
// colour types, texts before the image data, broken or hostile headers.
namespace pngtest
{
inline std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

/// A chunk with its length and CRC.
inline std::string Chunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return BigEndian(uint32_t(data.size())) + body + BigEndian(uint32_t(crc));
}

inline std::string Signature()
{
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

inline std::string Ihdr(uint32_t width, uint32_t height, int bitDepth = 8, int colourType = 6)
{
    return Chunk("IHDR", BigEndian(width) + BigEndian(height) + char(bitDepth) + char(colourType) +
                             std::string(3, '\0'));
}

/// The rows, each already led by its filter byte, deflated.
inline std::string Idat(const std::string& rows)
{
    uLongf size = compressBound(uLong(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    packed.resize(size);
    return Chunk("IDAT", packed);
}

inline std::string Text(const std::string& key, const std::string& text)
{
    return Chunk("tEXt", key + '\0' + text);
}

/// Bytes deflated as a zlib stream, at the best compression: a repeated letter shrinks a
/// thousandfold.
inline std::string Deflate(const std::string& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              uLong(bytes.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    return packed;
}

inline std::string ZText(const std::string& key, const std::string& text)
{
    return Chunk("zTXt", key + '\0' + '\0' + Deflate(text));
}

/// An international text without language or translated key, compressed or not.
inline std::string IText(const std::string& key, const std::string& text, bool compressed)
{
    return Chunk("iTXt",
                 key + '\0' + char(compressed) + '\0' + '\0' + '\0' + (compressed ? Deflate(text) : text));
}

inline std::string Iend()
{
    return Chunk("IEND", "");
}

inline std::string File(const std::vector<std::string>& chunks)
{
    std::string bytes = Signature();
    for (const std::string& chunk : chunks)
        bytes += chunk;
    return bytes;
}

/// The chunk types of a file in order, as far as it is well formed.
inline std::vector<std::string> ChunkTypes(const std::string& bytes)
{
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= bytes.size();)
    {
        const auto* length = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t dataBytes =
            size_t(length[0]) << 24 | size_t(length[1]) << 16 | size_t(length[2]) << 8 | length[3];
        types.push_back(bytes.substr(at + 4, 4));
        at += 12 + dataBytes;
    }
    return types;
}
} // namespace pngtest
