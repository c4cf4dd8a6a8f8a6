#pragma once

#include "skribo_full/map/clevelmapdata.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"

#include <vector>

/// Where a map point of an island stands on the 800 x 480 screen: the box around the island's
/// entries (every entry for island -1), widened by 100 pixels left and right and 50 above and
/// below, fills the screen. An island of one entry shows it in the middle (400, 240).
tulk::CPoint IslandScreenPosition(const std::vector<CLevelMapEntry>& entries, int island,
                                  const tulk::CPoint& point);

/// A pointer position (screen pixels) taken into the map through the camera's view transform,
/// which pans and zooms the map on the screen.
tulk::CVector2 ScreenToMap(const tulk::CPoint& screen);
/// The map pixel of a map point: each coordinate plus 0.5, truncated toward zero.
tulk::CPoint MapPixel(const tulk::CVector2& point);

/// True when a connection joins the level to a completed neighbour that opens it: neither the
/// sea exit nor island 1's harbour opens its neighbours.
bool IsLevelReachable(int level, const std::vector<CLevelMapEntry>& entries,
                      const std::vector<CLevelMapConnection>& connections);

/// A hand-drawn line between two button centres, screen pixels: it starts and ends 32.5
/// pixels inside the centres, takes one point per 2 pixels, and wanders at most about 5
/// pixels off the straight line (from the shared random generator, so each build differs).
std::vector<tulk::CVector2> MakeWobblyPath(const tulk::CPoint& from, const tulk::CPoint& to);
