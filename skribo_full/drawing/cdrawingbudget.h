#pragma once

#include "tulk/gfx/cpictureaccount.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tulk
{
class CBrush;
}

/// The bounds of what one level's pictures may hold, show and paint, kept by the level's
/// picture account (tulk::CPictureAccount), which every picture made for the level is charged
/// to while it is held: decoded files, new buffers (drawings' pictures), their resized, turned
/// and faded copies, brush masks and their turn steps, whether the level's reading, its
/// scripts, a recording or a shown background element made them. A drawing's picture is as
/// big as its strokes' box and is painted stamp by stamp along them, so a shared level with a
/// few far points could ask for gigabytes and minutes; and each frame may have to draw every
/// shown picture, so hundreds of screen-sized ones would take the processor. Past a bound the
/// picture is not made (or not shown), with one warning; a level past one while it is read is
/// refused.
///
/// The limits are many times what the game's own levels use (under one and a half million
/// pixels of pictures and turned copies, under two and a half screens of shown pictures and
/// under two million painted pixels each): half a dozen bodies drawn the size of the screen
/// fit. A level at the limits still loads within a second, its pictures in 32 MB.
class CDrawingBudget
{
public:
    static constexpr int64_t MaxPicturePixels = 8000000;
    /// Twenty screens of 800 x 480.
    static constexpr int64_t MaxShownPixels = 20 * 800 * 480;
    /// Pixels brush stamps may paint for a level at once: each stamp counts the square its
    /// turned image may cover. Painting is work, not memory: what was painted comes back as the
    /// level plays, PaintedPixelsPerSecond of game time (a sign shown again and again repaints
    /// its strokes every time), so a level's painting takes a small share of the processor. All
    /// of it may be painted in one frame (a stroke file a script loads), at 5-8 ns a pixel on
    /// the machines we build on: 0.12-0.19 s, within a frame's backstop on a machine twice as
    /// slow. An author's 300 boxes drawn at the picture budget paint 19 million.
    static constexpr int64_t MaxPaintedPixels = 24000000;
    static constexpr int64_t PaintedPixelsPerSecond = 4000000;

    /// A new account with these bounds for the level of that name (for its lines).
    static std::shared_ptr<tulk::CPictureAccount> NewLevelAccount(const std::string& levelName);
    /// What the level asked for beyond its bounds, for the reader's refusal; empty when the
    /// account refused nothing.
    static std::string DescribeOverrun(const tulk::CPictureAccount& account);
    /// Charges painting `stamps` stamps of the brush to the current account; false when the
    /// account has no room: nothing is painted. Always true without an account.
    static bool ChargeStamps(double stamps, const tulk::CBrush& brush);
    /// The level has played that many milliseconds: its painting comes back at
    /// PaintedPixelsPerSecond. Nothing without an account.
    static void RefillPainting(tulk::CPictureAccount* account, int milliseconds);
};
