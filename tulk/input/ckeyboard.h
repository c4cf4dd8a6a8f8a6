#pragma once

#include "tulk/input/ckeyboardstate.h"
#include "tulk/util/csingleton.h"

#include <memory>

namespace tulk
{
/// Owns the keyboard state and keeps it registered with the input dispatcher (as key and
/// window listener) for its lifetime. Deleted at shut-down.
class CKeyboard : public CSingleton<CKeyboard>
{
public:
    ~CKeyboard() override;

    /// Lives as long as the keyboard.
    CKeyboardState* GetKeyboardState() const { return myState.get(); }
    /// Gives the binding the priority and lists it under the key.
    void AddBinding(int key, const CSharedPtr<CKeyBinding>& binding, int priority);

private:
    friend class CSingleton<CKeyboard>;
    CKeyboard();

    std::unique_ptr<CKeyboardState> myState;
};

/// The keyboard, created on first use.
inline CKeyboard& GetKeyboard()
{
    return CKeyboard::GetSingleton();
}
} // namespace tulk
