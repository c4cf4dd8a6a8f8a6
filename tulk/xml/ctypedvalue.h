#pragma once

#include "tulk/util/ccolor.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tulk
{
/// One value of an XML attribute or a serialized field: a text, an int, an unsigned, a bool,
/// a float or a colour, or nothing. Values read from files hold text; values set by program
/// code hold the program's own type and become text only when written. A plain value: copies
/// are independent and reading one never depends on another being alive.
///
/// Readers of another type than the held one go through the text form: the requested type is
/// read from its beginning and the rest ignored ("12abc" gives 12, "3.9" as int gives 3, a
/// float 2.5 as int gives 2). Text that does not begin with a value of that type gives 0
/// (false for bool); a bool is read only from "0" or "1".
class CTypedValue
{
public:
    CTypedValue() = default;
    CTypedValue(const std::string& text) : myValue(std::in_place_type<CText>, text) {}
    CTypedValue(const char* text) : myValue(std::in_place_type<CText>, text ? std::string_view(text) : "") {}
    explicit CTypedValue(std::string_view text) : myValue(std::in_place_type<CText>, text) {}
    /// A text in a buffer that holds 16 bytes from the text's start, however short the text:
    /// the reader's case, where a short text is copied with one move.
    struct CBufferedText
    {
        std::string_view text;
    };
    explicit CTypedValue(CBufferedText text) : myValue(std::in_place_type<CText>, text) {}
    CTypedValue(int value) : myValue(value) {}
    CTypedValue(unsigned value) : myValue(value) {}
    CTypedValue(bool value) : myValue(value) {}
    CTypedValue(float value) : myValue(value) {}
    CTypedValue(const CColor& value) : myValue(value) {}

    /// True when the held type is exactly T (a text: std::string); an empty value holds no type.
    template <class T> bool Holds() const
    {
        if constexpr (std::is_same_v<T, std::string>)
            return std::holds_alternative<CText>(myValue);
        else
            return std::holds_alternative<T>(myValue);
    }
    bool IsEmpty() const { return Holds<std::monostate>(); }

    /// The held text, or else the text form (`Print`).
    std::string GetString() const;
    std::string ToString() const { return GetString(); }
    /// The text form: ints and unsigneds in decimal, a bool as "1" or "0", a float with six
    /// significant digits ("0.5", "100", "1.23457e+06"), a colour and an empty value as "".
    std::string Print() const;

    int GetInt() const;
    unsigned GetUnsigned() const;
    bool GetBool() const;
    float GetFloat() const;
    /// The held colour, or opaque black for any other value.
    CColor GetColor() const;
    /// The reader for T (int, unsigned, bool, float, std::string or CColor), for templates.
    template <class T> T Get() const;

private:
    /// A held text. Values read from files are mostly short numbers, kept inside without a
    /// heap block; making one copies the characters with a few word moves instead of calling
    /// the library (a level holds tens of thousands).
    class CText
    {
    public:
        explicit CText(std::string_view text) { Copy(text); }
        explicit CText(CBufferedText text);
        CText(const CText& other) : CText(other.View()) {}
        CText(CText&& other) noexcept;
        CText& operator=(CText other) noexcept;
        ~CText();

        std::string_view View() const
        {
            return mySize == OnHeap ? std::string_view(myHeap.data, myHeap.size) : std::string_view(myInside, mySize);
        }

    private:
        static constexpr unsigned char InsideCharacters = 22;
        static constexpr unsigned char OnHeap = 0xFF;

        void Copy(std::string_view text);
        void PutOnHeap(std::string_view text);
        void TakeFrom(CText& other) noexcept;

        union
        {
            char myInside[InsideCharacters];
            struct
            {
                char* data; // owned
                size_t size;
            } myHeap;
        };
        unsigned char mySize; // the characters inside, or OnHeap
    };

    template <class T> T Read() const;

    std::variant<std::monostate, CText, int, unsigned, bool, float, CColor> myValue;
};

inline void CTypedValue::CText::Copy(std::string_view text)
{
    const size_t size = text.size();
    const char* const from = text.data();
    if (size > InsideCharacters)
    {
        PutOnHeap(text);
        return;
    }
    mySize = static_cast<unsigned char>(size);
    // Two overlapping moves of a fixed length cover each range of lengths.
    if (size > 16)
    {
        std::memcpy(myInside, from, 16);
        std::memcpy(myInside + size - 8, from + size - 8, 8);
    }
    else if (size >= 8)
    {
        std::memcpy(myInside, from, 8);
        std::memcpy(myInside + size - 8, from + size - 8, 8);
    }
    else if (size >= 4)
    {
        std::memcpy(myInside, from, 4);
        std::memcpy(myInside + size - 4, from + size - 4, 4);
    }
    else if (size > 0)
    {
        myInside[0] = from[0];
        myInside[size / 2] = from[size / 2];
        myInside[size - 1] = from[size - 1];
    }
}

inline CTypedValue::CText::CText(CBufferedText text)
{
    if (text.text.size() > 16)
    {
        Copy(text.text);
        return;
    }
    std::memcpy(myInside, text.text.data(), 16);
    mySize = static_cast<unsigned char>(text.text.size());
}

template <> inline int CTypedValue::Get<int>() const
{
    return GetInt();
}
template <> inline unsigned CTypedValue::Get<unsigned>() const
{
    return GetUnsigned();
}
template <> inline bool CTypedValue::Get<bool>() const
{
    return GetBool();
}
template <> inline float CTypedValue::Get<float>() const
{
    return GetFloat();
}
template <> inline std::string CTypedValue::Get<std::string>() const
{
    return GetString();
}
template <> inline CColor CTypedValue::Get<CColor>() const
{
    return GetColor();
}
} // namespace tulk
