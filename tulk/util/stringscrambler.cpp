/*
 * Scrambling builds a key-stirred byte table and puts two random padding bytes before the text.
 * Each byte then becomes two output bytes: a random noise byte masked by the table entry at a
 * running accumulator, then the text byte masked by the entry after the noise was added.
 * Unscrambling walks the same accumulator, recovering the noise first. Both sides must add to the
 * accumulator in the same order.
 */
#include "tulk/util/stringscrambler.h"

#include "tulk/util/clogger.h"
#include "tulk/util/random.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tulk
{
namespace
{
constexpr size_t PaddingBytes = 2;

using KeyTable = std::array<uint8_t, 256>;

// A permutation of 0 .. 255 stirred by the key.
KeyTable BuildKeyTable(const std::string& key)
{
    KeyTable table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i);
    if (key.empty())
    {
        LogLine(LogWarning, "[WARNING] string scrambler: empty key, the text is only lightly mixed");
        return table;
    }
    for (size_t i = 0; i < table.size(); ++i)
    {
        // The key's bytes are used in turn, repeating once the key runs out.
        const unsigned k = static_cast<uint8_t>(key[i % key.size()]);
        const size_t j = ((k ^ i) + (k ^ table[i])) % 256;
        // Only swaps change the table, so it stays a permutation of 0 .. 255.
        std::swap(table[i], table[j]);
    }
    return table;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Pairs of digits; a pair is read up to its first non-digit (none gives 0), and an odd
// trailing digit is a number of its own.
std::vector<uint8_t> ReadHexBytes(const std::string& text)
{
    std::vector<uint8_t> bytes;
    // Fewer than two digits give no bytes at all.
    if (text.size() < 2)
        return bytes;
    for (size_t i = 0; i < text.size(); i += 2)
    {
        unsigned value = 0;
        // The loop stops at a non-digit: "4z" gives 4, and "z4" gives 0.
        for (size_t j = i; j < i + 2 && j < text.size() && HexDigitValue(text[j]) >= 0; ++j)
            value = value * 16 + static_cast<unsigned>(HexDigitValue(text[j]));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

void AppendHex(std::string& output, uint8_t byte)
{
    static constexpr char Digits[] = "0123456789abcdef";
    // The high half of the byte comes first.
    output += Digits[byte >> 4];
    output += Digits[byte & 15];
}
} // namespace

std::string ScrambleString(const std::string& text, const std::string& key)
{
    const KeyTable table = BuildKeyTable(key);
    // UnscrambleString drops these two bytes again.
    std::string plain(PaddingBytes, '\0');
    // The second byte drawn goes first.
    plain[1] = static_cast<char>(RandomInt(0, 255));
    plain[0] = static_cast<char>(RandomInt(0, 255));
    plain += text;

    std::string output;
    // Each plain byte gives four hex digits.
    output.reserve(4 * plain.size());
    uint32_t accumulator = 0;
    for (const char c : plain)
    {
        const uint8_t noise = static_cast<uint8_t>(RandomInt(0, 255));
        // The noise is not written as it is; XOR with the same table entry gives it back.
        AppendHex(output, table[accumulator % 256] ^ noise);
        // The accumulator moves by the noise before the text byte is masked, so the same text
        // scrambles to different digits each time.
        accumulator += noise;
        const uint8_t byte = static_cast<uint8_t>(c);
        AppendHex(output, byte ^ table[accumulator % 256]);
        accumulator += byte;
    }
    return output;
}

std::string UnscrambleString(const std::string& scrambled, const std::string& key)
{
    const KeyTable table = BuildKeyTable(key);
    const std::vector<uint8_t> bytes = ReadHexBytes(scrambled);
    std::string plain;
    uint32_t accumulator = 0;
    // A trailing odd byte has no partner and is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        // Recovers the noise and adds it, mirroring the scrambler's step.
        accumulator += table[accumulator % 256] ^ bytes[i];
        const uint8_t byte = table[accumulator % 256] ^ bytes[i + 1];
        plain += static_cast<char>(byte);
        accumulator += byte;
    }
    // Scrambling "" gives 8 digits, which become 2 bytes of padding and so an empty result.
    return plain.size() <= PaddingBytes ? std::string() : plain.substr(PaddingBytes);
}
} // namespace tulk
