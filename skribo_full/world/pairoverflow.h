#pragma once

// The pair-overflow guard. The world admits at most MaxContactPairs contacts (pairs of
// overlapping fixture boxes), and sorts out at most MaxPairsAskedPerStep new pairs of
// overlapping boxes in one step, those it keeps apart included (pieces of ropes laid on top of
// each other never collide, yet each step the library offers every overlapping pair of them
// again). The first pair beyond either is refused, the process-wide flag below is raised and
// the world stands still (no step, no sprite placed, no star taken, no pin joining further
// bodies) until the next world is made, which lowers it. Main thread only.

#include <string>

constexpr int MaxContactPairs = 4096;
/// Far above what a level of 500 bodies and 500 rope pieces asks in a step (a few thousand at
/// most, as the library offers again only the pairs of boxes that moved).
constexpr int MaxPairsAskedPerStep = 8 * MaxContactPairs;

bool IsPairOverflow();
/// Raises the flag; the first raise since the last clear writes one "[ERROR]" log line, which
/// says what was passed ("more than 4096 contact pairs").
void RaisePairOverflow(const std::string& what);
/// Lowers the flag; every new world does so.
void ClearPairOverflow();
