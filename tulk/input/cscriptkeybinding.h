#pragma once

#include "tulk/input/ckeybinding.h"

#include <string>
#include <vector>

namespace tulk
{
/// A binding on keys held together: listed under each of its keys, it fires and stops the
/// key only when every key of the combination is held.
class CKeyCombination : public CKeyBinding
{
public:
    explicit CKeyCombination(std::vector<int> keys) : myKeys(std::move(keys)) {}

    bool Execute(int key) override;
    bool Consumes() const override { return AllKeysDown(); }
    void SetKeyFlags(const CKeyFlags* flags) override { myKeyFlags = flags; }

    /// False until the keyboard state has handed over its flags; true for no keys at all.
    bool AllKeysDown() const;

private:
    /// The keyboard state's, not owned.
    const CKeyFlags* myKeyFlags = nullptr;
    std::vector<int> myKeys;
};

/// A console line run when a combination is complete as one of its keys goes down or up.
class CScriptKeyBinding : public CKeyCombination
{
public:
    CScriptKeyBinding(std::vector<int> keys, std::string line, bool firesOnDown, bool firesOnUp);

    bool Execute(int key) override;
    bool FiresOnUp() const override { return myFiresOnUp; }
    bool FiresOnDown() const override { return myFiresOnDown; }

private:
    bool myFiresOnUp;
    bool myFiresOnDown;
    std::string myLine;
};

/// A console line run on every down or up of one key; it lets the key go on to the bindings
/// after it.
class CSingleKeyScriptBinding : public CKeyBinding
{
public:
    CSingleKeyScriptBinding(std::string line, bool firesOnDown, bool firesOnUp);

    bool Execute(int key) override;
    bool FiresOnUp() const override { return myFiresOnUp; }
    bool FiresOnDown() const override { return myFiresOnDown; }

private:
    bool myFiresOnUp;
    bool myFiresOnDown;
    std::string myLine;
};
} // namespace tulk
