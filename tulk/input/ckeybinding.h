#pragma once

#include "tulk/input/keynames.h"

#include <array>

namespace tulk
{
/// One held flag per key code (1 held, 0 up), as far as the handled key events go.
using CKeyFlags = std::array<unsigned char, KeyCodeCount>;

/// Whether the flags mark the key as held; a code outside the table is never held.
inline bool IsKeyHeld(const CKeyFlags& flags, int key)
{
    return key >= 0 && key < KeyCodeCount && flags[key] != 0;
}

/// An action attached to a key with a priority (lower runs first). The keyboard state asks
/// each binding of a key in priority order; a binding that consumes the key stops it there.
/// Shared handlers (the user interface's key guard) use the same interface.
class CKeyBinding
{
public:
    static constexpr int DefaultPriority = 10;

    virtual ~CKeyBinding() = default;
    /// The binding's action; the answer is the binding's own business.
    virtual bool Execute(int key) = 0;
    virtual bool FiresOnUp() const { return false; }
    virtual bool FiresOnDown() const { return true; }
    virtual void OnKeyDown(int key) { Execute(key); }
    virtual void OnKeyUp(int key) { Execute(key); }
    virtual int GetPriority() const { return myPriority; }
    /// Asked right after the binding fired: true keeps the key from the bindings after it.
    virtual bool Consumes() const { return false; }
    virtual void SetPriority(int priority) { myPriority = priority; }
    /// The keyboard state's flags, for bindings on key combinations. They live as long as the
    /// state, and only the state makes a binding act.
    virtual void SetKeyFlags(const CKeyFlags* flags) { (void)flags; }

private:
    int myPriority = DefaultPriority;
};
} // namespace tulk
