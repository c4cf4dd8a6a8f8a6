/*
 * Registers the task type "keyboard", whose console answers bind statements by turning their
 * arguments into script key bindings, and whose update has the keyboard state handle its queued
 * keys on each pass. ParseBind reads the key from a number, a single name, or several
 * blank-separated names. A combination goes to the keyboard state under each of its keys, and a
 * single key goes through the keyboard's AddBinding. Errors come back as text starting with
 * "[ERROR]", which RunStatement logs.
 */
#include "tulk/input/ckeyboardtask.h"

#include "tulk/input/ckeyboard.h"
#include "tulk/input/cscriptkeybinding.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

namespace tulk
{
namespace
{
constexpr const char* BindUsage =
    "[ERROR] You cannot bind unless you give us something to bind to something\n";

class CBindCommand : public CConsoleCommand
{
public:
    CBindCommand(bool firesOnDown, bool firesOnUp) : myFiresOnDown(firesOnDown), myFiresOnUp(firesOnUp) {}

    std::string Call(CScriptArgumentList& arguments) override
    {
        return ParseBind(arguments, myFiresOnDown, myFiresOnUp);
    }
    std::string CallWithoutArguments() override { return BindUsage; }

private:
    bool myFiresOnDown;
    bool myFiresOnUp;
};

std::string UnknownKeyAnswer(const std::string& name)
{
    return "[ERROR] There is no key named \"" + name + "\"\n";
}

/// Binds the line to the keys of a blank-separated key text held together; answers the
/// error text, and binds nothing, when a name is unknown or there is no name at all.
std::string BindCombination(const std::string& keyText, const std::string& line, bool firesOnDown,
                            bool firesOnUp, int priority)
{
    std::vector<int> codes;
    for (const std::string& name : SplitOutsideQuotes(" ", keyText))
    {
        const int code = KeyNameToCode(name);
        // A code of 0 counts as an unknown name; the first unknown name stops here, so nothing of
        // the combination is bound.
        if (code == 0)
            return UnknownKeyAnswer(name);
        codes.push_back(code);
    }
    if (codes.empty())
        return BindUsage;
    // One binding object is shared by every key of the combination, so the same action is listed
    // under each key.
    CSharedPtr<CKeyBinding> binding(new CScriptKeyBinding(codes, line, firesOnDown, firesOnUp));
    if (CKeyboardState* state = GetKeyboard().GetKeyboardState())
        state->AddCombinationBinding(codes, binding, priority);
    return std::string();
}
} // namespace

std::string ParseBind(const CScriptArgumentList& arguments, bool firesOnDown, bool firesOnUp)
{
    // The line to bind, the second argument, must be text; a statement with only a key answers the
    // usage text.
    if (arguments.size() < 2 || !IsArgumentOfKind(arguments, 1, ScriptValueKind::String))
        return BindUsage;
    const std::string line = GetArgumentString(arguments, 1);
    int priority = CKeyBinding::DefaultPriority;
    // A priority that is not a number is ignored and 10 stays; the cast truncates toward zero, so
    // 2.7 gives 2.
    if (arguments.size() > 2 && IsArgumentOfKind(arguments, 2, ScriptValueKind::Number))
        priority = static_cast<int>(GetArgumentNumber(arguments, 2));

    int key = 0;
    if (IsArgumentOfKind(arguments, 0, ScriptValueKind::Number))
    {
        key = static_cast<int>(GetArgumentNumber(arguments, 0));
        // Code 0 is SDL's unknown key; no key event carries it or a code past the table.
        if (key <= 0 || key >= KeyCodeCount)
            return "[ERROR] There is no key with the code " + std::to_string(key) + "\n";
    }
    else
    {
        // A key argument that is neither a number nor text becomes empty text and answers the
        // usage text.
        const std::string keyText =
            IsArgumentOfKind(arguments, 0, ScriptValueKind::String) ? GetArgumentString(arguments, 0) : "";
        // A blank anywhere in the key text makes it a combination, such as two names separated by
        // a blank.
        if (keyText.find(' ') != std::string::npos)
            return BindCombination(keyText, line, firesOnDown, firesOnUp, priority);
        if (keyText.empty())
            return BindUsage;
        key = KeyNameToCode(keyText);
        if (key == 0)
            return UnknownKeyAnswer(keyText);
    }
    GetKeyboard().AddBinding(
        key, CSharedPtr<CKeyBinding>(new CSingleKeyScriptBinding(line, firesOnDown, firesOnUp)), priority);
    return std::string();
}

CKeyboardTask::CKeyboardTask() = default;
CKeyboardTask::~CKeyboardTask() = default;

bool CKeyboardTask::Init()
{
    // Bind and BindOnDown get the same flags, so both fire on the press only, while BindOnUp fires
    // on the release only.
    myBind = std::make_unique<CBindCommand>(true, false);
    myBindOnDown = std::make_unique<CBindCommand>(true, false);
    myBindOnUp = std::make_unique<CBindCommand>(false, true);
    myConsole = std::make_unique<CConsole>();
    myConsole->RegisterCommand("Bind", myBind.get());
    myConsole->RegisterCommand("BindOnDown", myBindOnDown.get());
    myConsole->RegisterCommand("BindOnUp", myBindOnUp.get());
    return true;
}

void CKeyboardTask::Update()
{
    if (CKeyboardState* state = GetKeyboard().GetKeyboardState())
    {
        // Downs go before ups, so a key pressed and released within one pass fires its down
        // bindings, then its up bindings.
        state->ProcessKeyDowns();
        state->ProcessKeyUps();
    }
}

bool CKeyboardTask::RunStatement(const std::string& statement)
{
    if (!myConsole)
        return true;
    const std::string answer = myConsole->RunStatement(statement, false);
    // Only error answers are logged, with each newline turned into a blank so that the answer fits
    // on one log line.
    if (StartsWith("[ERROR]", answer))
        LogLine(LogError, Trim(ReplaceAll("\n", " ", answer)));
    return true;
}

void RegisterKeyboardTask()
{
    RegisterTaskType<CKeyboardTask>("keyboard");
}
} // namespace tulk
