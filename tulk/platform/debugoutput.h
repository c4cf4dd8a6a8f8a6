#pragma once

#include <string>

namespace tulk
{
/// Sends one line to the developer's output (standard error here). The line is written as
/// given, cut to the 255 characters the handset's debugger buffer held; a line that loses its
/// final line feed to the cut gets it back so the output stays one line per call.
void OutputDebugString(const std::string& line);
} // namespace tulk
