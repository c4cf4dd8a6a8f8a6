#pragma once

#include <sstream>
#include <string>
#include <typeinfo>

namespace tulk
{
/// A named value that a console reads and writes by name from script text.
class CScriptVariable
{
public:
    virtual ~CScriptVariable() = default;

    /// Stores the text into the variable; read-only variables ignore it.
    virtual void FromString(const std::string& text) = 0;
    virtual std::string ToString() const = 0;
    /// The length of ToString's text, without a copy where the variable holds the text.
    virtual size_t GetTextSize() const { return ToString().size(); }
    /// The name given at construction, as spelled there (the console upper-cases its keys).
    virtual std::string GetName() const = 0;
    /// The run-time type name of the value; for messages only, never compared.
    virtual std::string GetTypeName() const = 0;
    virtual bool IsReadOnly() const = 0;
};

/// The text form of a value: what a default output string stream prints (six significant
/// digits for floats, a bool as "1" or "0").
template <class T> std::string FormatScriptText(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

inline std::string FormatScriptText(const std::string& value)
{
    return value;
}

/// Reads a value from the start of a text as a default input string stream does (leading
/// white space skipped, the rest ignored, a bool only from 0 or 1). On failure `value` keeps
/// what it held and the answer is false.
template <class T> bool ParseScriptText(const std::string& text, T& value)
{
    std::istringstream stream(text);
    T read{};
    if (!(stream >> read))
        return false;
    value = read;
    return true;
}

/// A variable that owns its text: what a script makes by assigning to an unknown name.
class CScriptStringVariable : public CScriptVariable
{
public:
    explicit CScriptStringVariable(std::string name) : myName(std::move(name)) {}

    void FromString(const std::string& text) override { myValue = text; }
    std::string ToString() const override { return myValue; }
    size_t GetTextSize() const override { return myValue.size(); }
    std::string GetName() const override { return myName; }
    std::string GetTypeName() const override { return typeid(std::string).name(); }
    bool IsReadOnly() const override { return false; }

private:
    std::string myValue;
    std::string myName;
};

/// A variable bound to a program field (a tuning value, a debug switch). The field is not
/// owned and must outlive the variable. Assigning text that does not begin with a value of
/// the field's type leaves the field unchanged ("12abc" stores 12 in an int).
template <class T> class CScriptVariableRef : public CScriptVariable
{
public:
    CScriptVariableRef(std::string name, T* field) : myField(field), myName(std::move(name)) {}

    void FromString(const std::string& text) override { ParseScriptText(text, *myField); }
    std::string ToString() const override { return FormatScriptText(*myField); }
    std::string GetName() const override { return myName; }
    std::string GetTypeName() const override { return typeid(T).name(); }
    bool IsReadOnly() const override { return false; }

private:
    T* myField;
    std::string myName;
};
} // namespace tulk
