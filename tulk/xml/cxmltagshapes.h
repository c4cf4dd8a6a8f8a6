#pragma once

#include "tulk/xml/cxmlname.h"
#include "tulk/xml/cxmlnode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tulk
{
/// What the reader's one-pass scanner remembers of the tags it read: for each element name met
/// lately, the attribute names its last start tag had and the element whose start tag came
/// next, and which elements are open. A document repeats a few tag shapes thousands of times;
/// text found where a shape expects it is compared as two masked words instead of being
/// scanned character by character and looked up in the name table. Every guess is checked
/// against the text, so a wrong or forgotten one only costs the scan it would have saved.
/// Owned by the reader; the shapes stay for its next document.
class CXmlTagShapes
{
public:
    /// Text expected at a place, up to 16 bytes.
    class CExpectedText
    {
    public:
        /// Takes the text; one longer than 16 bytes never matches.
        void Set(std::string_view text);
        /// Takes an attribute as the writer writes it: a blank, the name, "=" and the quote.
        void SetWritten(std::string_view name);
        /// The length of the text when `at`, of which 16 bytes are readable, begins with it;
        /// otherwise 0.
        size_t MatchAt(const char* at) const
        {
            uint64_t words[2];
            std::memcpy(words, at, sizeof(words));
            return ((words[0] & myMask[0]) ^ myPattern[0]) | ((words[1] & myMask[1]) ^ myPattern[1]) ? 0 : myLength;
        }

    private:
        uint64_t myPattern[2] = {1, 0}; // matches nothing until set
        uint64_t myMask[2] = {0, 0};
        size_t myLength = 0;
    };

    /// An attribute name, expected as written: a blank, the name, "=" and the opening quote.
    struct CAttribute
    {
        CXmlName name;
        CExpectedText written;
    };

    struct CShape
    {
        static constexpr size_t MaxAttributes = 16;

        CXmlName element;
        CExpectedText spelling; // the element name alone
        CShape* next = nullptr; // the shape of the start tag that followed this one's last
        CAttribute attributes[MaxAttributes]; // in the order the last tag of the shape wrote them
        size_t count = 0;
        size_t sortedCount = 0; // how many of the first attributes are in name order
    };

    /// Forgets the open elements (a new document begins); the shapes stay.
    void Reset()
    {
        myOpenCount = 0;
        myLast = nullptr;
    }

    /// The shape of the next start tag if it repeats what followed the last one; may be null.
    CShape* GuessNext() const { return myLast ? myLast->next : nullptr; }
    /// The shape of the element name, made anew (with no attributes) when it is not kept.
    /// `readable`: 16 bytes from the name's start are.
    CShape& Find(std::string_view element, bool readable);
    /// A start tag of that shape was read (its attributes may still differ).
    void Began(CShape& shape)
    {
        if (myLast)
            myLast->next = &shape;
        myLast = &shape;
    }
    /// The tag had attributes other than its shape expected: the next one of its kind likely
    /// has these, in the same order (the map holds them as the tag wrote them).
    static void Learn(CShape& shape, const CXmlAttributeMap& attributes);

    /// An element was opened or closed; the shape of the one closed is the guess for its end
    /// tag (null when unknown).
    void Open(CShape& shape)
    {
        if (myOpenCount < MaxOpen)
            myOpen[myOpenCount] = &shape;
        ++myOpenCount;
    }
    CShape* Close()
    {
        if (myOpenCount == 0)
            return nullptr;
        --myOpenCount;
        return myOpenCount < MaxOpen ? myOpen[myOpenCount] : nullptr;
    }

private:
    static constexpr size_t Slots = 16;
    // Deeper elements are counted but not remembered: their end tags are scanned.
    static constexpr size_t MaxOpen = 64;

    CShape myShapes[Slots]; // direct-mapped by the element name; a clash only costs learning again
    CShape* myLast = nullptr;
    CShape* myOpen[MaxOpen] = {};
    size_t myOpenCount = 0;
};
} // namespace tulk
