/*
 * Maps script key names to SDL 1.2 key codes through a hash table built once, on the first lookup.
 * The table joins a hand-written list of irregular names with names generated by rule: single
 * printable characters, world_0 to world_95, keypad digits in brackets, and f1 to f15. An unknown
 * name gives 0.
 */
#include "tulk/input/keynames.h"

#include <string>
#include <unordered_map>

namespace tulk
{
namespace
{
struct CKeyName
{
    const char* name;
    int code;
};

// Only the keys whose names are not generated below: the one-character keys, the keypad,
// "world_N" and the function keys follow simple rules.
constexpr CKeyName NamedKeys[] = {
    {"backspace", 8},     {"tab", 9},           {"clear", 12},
    {"return", 13},       {"pause", 19},        {"escape", 27},
    {"space", 32},        {"backquote", 96},    {"delete", 127},
    {"[.]", 266},         {"[/]", 267},         {"[*]", 268},
    {"[-]", 269},         {"[+]", 270},         {"enter", 271},
    {"equals", 272},      {"up", 273},          {"down", 274},
    {"right", 275},       {"left", 276},        {"insert", 277},
    {"home", 278},        {"end", 279},         {"page_up", 280},
    {"page_down", 281},   {"numlock", 300},     {"caps_lock", 301},
    {"scroll_lock", 302}, {"right_shift", 303}, {"left_shift", 304},
    {"right_ctrl", 305},  {"left_ctrl", 306},   {"right_alt", 307},
    {"left_alt", 308},    {"right_meta", 309},  {"left_meta", 310},
    {"left_super", 311},  {"right_super", 312}, {"alt_gr", 313},
    {"compose", 314},     {"help", 315},        {"print_screen", 316},
    {"sys_req", 317},     {"break", 318},       {"menu", 319},
    {"power", 320},       {"euro", 321},        {"undo", 322},
};

// The printable keys that are named by their own character: "!" 33 to "@" 64 except "%" 37,
// then "[" 91 to "_" 95 and "a" 97 to "z" 122 ("`" 96 is "backquote").
bool IsCharacterKey(int code)
{
    return (code >= 33 && code <= 64 && code != 37) || (code >= 91 && code <= 95) ||
           (code >= 97 && code <= 122);
}

std::unordered_map<std::string, int> BuildTable()
{
    std::unordered_map<std::string, int> table;
    for (const CKeyName& key : NamedKeys)
        table.emplace(key.name, key.code);
    for (int code = 0; code < 128; ++code)
    {
        if (IsCharacterKey(code))
            table.emplace(std::string(1, static_cast<char>(code)), code);
    }
    // For example, "world_0" is 160 and "world_95" is 255.
    for (int index = 0; index <= 95; ++index)
        table.emplace("world_" + std::to_string(index), 160 + index);
    // Keypad digits run from "[0]" 256 to "[9]" 265, directly before "[.]" 266 in the hand-written
    // list.
    for (int digit = 0; digit <= 9; ++digit)
        table.emplace("[" + std::to_string(digit) + "]", 256 + digit);
    // Function keys run from "f1" 282 to "f15" 296, so the base is 281, the code of page_down.
    for (int number = 1; number <= 15; ++number)
        table.emplace("f" + std::to_string(number), 281 + number);
    return table;
}
} // namespace

int KeyNameToCode(const std::string& name)
{
    // The function-local static is built on the first call only, and since C++11 its
    // initialization is thread-safe.
    static const std::unordered_map<std::string, int> table = BuildTable();
    const auto entry = table.find(name);
    // Returning 0 for a missing name is unambiguous, since no entry maps to 0: the lowest code in
    // the table is backspace, 8.
    return entry == table.end() ? 0 : entry->second;
}
} // namespace tulk
