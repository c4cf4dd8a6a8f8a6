#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tulk
{
/// What a script argument holds; the numbers are the ones scripts and commands test for.
enum class ScriptValueKind : int
{
    None = 0,
    String = 1,
    Number = 2,
};

/// A typed script argument as the interpreter hands it to a command. Every kind answers
/// both GetString and GetNumber, so a wrong kind is never an error at this level.
class CScriptValue
{
public:
    virtual ~CScriptValue() = default;

    virtual std::string GetString() const { return std::string(); }
    virtual double GetNumber() const { return 0.0; }
    virtual void SetString(const std::string&) {}
    virtual void SetNumber(double) {}
    virtual ScriptValueKind GetKind() const { return ScriptValueKind::None; }
    bool IsKind(ScriptValueKind kind) const { return GetKind() == kind; }
};

/// A text argument; as a number it reads the number the text begins with (0 when none).
class CScriptString : public CScriptValue
{
public:
    CScriptString() = default;
    explicit CScriptString(std::string text) : myText(std::move(text)) {}

    std::string GetString() const override { return myText; }
    double GetNumber() const override;
    void SetString(const std::string& text) override { myText = text; }
    void SetNumber(double number) override;
    ScriptValueKind GetKind() const override { return ScriptValueKind::String; }

private:
    std::string myText;
};

/// A number argument; as a text it prints with six significant digits ("0.5", "1e+07").
class CScriptNumber : public CScriptValue
{
public:
    CScriptNumber() = default;
    explicit CScriptNumber(double number) : myNumber(number) {}

    std::string GetString() const override;
    double GetNumber() const override { return myNumber; }
    /// Keeps the old number when the text does not begin with one.
    void SetString(const std::string& text) override;
    void SetNumber(double number) override { myNumber = number; }
    ScriptValueKind GetKind() const override { return ScriptValueKind::Number; }

private:
    double myNumber = 0.0;
};

/// The arguments of one command call; the list owns its values.
using CScriptArgumentList = std::vector<std::unique_ptr<CScriptValue>>;

/// A number as a default output string stream prints it (six significant digits).
std::string FormatScriptNumber(double number);
/// The number a text begins with (leading blanks skipped, the rest ignored: "4x" gives 4);
/// 0 when the text does not begin with a number ("", "-", ".", "word").
double ReadScriptNumber(const std::string& text);
/// As above, but tells whether a number was read and leaves `number` alone when not.
bool TryReadScriptNumber(const std::string& text, double& number);

// Argument operations. The index must be below the list's size: every command checks the
// count first and reports its own usage text.
void AddStringArgument(CScriptArgumentList& list, const std::string& text);
void RemoveFirstArgument(CScriptArgumentList& list);
bool IsArgumentOfKind(const CScriptArgumentList& list, size_t index, ScriptValueKind kind);
double GetArgumentNumber(const CScriptArgumentList& list, size_t index);
std::string GetArgumentString(const CScriptArgumentList& list, size_t index);
void DeleteAllPointers(CScriptArgumentList& list);
/// The text of the argument at the index; none when there is no list, no argument there or it
/// is not text (the optional arguments of a task's Init).
std::optional<std::string> FindTextArgument(const CScriptArgumentList* list, size_t index);
} // namespace tulk
