#include "tulk/console/cconsole.h"

#include "tulk/console/cstatementguard.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"

#include <fstream>

// Statements are ranges (string_view) of one text: the outermost statement's copy. Nesting
// therefore costs a constant amount of memory per level, and the work of a level is a few
// scans of its own text; MaxStatementDepth bounds the levels, and with them both the stack
// and the scans, before a refused statement's text is looked at. Copying each piece per level
// (as substrings) was rejected: a statement nested n deep then holds n copies of its text at
// once.

namespace tulk
{
namespace
{
constexpr const char* NumberCharacters = "0123456789.+-";
constexpr size_t NotFound = std::string_view::npos;

int ourStatementDepth = 0;
bool ourStatementRefused = false;
/// What the statements around a refused one answer.
std::string ourRefusalAnswer;

/// Leading blanks and tabs, trailing blanks, tabs and carriage returns go (as Trim does).
std::string_view TrimmedRange(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == NotFound)
        return std::string_view();
    const size_t last = text.find_last_not_of(" \t\r");
    if (last == NotFound || last < first)
        return std::string_view();
    return text.substr(first, last - first + 1);
}

/// Blanks and tabs go at both ends.
std::string_view BlankTrimmedRange(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == NotFound)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsQuotedBothEnds(std::string_view text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// An assignment has its first "=" (outside quotes) before any parenthesis, so that
// `x = Foo( a )` is seen as one before anything in it runs. Only the text before the first
// parenthesis is searched: a call nested deep is not scanned again to the end at every level.
size_t FindAssignment(std::string_view statement)
{
    return FindOutsideQuotes("=", statement.substr(0, statement.find('(')));
}

/// One level of statement depth while it lives; the outermost statement starts with no
/// refusal.
class CStatementLevel
{
public:
    CStatementLevel()
    {
        if (ourStatementDepth == 0)
            ourStatementRefused = false;
        ++ourStatementDepth;
    }
    ~CStatementLevel() { --ourStatementDepth; }
    CStatementLevel(const CStatementLevel&) = delete;
    CStatementLevel& operator=(const CStatementLevel&) = delete;
};

std::string Refuse(std::string answer)
{
    ourStatementRefused = true;
    ourRefusalAnswer = std::move(answer);
    return ourRefusalAnswer;
}
} // namespace

int GetStatementDepth()
{
    return ourStatementDepth;
}

bool WasStatementRefused()
{
    return ourStatementRefused;
}

std::string CConsole::Key(const std::string& name) const
{
    return myCaseSensitive ? name : ToUpper(name);
}

std::string CConsole::RunStatement(const std::string& statement, bool)
{
    return RunStatementText(statement);
}

std::string CConsole::RunStatementText(std::string_view statement)
{
    const CStatementLevel level;
    if (ourStatementRefused)
        return ourRefusalAnswer;
    if (ourStatementDepth > MaxStatementDepth)
    {
        GetStatementGuard().ReportTooDeep(statement);
        return Refuse("Error - statements nested more than " + std::to_string(MaxStatementDepth) + " deep.");
    }
    std::string answer;
    if (!GetStatementGuard().Admit(statement, answer))
        return Refuse(std::move(answer));
    if (ourStatementDepth > 1)
        return Answer(statement, Evaluate(statement));
    // The caller's text may change or go while the statement runs (a key binding replaced by
    // its own script): the outermost statement works on its own copy.
    const std::string text(statement);
    return Answer(text, Evaluate(text));
}

std::string CConsole::Answer(std::string_view statement, std::string answer)
{
    // A word answers its variable's whole text and a ";" line joins its pieces' answers: the
    // answer counts as well as the text that asked for it.
    if (!AdmitCopy(statement, answer.size()))
        return ourRefusalAnswer;
    return answer;
}

bool CConsole::AdmitCopy(std::string_view statement, size_t bytes)
{
    if (ourStatementRefused)
        return false;
    std::string answer;
    if (GetStatementGuard().AdmitCopy(statement, bytes, answer))
        return true;
    Refuse(std::move(answer));
    return false;
}

std::string CConsole::Evaluate(std::string_view statement)
{
    if (IsCompound(statement))
        return RunCompound(statement);
    if (FindAssignment(statement) != NotFound)
        return EvaluateNonCommand(statement);
    CConsoleCommand* command = FindCommand(GetCommandName(statement));
    if (!command)
        return EvaluateNonCommand(statement);
    return RunCommand(*command, statement);
}

std::string CConsole::RunCommand(CConsoleCommand& command, std::string_view statement)
{
    std::unique_ptr<CScriptArgumentList> arguments = ParseArguments(statement);
    if (ourStatementRefused)
        return ourRefusalAnswer;
    if (!arguments)
        return command.CallWithoutArguments();
    return command.Call(*arguments);
}

std::unique_ptr<CScriptArgumentList> CConsole::ParseArguments(std::string_view statement)
{
    const size_t open = statement.find('(');
    const size_t close = statement.rfind(')');
    if (open == NotFound || close == NotFound || close < open)
        return nullptr;
    auto arguments = std::make_unique<CScriptArgumentList>();
    for (const std::string_view piece :
         SplitRangesOutsideQuotesAndParentheses(',', statement.substr(open + 1, close - open - 1)))
    {
        if (ourStatementRefused)
            break;
        arguments->push_back(EvaluateArgument(piece));
    }
    return arguments;
}

std::unique_ptr<CScriptValue> CConsole::EvaluateArgument(std::string_view piece)
{
    // Quoted text is a range of the statement, counted with it; a value made from an answer
    // is a copy of its own.
    const std::string_view literal = TrimmedRange(piece);
    if (IsQuotedBothEnds(literal))
        return std::make_unique<CScriptString>(std::string(literal.substr(1, literal.size() - 2)));

    const std::string answer = RunStatementText(piece);
    const std::string_view value = BlankTrimmedRange(answer);
    if (value.find_first_not_of(NumberCharacters) == NotFound)
        return std::make_unique<CScriptNumber>(ReadScriptNumber(std::string(value)));

    const std::string_view text = TrimmedRange(value);
    std::string held;
    if (IsQuotedBothEnds(text))
        held = text.substr(1, text.size() - 2);
    else
    {
        held = GetVariableText(std::string(text));
        if (held.empty())
            held = text;
    }
    if (!AdmitCopy(piece, held.size()))
        held.clear();
    return std::make_unique<CScriptString>(std::move(held));
}

std::string CConsole::EvaluateNonCommand(std::string_view statement)
{
    const size_t equalsAt = FindOutsideQuotes("=", statement);
    if (equalsAt != NotFound)
        return Assign(statement, equalsAt);
    const std::string word(TrimmedRange(statement));
    const std::string variableText = GetVariableText(word);
    return variableText.empty() ? word : variableText;
}

// `left = right`: the right side runs once as a statement (unless it is quoted text), and a
// name nobody registered becomes a text variable. Answers the variable's text afterwards,
// which for a variable bound to a program field shows how the field took the value.
std::string CConsole::Assign(std::string_view statement, size_t equalsAt)
{
    const std::string left(TrimmedRange(statement.substr(0, equalsAt)));
    const std::string_view rightSource = TrimmedRange(statement.substr(equalsAt + 1));
    // With nothing on the left, the text on the right names the variable and gets an empty
    // text ("=5" empties the variable named 5); nothing runs.
    const std::string name = left.empty() ? std::string(rightSource) : left;
    std::string right;
    if (!left.empty())
        right =
            IsQuotedBothEnds(rightSource) ? std::string(rightSource) : Trim(RunStatementText(rightSource));
    if (ourStatementRefused)
        return ourRefusalAnswer;
    CScriptVariable* variable = FindVariable(name);
    std::string refusal;
    if (!AdmitCopy(statement, right.size()))
        return ourRefusalAnswer;
    if (!AdmitAssignment(name, variable, right, refusal))
        return Refuse(std::move(refusal));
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
    if (!file)
        return "the script file '" + fileName + "' cannot be read";
    std::string line;
    // A program asked to end starts nothing more of its script.
    while (file && !IsWorkStopRequested() && std::getline(file, line))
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

bool CConsole::AdmitAssignment(const std::string&, const CScriptVariable*, std::string_view, std::string&)
{
    return true;
}

CConsoleCommand* CConsole::FindCommand(const std::string& name) const
{
    const auto found = myCommands.find(Key(name));
    return found == myCommands.end() ? nullptr : found->second;
}

std::string CConsole::GetCommandName(std::string_view statement) const
{
    return std::string(TrimmedRange(statement.substr(0, statement.find('('))));
}

bool CConsole::IsCompound(std::string_view statement) const
{
    if (TrimmedRange(statement).empty())
        return true;
    return FindFirstOutsideQuotes(statement, {"::", ";", "//"}) != NotFound;
}

std::string CConsole::RunCompound(std::string_view statement)
{
    if (TrimmedRange(statement).empty() || statement.substr(0, 2) == "//")
        return std::string();
    // One pass finds the comment or the first ";", whichever comes first; a line of ";" pieces
    // is searched for its comment behind that ";" only.
    size_t codeEnd = FindFirstOutsideQuotes(statement, {"//", ";"});
    const bool joined = codeEnd != NotFound && statement[codeEnd] == ';';
    if (joined)
    {
        const size_t commentAt = FindOutsideQuotes("//", statement.substr(codeEnd));
        codeEnd = commentAt == NotFound ? NotFound : codeEnd + commentAt;
    }
    const std::string_view code = statement.substr(0, codeEnd);

    if (joined)
    {
        std::string result;
        for (const std::string_view piece : SplitRangesOutsideQuotes(";", code))
        {
            result += RunStatementText(piece) + "\n";
            if (ourStatementRefused)
                return ourRefusalAnswer;
        }
        return result;
    }
    if (FindOutsideQuotes("::", code) != NotFound)
    {
        const std::vector<std::string_view> pieces = SplitRangesOutsideQuotes("::", code);
        if (pieces.size() < 2)
            return std::string();
        return CallNamespace(pieces[0], pieces[1]);
    }
    return RunStatementText(code);
}

std::string CConsole::CallNamespace(std::string_view, std::string_view statement)
{
    return RunStatementText(statement);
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
