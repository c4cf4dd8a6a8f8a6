#pragma once

#include "tulk/util/crect.h"

#include <SDL.h>

#include <cstdint>

namespace tulk
{
/// The alpha a pixel of alpha `alpha` keeps in a copy of its picture faded to `opacity` (both
/// 0..255): their product over 255, rounded down, which is what AlphaCopy's float steps give
/// for every pair.
uint32_t FadedAlpha(uint32_t alpha, int opacity);

/// Blends the source rectangle onto the target, its corner at (x, y), each source alpha first
/// faded by `opacity` (FadedAlpha): the pixels that a copy faded to that opacity would give
/// when SDL blits it, without making the copy. Clipped as SDL clips a blit: to the source and
/// to the target's clip rectangle. The target's alpha stays.
///
/// The source needs 32 bits with an 8-bit alpha in the top byte and blending switched on
/// (SDL_SRCALPHA); the target 32 bits with the source's colour layout. Otherwise it answers
/// -1 and draws nothing; 0 when it drew.
int BlitFaded32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, int x, int y, int opacity);
} // namespace tulk
