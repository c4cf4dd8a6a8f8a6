#pragma once

#include <string>

/// What the menus read of the player's level list and change in it.

/// Continue is offered when the list holds the first level (entry 1) and it is completed;
/// a completed entry 0 alone offers nothing.
bool IsContinueOffered();
/// The stars the player has collected in the levels of the list, the count the star display
/// and the island locks show.
int CountCollectedStars();
/// Whether a new game would lose something: a completed level or a collected star.
bool HasProgress();
/// A new game: forgets the completed flags and the collected stars, starts the play time
/// again at 0 and makes the map's showing after a finished level follow the list. Answers the
/// first level's file name (entry 1), empty when the list holds none.
std::string StartNewGameProgress();
