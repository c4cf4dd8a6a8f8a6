#pragma once

#include "fuzz/levelvocabulary.h"
#include "fuzz/levelxml.h"

#include <cstddef>

// The level's own file in the roles of the other files a level may name: the game reads a file
// for what it is named as, whatever its root, so the level file is also a sprite description
// when a body names it as its picture, a brush when a stroke names it, a recorded stroke, a
// recording, a background element file and a tutorial when a script or an element names it.
// Its root then holds, beside the level's own lists, the children of that role, which the level
// reader does not know and skips.
namespace fuzz
{
enum class OwnFileRole
{
    /// A plain sprite of a big picture, resized (to 2048 x 2048 at most).
    Description,
    /// A sprite collection of resized members and of members naming files, the level itself
    /// among them in other spellings.
    Collection,
    /// A brush of big pictures in other spellings, turned at every stamp.
    Brush,
    /// A recorded stroke, as large as a stroke's numbers allow.
    Stroke,
    /// A recording of strokes, clicks, resets and level ends.
    Recording,
    /// A background element file of strokes, named by many of the level's elements, added by
    /// its timers at play, or both.
    ElementFile,
    /// A tutorial the level starts, whose pages show the level itself read as a resized sprite
    /// or a collection.
    Tutorial,
    Count,
};

/// Gives the level's root the children of the role and makes the level name its own file for
/// it: bodies, stars, strokes, elements or a start script, some of them new. What is added
/// stays within `budget` bytes, so that a level read as a description or brush stays near its
/// 64 KB when the budget does.
void GiveOwnFileRole(CFuzzRandom& random, CLevelNode& level, OwnFileRole role, size_t budget);
} // namespace fuzz
