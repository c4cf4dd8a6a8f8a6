#pragma once

#include "fuzz/levelxml.h"
#include "fuzz/levelvocabulary.h"

#include <string>

// New elements of a level file, as the level reader knows them: the mutator inserts them,
// repeats them and starts a level from them.
namespace fuzz
{
/// The kinds of element a level holds in its lists.
enum class ElementKind
{
    PictureBody,
    DrawnBody,
    ScriptedBody,
    Cannon,
    Star,
    UserPin,
    WallPin,
    ForceObject,
    Rope,
    BackgroundElement,
    ExternalBackgroundElement,
    Event,
    Count,
};

/// The list of the kind below `Level`, as a path ("World/Bodies").
const char* ListPath(ElementKind kind);

/// The list the path names below the level element, made (empty) where missing.
CLevelNode& ListAt(CLevelNode& level, const std::string& path);

/// A new element of the kind, its position (where it has one) at (x, y) in the file's units
/// (about -16 to 16 across, -8 to 6 down); its file names and script from the vocabulary,
/// the script no longer than `scriptBudget` bytes.
CLevelNode MakeElement(CFuzzRandom& random, ElementKind kind, float x, float y, size_t scriptBudget);

/// A small level of the current version: every list, a floor, the ball and a star.
CLevelNode MakeLevel(CFuzzRandom& random);

/// The element's position child: "Position" or a force object's "ForcePosition"; none when
/// it has neither.
CLevelNode* FindPosition(CLevelNode& element);

/// Where the i-th of many copies stands: a grid across the level, so copies do not all lie on
/// top of each other.
void PlaceOnGrid(CLevelNode& element, size_t i);
} // namespace fuzz
