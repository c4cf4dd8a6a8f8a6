#pragma once

#include <cstddef>
#include <string>

/// Where an author may draw in a level of drawn boxes, screen pixels: no box lies within 120
/// pixels right of and below this corner.
constexpr float FreeLeft = 600.0f;
constexpr float FreeTop = 60.0f;

/// The empty level of the program folder (data/editor/empty_level.xml, its ground and
/// background) with `count` boxes drawn with the editor's pen, each `side` x `side` of the
/// level's units (design pixels) as the editor writes it, in rows of 20: the first rows on the
/// screen, the others above it, none in the free place. Empty when the empty level is missing.
std::string LevelOfDrawnBoxes(const std::string& programFolder, size_t count, double side);
