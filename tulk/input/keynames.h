#pragma once

#include <string>

namespace tulk
{
/// Key codes are SDL 1.2 key symbols; the keyboard keeps one held flag per code below this.
constexpr int KeyCodeCount = 323;

/// The key code that scripts mean by a key name ("escape", "left_ctrl", "[+]", "a"), or 0
/// (SDL's unknown key, which no key event carries) when no key has that name. Names are SDL
/// 1.2's own key names with blanks written "_", and "backquote" for the key "`"; they match
/// exactly, case included.
int KeyNameToCode(const std::string& name);
} // namespace tulk
