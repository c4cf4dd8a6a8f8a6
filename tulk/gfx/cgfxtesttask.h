#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>

namespace tulk
{
class CGfxSurface;
class CSprite;
class CTextSprite;

/// The developer's look at the graphics: paints a colour test pattern over the screen, turns
/// a sprite about a point a little on every pass and shows a text in the built-in font and one
/// in the game's own font. Task type "gfxtest"; answers no console commands.
class CGfxTestTask : public CTask
{
public:
    CGfxTestTask();
    ~CGfxTestTask() override;

    bool Init() override;
    void Update() override;
    void Exit() override;

    /// The rotating sprite and its angle (radians, kept in 0 .. 7); none before Init.
    CSprite* GetRotatingSprite() const;
    float GetAngle() const;
    /// The two texts; none before Init.
    CTextSprite* GetBuiltinText() const;
    CTextSprite* GetOgfText() const;

private:
    struct CRotationScene;
    struct CTextScene;

    std::unique_ptr<CRotationScene> myRotation;
    std::unique_ptr<CTextScene> myText;
};

/// Every pixel (x, y) of the surface becomes (x / 3 mod 256, 2 y mod 256, x mod 128 + y mod 128).
void PaintTestPattern(CGfxSurface& surface);
} // namespace tulk
