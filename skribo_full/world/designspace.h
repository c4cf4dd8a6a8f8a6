#pragma once

#include "tulk/util/cvector2.h"

// Level files lay their positions out for a 1024 x 768 design screen; the world is shown on the
// 800 x 480 screen. Reading multiplies x by 0.781 (not 800 / 1024) and y and circle radii by
// 0.625; writing divides by the same factors. Angles, star and pin radii and force objects are
// stored unscaled.

constexpr float DesignScaleX = 0.781f;
constexpr float DesignScaleY = 0.625f;

inline tulk::CVector2 DesignToWorld(const tulk::CVector2& design)
{
    return tulk::CVector2(design.x * DesignScaleX, design.y * DesignScaleY);
}

inline tulk::CVector2 WorldToDesign(const tulk::CVector2& world)
{
    return tulk::CVector2(world.x / DesignScaleX, world.y / DesignScaleY);
}
