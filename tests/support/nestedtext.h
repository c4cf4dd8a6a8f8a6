#pragma once

#include <string>

/// `open` and `close` wrapped round the innermost text `depth` times: the statements nested
/// past a bound that the script tests feed the consoles.
inline std::string Nest(const std::string& open, const std::string& innermost, const std::string& close,
                        int depth)
{
    std::string text;
    text.reserve((open.size() + close.size()) * size_t(depth > 0 ? depth : 0) + innermost.size());
    for (int i = 0; i < depth; ++i)
        text += open;
    text += innermost;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}
