#include "tulk/xml/ctypedvalue.h"

#include "tulk/xml/cscriptconstref.h"

namespace tulk
{
template <class T> T CTypedValue::Read() const
{
    if (const T* held = std::get_if<T>(&myValue))
        return *held;
    T value{};
    if (const std::string* text = std::get_if<std::string>(&myValue))
        ParseScriptText(*text, value);
    else
        ParseScriptText(Print(), value);
    return value;
}

std::string CTypedValue::GetString() const
{
    if (const std::string* text = std::get_if<std::string>(&myValue))
        return *text;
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
