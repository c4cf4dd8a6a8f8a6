/*
 * Implements key bindings that run console lines. CKeyCombination tests every listed key against
 * the keyboard's held flags. CScriptKeyBinding runs its line only when that test passes, and
 * CSingleKeyScriptBinding runs its line on every call. Lines reach the program console through
 * RunKeyLine.
 */
#include "tulk/input/cscriptkeybinding.h"

#include "tulk/console/cconsoleholder.h"

namespace tulk
{
namespace
{
/// Key lines run in the program console without echo; what they answer is not kept.
void RunKeyLine(const std::string& line)
{
    GetProgramConsole().RunStatement(line, false);
}
} // namespace

bool CKeyCombination::Execute(int)
{
    return AllKeysDown();
}

bool CKeyCombination::AllKeysDown() const
{
    // The flags arrive through SetKeyFlags; until then the combination never counts as held.
    if (myKeyFlags == nullptr)
        return false;
    // An empty key list skips the loop and counts as held.
    for (const int key : myKeys)
    {
        if (!IsKeyHeld(*myKeyFlags, key))
            return false;
    }
    return true;
}

CScriptKeyBinding::CScriptKeyBinding(std::vector<int> keys, std::string line, bool firesOnDown,
                                     bool firesOnUp)
    : CKeyCombination(std::move(keys)), myFiresOnUp(firesOnUp), myFiresOnDown(firesOnDown),
      myLine(std::move(line))
{
}

bool CScriptKeyBinding::Execute(int)
{
    // The key argument is ignored, because the test covers every key of the combination.
    if (!AllKeysDown())
        return false;
    RunKeyLine(myLine);
    return true;
}

CSingleKeyScriptBinding::CSingleKeyScriptBinding(std::string line, bool firesOnDown, bool firesOnUp)
    : myFiresOnUp(firesOnUp), myFiresOnDown(firesOnDown), myLine(std::move(line))
{
}

bool CSingleKeyScriptBinding::Execute(int)
{
    // Returning true here does not depend on what the console answered.
    RunKeyLine(myLine);
    return true;
}
} // namespace tulk
