#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tulk
{
/// An element or attribute name, kept once in a table shared by every tree: a document repeats
/// a few dozen names thousands of times, so nodes and attribute records hold a counted
/// reference to one copy instead of a text each. Main thread only, like the node pool.
class CXmlName
{
public:
    /// One name of the table with the number of CXmlName holding it.
    struct CEntry
    {
        std::string text;
        uint64_t first = 0; // the look-up key (ReadKey)
        uint64_t last = 0;
        size_t hash = 0;
        size_t references = 0;
    };

    /// The empty name, which needs no entry.
    CXmlName() = default;
    explicit CXmlName(std::string_view text) : myEntry(Find(text)) {}
    CXmlName(const CXmlName& other) noexcept : myEntry(other.myEntry)
    {
        if (myEntry)
            ++myEntry->references;
    }
    CXmlName(CXmlName&& other) noexcept : myEntry(std::exchange(other.myEntry, nullptr)) {}
    CXmlName& operator=(CXmlName other) noexcept
    {
        std::swap(myEntry, other.myEntry);
        return *this;
    }
    ~CXmlName()
    {
        if (myEntry)
            --myEntry->references;
    }

    /// The text, alive as long as this name (or another holding the same text) is.
    const std::string& GetString() const { return myEntry ? myEntry->text : EmptyText(); }
    /// Up to 16 characters compares the key words, without reading the name's text.
    bool operator==(std::string_view text) const
    {
        const size_t size = text.size();
        if (!myEntry)
            return size == 0;
        if (myEntry->text.size() != size)
            return false;
        if (size > KeyCharacters)
            return myEntry->text == text;
        uint64_t first, last;
        ReadKey(text.data(), size, first, last);
        return first == myEntry->first && last == myEntry->last;
    }
    bool operator!=(std::string_view text) const { return !(*this == text); }

    /// Names in the table, held or not; names nobody holds are dropped when it fills up.
    static size_t GetTableSize();

private:
    /// Names up to this long are wholly held by their key.
    static constexpr size_t KeyCharacters = 16;

    /// The first and the last characters of a text of 1 to 16 characters, packed into two words.
    static void ReadKey(const char* text, size_t size, uint64_t& first, uint64_t& last)
    {
        if (size >= 8)
        {
            std::memcpy(&first, text, 8);
            std::memcpy(&last, text + size - 8, 8);
        }
        else if (size >= 4)
        {
            uint32_t word;
            std::memcpy(&word, text, 4);
            first = word;
            std::memcpy(&word, text + size - 4, 4);
            last = word;
        }
        else
        {
            first = uint64_t(uint8_t(text[0])) | uint64_t(uint8_t(text[size / 2])) << 8;
            last = uint8_t(text[size - 1]);
        }
    }

    static size_t HashKey(uint64_t first, uint64_t last, size_t size)
    {
        const uint64_t hash = ((first ^ size) * 0x9E3779B97F4A7C15ull ^ last) * 0xBF58476D1CE4E5B9ull;
        return static_cast<size_t>(hash ^ (hash >> 32));
    }

    /// The entry of the text with one more holder, null for the empty text. A short name in its
    /// home slot, the usual case while reading, is found here; Intern does the rest.
    static CEntry* Find(std::string_view text)
    {
        const size_t size = text.size();
        if (size - 1 < KeyCharacters)
        {
            uint64_t first, last;
            ReadKey(text.data(), size, first, last);
            CEntry* entry = ourSlots[HashKey(first, last, size) & ourMask];
            if (entry && entry->first == first && entry->last == last && entry->text.size() == size)
            {
                ++entry->references;
                return entry;
            }
        }
        return size ? Intern(text) : nullptr;
    }

    static CEntry* Intern(std::string_view text);
    static const std::string& EmptyText();

    friend class CXmlNameTable;

    // The table's slots, read by Find; a power of two of them, at most half used.
    static CEntry* ourNoSlot;
    static inline CEntry** ourSlots = &ourNoSlot;
    static inline size_t ourMask = 0;

    CEntry* myEntry = nullptr;
};
} // namespace tulk
