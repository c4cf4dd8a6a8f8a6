#pragma once

#include "tulk/util/ccolor.h"

#include <string>
#include <string_view>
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
    CTypedValue(std::string text) : myValue(std::move(text)) {}
    CTypedValue(const char* text) : myValue(std::string(text ? text : "")) {}
    explicit CTypedValue(std::string_view text) : myValue(std::in_place_type<std::string>, text) {}
    CTypedValue(int value) : myValue(value) {}
    CTypedValue(unsigned value) : myValue(value) {}
    CTypedValue(bool value) : myValue(value) {}
    CTypedValue(float value) : myValue(value) {}
    CTypedValue(const CColor& value) : myValue(value) {}

    /// True when the held type is exactly T; an empty value holds no type.
    template <class T> bool Holds() const { return std::holds_alternative<T>(myValue); }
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
    template <class T> T Read() const;

    std::variant<std::monostate, std::string, int, unsigned, bool, float, CColor> myValue;
};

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
