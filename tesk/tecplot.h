#pragma once

#include "tesk/vect.h"

#include <cstdio>
#include <vector>

namespace tesk
{
/// One debug file of the mesher, open for the writer's scope. The files are written only when
/// the environment variable TESK_DEBUG_FILES is 1: otherwise every stroke would overwrite files
/// of these names in the user's current folder and pay for the output. A file that cannot be
/// opened is skipped.
class DebugFile
{
public:
    /// name: a bare file name, created or replaced in the current folder; nothing is opened
    /// unless `enabled` (normally Enabled()).
    DebugFile(const char* name, bool enabled);
    ~DebugFile();
    DebugFile(const DebugFile&) = delete;
    DebugFile& operator=(const DebugFile&) = delete;

    /// Null when the files are switched off or the file could not be opened.
    FILE* Get() const { return mpFile; }

    /// TESK_DEBUG_FILES as it was at the first triangulation of the process.
    static bool Enabled();

private:
    FILE* mpFile = nullptr;
};

/// The header of a finite-element zone of quadrilaterals (triangles with the last corner doubled).
void WriteZoneHeader(FILE* stream, long points, long cells);

/// An ordered polyline zone; the caller repeats the first point at the end of a closed chain.
void WritePointZone(FILE* stream, const std::vector<Vect>& points);
} // namespace tesk
