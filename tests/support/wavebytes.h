#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tulk
{
inline void AppendLittleEndian(std::string& bytes, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

/// The bytes of a 16-bit PCM WAV file holding the samples (interleaved when stereo).
inline std::string MakeWaveBytes(const std::vector<int16_t>& samples, uint32_t rate = 22050,
                                 uint16_t channels = 1)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4); // format chunk size
    AppendLittleEndian(bytes, 1, 2);  // PCM
    AppendLittleEndian(bytes, channels, 2);
    AppendLittleEndian(bytes, rate, 4);
    AppendLittleEndian(bytes, rate * channels * 2, 4); // bytes a second
    AppendLittleEndian(bytes, channels * 2, 2);        // bytes a frame
    AppendLittleEndian(bytes, 16, 2);                  // bits a sample
    bytes += "data";
    AppendLittleEndian(bytes, dataBytes, 4);
    for (const int16_t sample : samples)
        AppendLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}
} // namespace tulk
