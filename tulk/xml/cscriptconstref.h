#pragma once

#include "tulk/console/cscriptvariable.h"
#include "tulk/util/ccolor.h"

#include <string>
#include <typeinfo>

namespace tulk
{
/// Colours have no text form: a colour attribute is written as an empty value.
inline std::string FormatScriptText(const CColor&)
{
    return std::string();
}

/// The read-only kind of a bound variable: shows a value by name and ignores assignments.
/// The value is not owned and must outlive the reference.
template <class T> class CScriptConstRef : public CScriptVariable
{
public:
    CScriptConstRef(std::string name, const T* value) : myValue(value), myName(std::move(name)) {}

    void FromString(const std::string&) override {}
    std::string ToString() const override { return FormatScriptText(*myValue); }
    std::string GetName() const override { return myName; }
    std::string GetTypeName() const override { return typeid(T).name(); }
    bool IsReadOnly() const override { return true; }

private:
    const T* myValue;
    std::string myName;
};
} // namespace tulk
