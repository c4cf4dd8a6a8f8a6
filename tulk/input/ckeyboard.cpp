#include "tulk/input/ckeyboard.h"

namespace tulk
{
CKeyboard::CKeyboard() : myState(std::make_unique<CKeyboardState>())
{
    GetInputDispatcher().AddKeyListener(myState.get());
    GetInputDispatcher().AddListener(myState.get());
}

// The state's listener bases leave the dispatcher as it is destroyed.
CKeyboard::~CKeyboard() = default;

void CKeyboard::AddBinding(int key, const CSharedPtr<CKeyBinding>& binding, int priority)
{
    if (!myState || !binding.IsValid())
        return;
    binding->SetPriority(priority);
    myState->AddBindingForKey(key, binding);
}
} // namespace tulk
