/*
 * Checks how the script arguments of a window statement become CWindowParameters, and which SDL
 * video flags those choose. Arguments are read by position: width, height, depth, full screen,
 * resizable, caption, icon file and framed. An argument of the wrong kind or with an unusable
 * value leaves its field at the default, and a missing list gives the full default window.
 * ChooseVideoFlags then derives the flags from the parsed fields.
 */
#include "tulk/sdl/windowparameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tulk
{
namespace
{
/// Builds an argument list from numbers and texts.
class CArguments
{
public:
    // Each value is owned by the list; the pointer from Get is valid only while this CArguments
    // lives.
    CArguments& Number(double value)
    {
        myList.push_back(std::make_unique<CScriptNumber>(value));
        return *this;
    }
    CArguments& Text(const std::string& value)
    {
        myList.push_back(std::make_unique<CScriptString>(value));
        return *this;
    }
    const CScriptArgumentList* Get() const { return &myList; }

private:
    CScriptArgumentList myList;
};

TEST(WindowParameters, NoListGivesTheDefaultWindow)
{
    CWindowParameters parameters;
    parameters.width = 1;
    parameters.caption = "old";
    // Values set beforehand are replaced too, so a null list means the default window.
    ParseWindowParameters(nullptr, parameters);
    EXPECT_EQ(parameters.width, 640);
    EXPECT_EQ(parameters.height, 480);
    EXPECT_EQ(parameters.depth, 32);
    EXPECT_FALSE(parameters.fullscreen);
    EXPECT_TRUE(parameters.resizable);
    EXPECT_TRUE(parameters.framed);
    EXPECT_EQ(parameters.caption, "SDL Window");
    // Defaults give only SDL_RESIZABLE: a framed window, not full screen, 32 bits.
    EXPECT_EQ(ChooseVideoFlags(parameters), Uint32(SDL_RESIZABLE));
}

TEST(WindowParameters, GameWindowStatement)
{
    CWindowParameters parameters;
    CArguments arguments;
    arguments.Number(800).Number(480).Number(16).Number(0).Number(0).Text("Skribo Tinker - release 38");
    ParseWindowParameters(arguments.Get(), parameters);
    EXPECT_EQ(parameters.width, 800);
    EXPECT_EQ(parameters.height, 480);
    EXPECT_EQ(parameters.depth, 32) << "the window is always 32 bits per pixel";
    EXPECT_FALSE(parameters.fullscreen);
    EXPECT_FALSE(parameters.resizable);
    EXPECT_EQ(parameters.caption, "Skribo Tinker - release 38");
    EXPECT_EQ(ChooseVideoFlags(parameters), 0u);
}

TEST(WindowParameters, WrongKindsAndBadSizesKeepTheirValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double width;
        int expected;
    };
    // Widths are cut towards zero and, as tested, accepted from 1 up to 16383: 1024.9 gives 1024,
    // while 0, negative, huge, NaN, infinite and 16384 keep the default 640.
    const Case cases[] = {{1024.9, 1024}, {0, 640},        {-5, 640},      {1e12, 640},
                          {nan, 640},     {infinity, 640}, {16383, 16383}, {16384, 640}};
    for (const Case& c : cases)
    {
        CWindowParameters parameters;
        CArguments arguments;
        // Texts in the height and full-screen places are of the wrong kind and leave those fields
        // at their defaults.
        arguments.Number(c.width).Text("not a height").Number(32).Text("not a flag");
        ParseWindowParameters(arguments.Get(), parameters);
        EXPECT_EQ(parameters.width, c.expected) << c.width;
        EXPECT_EQ(parameters.height, 480);
        EXPECT_FALSE(parameters.fullscreen);
    }
}

TEST(WindowParameters, IconAndFrameAndTheirFlags)
{
    CWindowParameters parameters;
    CArguments arguments;
    // The seventh argument is the icon file, and the eighth, framed, is 0, which adds SDL_NOFRAME.
    arguments.Number(320).Number(200).Number(32).Number(0).Number(1).Text("t").Text("icon.bmp").Number(0);
    ParseWindowParameters(arguments.Get(), parameters);
    EXPECT_EQ(parameters.iconFile, "icon.bmp");
    EXPECT_FALSE(parameters.framed);
    EXPECT_EQ(ChooseVideoFlags(parameters), Uint32(SDL_RESIZABLE | SDL_NOFRAME));
    parameters.fullscreen = true;
    EXPECT_EQ(ChooseVideoFlags(parameters), Uint32(SDL_NOFRAME)) << "a full screen is never resizable";
    // Depth 0 adds SDL_ANYFORMAT.
    parameters.depth = 0;
    parameters.fullscreen = false;
    EXPECT_EQ(ChooseVideoFlags(parameters), Uint32(SDL_RESIZABLE | SDL_ANYFORMAT | SDL_NOFRAME));
}
} // namespace
} // namespace tulk
