/*
 * Turns a window start statement's argument list into CWindowParameters, and those into SDL video
 * flags. Positions are fixed by the Position enum, and each is read only when present with the
 * right kind, so any field not read keeps the value the caller passed in.
 */
#include "tulk/sdl/windowparameters.h"

#include "tulk/util/clogger.h"

#include <cmath>

namespace tulk
{
namespace
{
// Argument indices 0 to 7; Depth is never read.
enum Position : size_t
{
    Width,
    Height,
    Depth,
    Fullscreen,
    Resizable,
    Caption,
    IconFile,
    Framed,
};

bool Has(const CScriptArgumentList& list, size_t position, ScriptValueKind kind)
{
    return position < list.size() && IsArgumentOfKind(list, position, kind);
}

// Any non-zero number counts as true, 0.5 included.
void ReadFlag(const CScriptArgumentList& list, size_t position, bool& flag)
{
    if (Has(list, position, ScriptValueKind::Number))
        flag = GetArgumentNumber(list, position) != 0.0;
}
} // namespace

bool ReadWindowSide(double number, const std::string& what, int& side)
{
    // The upper bound is MaxSide + 1 so that fractions below it still pass: 16383.9 becomes 16383,
    // while 16384, 0.5 and NaN are refused.
    if (!std::isfinite(number) || number < 1.0 || number >= double(CWindowParameters::MaxSide) + 1.0)
    {
        LogLine(LogWarning, "[WARNING] window " + what + " " + FormatScriptNumber(number) +
                                " is not within 1 to " + std::to_string(CWindowParameters::MaxSide) +
                                ", keeping " + std::to_string(side));
        // On refusal side is left untouched.
        return false;
    }
    side = int(number);
    return true;
}

void ParseWindowParameters(const CScriptArgumentList* arguments, CWindowParameters& parameters)
{
    if (!arguments)
    {
        // Without a list only these fields are reset; resizable, framed and the icon file keep
        // their values.
        parameters.width = 640;
        parameters.height = 480;
        parameters.depth = 32;
        parameters.fullscreen = false;
        parameters.caption = "SDL Window";
        return;
    }
    const CScriptArgumentList& list = *arguments;
    if (Has(list, Width, ScriptValueKind::Number))
        ReadWindowSide(GetArgumentNumber(list, Width), "width", parameters.width);
    if (Has(list, Height, ScriptValueKind::Number))
        ReadWindowSide(GetArgumentNumber(list, Height), "height", parameters.height);
    ReadFlag(list, Fullscreen, parameters.fullscreen);
    ReadFlag(list, Resizable, parameters.resizable);
    if (Has(list, Caption, ScriptValueKind::String))
        parameters.caption = GetArgumentString(list, Caption);
    if (Has(list, IconFile, ScriptValueKind::String))
        parameters.iconFile = GetArgumentString(list, IconFile);
    ReadFlag(list, Framed, parameters.framed);
    // The third position names a depth, but the window is always made at 32 bits per pixel.
    parameters.depth = 32;
}

Uint32 ChooseVideoFlags(const CWindowParameters& parameters)
{
    Uint32 flags = 0;
    // Resizing is asked for only in a window, never in fullscreen.
    if (!parameters.fullscreen && parameters.resizable)
    {
        flags |= SDL_RESIZABLE;
        GetLogger() << "Using resizable ( SDL_RESIZABLE )" << Write;
    }
    if (parameters.depth == 0 && !parameters.fullscreen)
    {
        flags |= SDL_ANYFORMAT;
        GetLogger() << "Using anyformat ( SDL_ANYFORMAT )" << Write;
    }
    // A framed value of false gives a borderless window.
    if (!parameters.framed)
    {
        flags |= SDL_NOFRAME;
        GetLogger() << "Using no window frames," << Write;
        GetLogger() << "  ( oh my god our window doesn't have frames!? ) ( SDL_NOFRAME )" << Write;
    }
    return flags;
}
} // namespace tulk
