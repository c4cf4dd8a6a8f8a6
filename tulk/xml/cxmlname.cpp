#include "tulk/xml/cxmlname.h"

#include <algorithm>
#include <vector>

// Design note. The name table is an open-addressing hash table of entry pointers, at most half
// full. A name is looked up by a key of two 8-byte words and its length, read from the text
// with at most four loads; up to 16 characters the key holds every character, so such names
// compare as three words, and only longer ones compare their texts (and hash their middle).
// The first probe is inline, the rest here. Entries count their holders instead of being
// freed with the last one: between two loads of a level every name is unused for a moment, and
// keeping it spares the next load from building the table again. Unused entries are dropped
// only when the table would otherwise have to grow, so a stream of documents with ever new
// names (a damaged or hostile file) costs memory for the names in use, not for every name ever
// read. The table is never destroyed, so a tree that outlives static destruction still finds
// its names.

namespace tulk
{
/// Owns the entries and the slots that CXmlName reads; never destroyed (see the design note).
class CXmlNameTable
{
public:
    using CEntry = CXmlName::CEntry;

    static CEntry* Intern(std::string_view text)
    {
        uint64_t first, last;
        if (text.size() <= CXmlName::KeyCharacters)
            CXmlName::ReadKey(text.data(), text.size(), first, last);
        else
            ReadLongKey(text, first, last);
        const size_t hash = Hash(text, first, last);
        size_t slot = hash & CXmlName::ourMask;
        for (CEntry* entry; (entry = CXmlName::ourSlots[slot]); slot = (slot + 1) & CXmlName::ourMask)
            if (entry->first == first && entry->last == last && entry->text.size() == text.size() &&
                (text.size() <= CXmlName::KeyCharacters || entry->text == text))
                return entry;
        if (2 * (ourCount + 1) > CXmlName::ourMask + 1)
        {
            MakeRoom();
            slot = FreeSlot(hash);
        }
        CEntry* entry = new CEntry{std::string(text), first, last, hash, 0};
        CXmlName::ourSlots[slot] = entry;
        ++ourCount;
        return entry;
    }

    static size_t GetCount() { return ourCount; }

private:
    static constexpr size_t InitialSlots = 256;

    static void ReadLongKey(std::string_view text, uint64_t& first, uint64_t& last)
    {
        std::memcpy(&first, text.data(), 8);
        std::memcpy(&last, text.data() + text.size() - 8, 8);
    }

    /// Every character counts: those between the key's words are mixed in here.
    static size_t Hash(std::string_view text, uint64_t first, uint64_t last)
    {
        for (size_t at = 8; at + 8 < text.size(); at += 8)
        {
            uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            first = (first ^ word) * 0x9E3779B97F4A7C15ull;
        }
        return CXmlName::HashKey(first, last, text.size());
    }

    static size_t FreeSlot(size_t hash)
    {
        size_t slot = hash & CXmlName::ourMask;
        while (CXmlName::ourSlots[slot])
            slot = (slot + 1) & CXmlName::ourMask;
        return slot;
    }

    /// Drops the unused names, and doubles the slots if the table would still be over a
    /// quarter full: the next call is then at least a quarter of the slots of insertions away.
    static void MakeRoom()
    {
        std::vector<CEntry*> kept;
        kept.reserve(ourCount);
        for (size_t slot = 0; ourCount > 0 && slot <= CXmlName::ourMask; ++slot)
        {
            CEntry* entry = CXmlName::ourSlots[slot];
            if (entry && entry->references > 0)
                kept.push_back(entry);
            else
                delete entry;
        }
        size_t slots = InitialSlots;
        while (4 * (kept.size() + 1) > slots)
            slots *= 2;
        slots = std::max(slots, CXmlName::ourMask + 1);
        if (CXmlName::ourSlots != &CXmlName::ourNoSlot)
            delete[] CXmlName::ourSlots;
        CXmlName::ourSlots = new CEntry*[slots]();
        CXmlName::ourMask = slots - 1;
        for (CEntry* entry : kept)
            CXmlName::ourSlots[FreeSlot(entry->hash)] = entry;
        ourCount = kept.size();
    }

    static inline size_t ourCount = 0;
};

CXmlName::CEntry* CXmlName::ourNoSlot = nullptr;

CXmlName::CEntry* CXmlName::Intern(std::string_view text)
{
    CEntry* entry = CXmlNameTable::Intern(text);
    ++entry->references;
    return entry;
}

size_t CXmlName::GetTableSize()
{
    return CXmlNameTable::GetCount();
}

const std::string& CXmlName::EmptyText()
{
    static const std::string* const empty = new std::string; // never deleted, like the table
    return *empty;
}
} // namespace tulk
