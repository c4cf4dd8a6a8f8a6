#pragma once

#include "skribo_full/recognition/cmousepath.h"

/// The stroke thinning tolerances of the gameplay options as they stand: the drawing tool and
/// the map's pen take them at every stylus position, so a change applies at once.
CPathTolerances GetPathTolerances();
