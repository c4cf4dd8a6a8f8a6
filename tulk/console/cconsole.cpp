#include "tulk/console/cconsole.h"

#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"

#include <fstream>

namespace tulk
{
namespace
{
constexpr const char* NumberCharacters = "0123456789.+-";

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsQuotedBothEnds(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Splits an argument list at the commas that lie outside double quotes and outside nested
// parentheses, so `Foo( Bar(1, 2), 3 )` has two arguments. Empty pieces are dropped.
std::vector<std::string> SplitTopLevelArguments(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    int depth = 0;
    for (const char c : text)
    {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && depth > 0)
            --depth;
        if (c == ',' && !quoted && depth == 0)
        {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
            continue;
        }
        piece += c;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// An assignment has its first "=" (outside quotes) before any parenthesis, so that
// `x = Foo( a )` is seen as one before anything in it runs.
size_t FindAssignment(const std::string& statement)
{
    const size_t equalsAt = FindOutsideQuotes("=", statement);
    if (equalsAt == std::string::npos)
        return equalsAt;
    const size_t parenthesisAt = statement.find('(');
    return (parenthesisAt == std::string::npos || equalsAt < parenthesisAt) ? equalsAt : std::string::npos;
}
} // namespace

std::string CConsole::Key(const std::string& name) const
{
    return myCaseSensitive ? name : ToUpper(name);
}

std::string CConsole::RunStatement(const std::string& statement, bool)
{
    if (IsCompound(statement))
        return RunCompound(statement);
    if (FindAssignment(statement) != std::string::npos)
        return EvaluateNonCommand(statement);
    CConsoleCommand* command = FindCommand(GetCommandName(statement));
    if (!command)
        return EvaluateNonCommand(statement);
    return RunCommand(*command, statement);
}

std::string CConsole::RunCommand(CConsoleCommand& command, const std::string& statement)
{
    std::unique_ptr<CScriptArgumentList> arguments = ParseArguments(statement);
    if (!arguments)
        return command.CallWithoutArguments();
    return command.Call(*arguments);
}

std::unique_ptr<CScriptArgumentList> CConsole::ParseArguments(const std::string& statement)
{
    const size_t open = statement.find('(');
    const size_t close = statement.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return nullptr;
    auto arguments = std::make_unique<CScriptArgumentList>();
    for (const std::string& piece : SplitTopLevelArguments(statement.substr(open + 1, close - open - 1)))
        arguments->push_back(EvaluateArgument(piece));
    return arguments;
}

std::unique_ptr<CScriptValue> CConsole::EvaluateArgument(const std::string& piece)
{
    const std::string literal = Trim(piece);
    if (IsQuotedBothEnds(literal))
        return std::make_unique<CScriptString>(literal.substr(1, literal.size() - 2));

    const std::string value = TrimBlanks(RunStatement(piece));
    if (value.find_first_not_of(NumberCharacters) == std::string::npos)
        return std::make_unique<CScriptNumber>(ReadScriptNumber(value));

    const std::string text = Trim(value);
    if (IsQuotedBothEnds(text))
        return std::make_unique<CScriptString>(text.substr(1, text.size() - 2));
    const std::string variableText = GetVariableText(text);
    return std::make_unique<CScriptString>(variableText.empty() ? text : variableText);
}

std::string CConsole::EvaluateNonCommand(const std::string& statement)
{
    const size_t equalsAt = FindOutsideQuotes("=", statement);
    if (equalsAt != std::string::npos)
        return Assign(statement, equalsAt);
    const std::string word = Trim(statement);
    const std::string variableText = GetVariableText(word);
    return variableText.empty() ? word : variableText;
}

// `left = right`: the right side runs once as a statement (unless it is quoted text), and a
// name nobody registered becomes a text variable. Answers the variable's text afterwards,
// which for a variable bound to a program field shows how the field took the value.
std::string CConsole::Assign(const std::string& statement, size_t equalsAt)
{
    const std::string left = Trim(statement.substr(0, equalsAt));
    const std::string rightSource = Trim(statement.substr(equalsAt + 1));
    // With nothing on the left, the text on the right names the variable and gets an empty
    // text ("=5" empties the variable named 5); nothing runs.
    const std::string name = left.empty() ? rightSource : left;
    std::string right;
    if (!left.empty())
        right = IsQuotedBothEnds(rightSource) ? rightSource : Trim(RunStatement(rightSource));
    CScriptVariable* variable = FindVariable(name);
    if (!variable)
    {
        AddVariable(name, std::make_unique<CScriptStringVariable>(name));
        variable = FindVariable(name);
    }
    variable->FromString(right);
    return GetVariableText(name);
}

std::string CConsole::RunFile(const std::string& fileName)
{
    std::ifstream file(ResolveProgramPath(fileName));
    std::string line;
    while (file && std::getline(file, line))
        RunStatement(line);
    return std::string();
}

void CConsole::RegisterCommand(const std::string& name, CConsoleCommand* command)
{
    UnregisterCommand(name);
    myCommands[Key(name)] = command;
}

void CConsole::UnregisterCommand(const std::string& name)
{
    myCommands.erase(Key(name));
}

CConsoleCommand* CConsole::FindCommand(const std::string& name) const
{
    const auto found = myCommands.find(Key(name));
    return found == myCommands.end() ? nullptr : found->second;
}

std::string CConsole::GetCommandName(const std::string& statement) const
{
    return Trim(statement.substr(0, statement.find('(')));
}

bool CConsole::IsCompound(const std::string& statement) const
{
    if (Trim(statement).empty())
        return true;
    for (const char* marker : {"::", ";", "//"})
    {
        if (FindOutsideQuotes(marker, statement) != std::string::npos)
            return true;
    }
    return false;
}

std::string CConsole::RunCompound(const std::string& statement)
{
    if (Trim(statement).empty() || StartsWith("//", statement))
        return std::string();
    const std::vector<std::string> beforeComment = SplitOutsideQuotes("//", statement);
    const std::string code = beforeComment.empty() ? std::string() : beforeComment.front();

    if (FindOutsideQuotes(";", code) != std::string::npos)
    {
        std::string result;
        for (const std::string& piece : SplitOutsideQuotes(";", code))
            result += RunStatement(piece) + "\n";
        return result;
    }
    if (FindOutsideQuotes("::", code) != std::string::npos)
    {
        const std::vector<std::string> pieces = SplitOutsideQuotes("::", code);
        if (pieces.size() < 2)
            return std::string();
        return CallNamespace(pieces[0], pieces[1]);
    }
    return RunStatement(code);
}

std::string CConsole::CallNamespace(const std::string&, const std::string& statement)
{
    return RunStatement(statement);
}

void CConsole::AddVariable(const std::string& name, std::unique_ptr<CScriptVariable> variable)
{
    myVariables[Key(name)] = std::move(variable);
}

void CConsole::RemoveVariable(const std::string& name)
{
    myVariables.erase(Key(name));
}

CScriptVariable* CConsole::FindVariable(const std::string& name) const
{
    const auto found = myVariables.find(Key(name));
    return found == myVariables.end() ? nullptr : found->second.get();
}

std::string CConsole::GetVariableText(const std::string& name) const
{
    const CScriptVariable* variable = FindVariable(name);
    return variable ? variable->ToString() : std::string();
}
} // namespace tulk
