#pragma once

// The pair-overflow guard. The world admits at most MaxContactPairs contacts (pairs of
// overlapping fixture boxes); the first new pair beyond that is refused, the process-wide flag
// below is raised and the world stands still (no step, no sprite placed, no star taken, no
// pin joining further bodies) until the next world is made, which lowers it. Main thread only.

constexpr int MaxContactPairs = 4096;

bool IsPairOverflow();
/// Raises the flag; the first raise since the last clear writes one "[ERROR]" log line.
void RaisePairOverflow();
/// Lowers the flag; every new world does so.
void ClearPairOverflow();
