#include "tulk/util/checksum.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tulk
{
namespace
{
constexpr size_t WordCount = 32;
// Arbitrary constants with well-mixed bits; changing any of them invalidates every
// stored checksum.
constexpr uint32_t FirstIndexConstant = 0x2545F491u;
constexpr uint32_t SecondIndexConstant = 0x9E3779B9u;
// Small enough that a squared byte plus the addend stays below 2^31.
constexpr int32_t MixAddend = 0x3C6EF372;
// Letters only, so the text is safe in XML, picture text chunks and file names alike.
constexpr int64_t CharacterModulus = 26;
constexpr int64_t CharacterBase = 'a';

using Words = std::array<uint32_t, WordCount>;

Words InitialWords()
{
    Words words{};
    for (uint32_t i = 0; i < WordCount; ++i)
        words[i] = (i - FirstIndexConstant) ^ (i + SecondIndexConstant);
    return words;
}

// Unsigned arithmetic wraps where the signed words of the format would overflow; the bits
// are the same.
void Mix(Words& words, size_t& position, signed char byte)
{
    const int32_t value = int32_t{byte} * byte + MixAddend;
    words[position] += static_cast<uint32_t>(value);
    const int32_t t = static_cast<int32_t>(words[(position + 1) % WordCount] ^ static_cast<uint32_t>(value));
    const int64_t step = t >= 1 ? int64_t{t} : 1 - int64_t{t};
    position = static_cast<size_t>((static_cast<int64_t>(position) + step) % WordCount);
}
} // namespace

std::string ComputeChecksum(const char* bytes, size_t length)
{
    if (length == 0)
        return {};
    Words words = InitialWords();
    size_t position = 0;
    for (size_t i = 0; i < length; ++i)
        Mix(words, position, static_cast<signed char>(bytes[i]));

    std::string result;
    result.reserve(WordCount);
    for (const uint32_t word : words)
    {
        const int64_t magnitude = std::llabs(static_cast<int32_t>(word));
        result += static_cast<char>(magnitude % CharacterModulus + CharacterBase);
    }
    return result;
}

std::string ComputeStringChecksum(const std::string& text)
{
    return ComputeChecksum(text.data(), text.size());
}
} // namespace tulk
