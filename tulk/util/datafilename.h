#pragma once

#include <string>

namespace tulk
{
/// Whether a file name read from a data file (a level, a drawing, a background) may be opened:
/// relative to the program folder (no leading slash of either kind, no drive colon) and without
/// a ".." part, so a shared level cannot reach files outside the program's data. An empty name
/// passes: it names nothing.
bool IsConfinedDataName(const std::string& name);

/// IsConfinedDataName, logging a refused name as a warning that names the reader (`reader`,
/// such as "level 'a.xml'" or "star"). The caller then loads nothing.
bool CheckDataFileName(const std::string& name, const std::string& reader);
} // namespace tulk
