/*
 * Holds the mesher's debug output: a scoped file opened only when enabled, a switch read once from
 * the environment, and writers for point and zone records.
 */
#include "tesk/tecplot.h"

#include <cstdlib>
#include <cstring>

namespace tesk
{
DebugFile::DebugFile(const char* name, bool enabled)
{
    if (enabled)
        mpFile = std::fopen(name, "w");
}

DebugFile::~DebugFile()
{
    if (mpFile)
        std::fclose(mpFile);
}

bool DebugFile::Enabled()
{
    // The variable is read once, at the first call, so later changes to it are ignored; only the
    // exact text 1 enables the files.
    static const bool enabled = []
    {
        const char* value = std::getenv("TESK_DEBUG_FILES");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void WriteZoneHeader(FILE* stream, long points, long cells)
{
    std::fprintf(stream, "ZONE T=\"TRIANGLES\", ");
    std::fprintf(stream, "N=%2ld, ", points);
    std::fprintf(stream, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", cells);
}

void WritePointZone(FILE* stream, const std::vector<Vect>& points)
{
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(stream, "ZONE I=%d F=POINT\n", static_cast<int>(points.size()));
    for (const Vect& point : points)
        std::fprintf(stream, "%lg %lg\n", point.X(), point.Y());
}
} // namespace tesk
