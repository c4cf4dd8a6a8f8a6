#pragma once

#include "tulk/console/cscriptvalue.h"

#include <SDL.h>

#include <string>

namespace tulk
{
/// The settings of the program's window, as a start statement gives them.
struct CWindowParameters
{
    /// The largest window side taken: SDL 1.2 keeps row lengths in 16 bits.
    static constexpr int MaxSide = 16383;

    int width = 640;
    int height = 480;
    /// Bits per pixel; always 32 once parameters are read.
    int depth = 32;
    bool fullscreen = false;
    bool resizable = true;
    bool framed = true;
    std::string caption = "SDL Window";
    std::string iconFile;
};

/// Reads a start statement's arguments: width, height, depth, fullscreen, resizable (numbers),
/// caption, icon file (texts), framed (number). A position that is missing or of the wrong
/// kind keeps its value; a size outside 1..MaxSide is refused with a warning. Without a list
/// the window is 640 x 480, windowed, captioned "SDL Window".
void ParseWindowParameters(const CScriptArgumentList* arguments, CWindowParameters& parameters);

/// A window side from a script number: its integer part when it lies in 1..MaxSide; false
/// (with a warning naming `what`) for anything else, NaN and infinities included.
bool ReadWindowSide(double number, const std::string& what, int& side);

/// The SDL flags of the window (fullscreen excluded: the mode adds it), each choice logged.
Uint32 ChooseVideoFlags(const CWindowParameters& parameters);
} // namespace tulk
