/*
 * Checks the mapping from script key names to SDL key codes against SDL 1.2's own key-name table.
 * The dummy video driver is started for each test so that the table is filled.
 */
#include "tulk/input/keynames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace tulk
{
namespace
{
/// SDL 1.2 fills its key-name table when its video subsystem starts (the dummy driver here).
class KeyNamesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

/// SDL's own name of the key as scripts write it.
std::string ScriptName(int code)
{
    // Scripts spell this key as "backquote", while SDL's name for it is the character itself,
    // which KeyNameToCode rejects (see the "`" case below).
    if (code == SDLK_BACKQUOTE)
        return "backquote";
    std::string name = SDL_GetKeyName(static_cast<SDLKey>(code));
    for (char& c : name)
    {
        // Spaces become underscores, so SDL's "caps lock" becomes "caps_lock".
        if (c == ' ')
            c = '_';
    }
    return name;
}

TEST_F(KeyNamesTest, EveryKeyThatSdlNamesIsFoundUnderItsScriptName)
{
    int named = 0;
    for (int code = 1; code < KeyCodeCount; ++code)
    {
        // Codes that SDL has no name for are skipped; exactly 231 codes below KeyCodeCount have a
        // name.
        if (std::string(SDL_GetKeyName(static_cast<SDLKey>(code))) == "unknown key")
            continue;
        ++named;
        EXPECT_EQ(KeyNameToCode(ScriptName(code)), code) << "'" << ScriptName(code) << "'";
    }
    EXPECT_EQ(named, 231);
    EXPECT_EQ(SDLK_LAST, KeyCodeCount);
}

TEST_F(KeyNamesTest, TextsThatNameNoKeyGiveZero)
{
    const struct
    {
        const char* text;
        int code;
    } cases[] = {
        {"escape", 27},   {"[+]", 270},       {"world_95", 255},
        {"undo", 322},    {"caps_lock", 301}, {"`", 0},
        {"Escape", 0},    {"escape ", 0},     {"", 0},
        {"caps lock", 0}, {"%", 0},           {"world_96", 0},
        {"f16", 0},       {"unknown key", 0}, {"[10]", 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(KeyNameToCode(entry.text), entry.code) << "'" << entry.text << "'";
}
} // namespace
} // namespace tulk
