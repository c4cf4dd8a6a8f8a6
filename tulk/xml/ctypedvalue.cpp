/*
 * Implements the ownership moves of CTypedValue's inline-or-heap text and the readers, which
 * return a held value of the asked type directly and otherwise parse the text form that GetString
 * or Print gives.
 */
#include "tulk/xml/ctypedvalue.h"

#include "tulk/xml/cscriptconstref.h"

namespace tulk
{
CTypedValue::CText::CText(CText&& other) noexcept
{
    TakeFrom(other);
}

CTypedValue::CText& CTypedValue::CText::operator=(CText other) noexcept
{
    // The parameter is already a copy or a moved value, so freeing the old block first cannot lose
    // the new text, even when a value is assigned to itself.
    if (mySize == OnHeap)
        delete[] myHeap.data;
    TakeFrom(other);
    return *this;
}

CTypedValue::CText::~CText()
{
    if (mySize == OnHeap)
        delete[] myHeap.data;
}

void CTypedValue::CText::PutOnHeap(std::string_view text)
{
    myHeap.data = new char[text.size()];
    myHeap.size = text.size();
    std::memcpy(myHeap.data, text.data(), text.size());
    mySize = OnHeap;
}

void CTypedValue::CText::TakeFrom(CText& other) noexcept
{
    mySize = other.mySize;
    if (mySize == OnHeap)
    {
        myHeap = other.myHeap;
        // Setting the source's size to zero hands the block over: the source's destructor then
        // frees nothing, and its View shows an empty inside text.
        other.mySize = 0;
    }
    else
        std::memcpy(myInside, other.myInside, InsideCharacters);
}

template <class T> T CTypedValue::Read() const
{
    if (const T* held = std::get_if<T>(&myValue))
        return *held;
    T value{};
    // A held text is parsed as it stands; a held number, bool or colour is printed first, so a
    // float 2.5 read as int goes through "2.5".
    if (const CText* text = std::get_if<CText>(&myValue))
        ParseScriptText(std::string(text->View()), value);
    else
        ParseScriptText(Print(), value);
    return value;
}

std::string CTypedValue::GetString() const
{
    // File values are returned as they were read, with no conversion.
    if (const CText* text = std::get_if<CText>(&myValue))
        return std::string(text->View());
    return Print();
}

std::string CTypedValue::Print() const
{
    return std::visit(
        [](const auto& held) -> std::string
        {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>)
                return std::string();
            else if constexpr (std::is_same_v<Held, CText>)
                return std::string(held.View());
            else
                return FormatScriptText(held);
        },
        myValue);
}

int CTypedValue::GetInt() const
{
    return Read<int>();
}

unsigned CTypedValue::GetUnsigned() const
{
    return Read<unsigned>();
}

bool CTypedValue::GetBool() const
{
    return Read<bool>();
}

float CTypedValue::GetFloat() const
{
    return Read<float>();
}

CColor CTypedValue::GetColor() const
{
    if (const CColor* held = std::get_if<CColor>(&myValue))
        return *held;
    return CColor(0, 0, 0, 255);
}
} // namespace tulk
