/*
 * Builds a graphics test scene: Init paints the test pattern onto the screen, loads a sprite that
 * turns about a set point, and adds two text sprites, one in the built-in font and one in a font
 * loaded from file and then cloned many times. Update advances the turning angle each pass. Exit
 * drops both scenes, after which, as before Init, every getter returns null and Update does
 * nothing.
 */
#include "tulk/gfx/cgfxtesttask.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cogffontloader.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/gfx/ctextsprite.h"

namespace tulk
{
namespace
{
const char* const RotationTesterFile = "data/dev/rotation_tester.xml";
const char* const OgfFontFile = "data/gfx/fonts/skribo.ogf";
constexpr float AngleStep = 0.05f;    // radians per pass
constexpr float FullTurn = 6.283185f; // radians
constexpr float AngleLimit = 7.0f;    // radians
/// Copies made and dropped in a row before the font is used: a check that fonts share and
/// give back their images cleanly.
constexpr int FontCopies = 201;

// The sprite is sized to the rectangle, parented to the screen layer, and moved to the rectangle's
// corner after its text is set; the caller owns it.
std::unique_ptr<CTextSprite> MakeText(std::unique_ptr<CFont> font, const CRect& rect, int depth,
                                      const std::string& text)
{
    auto sprite = std::make_unique<CTextSprite>(std::move(font), rect.w, rect.h, nullptr);
    sprite->SetZ(depth);
    sprite->SetParent(GetScreenLayer());
    sprite->SetText(text);
    sprite->MoveTo(rect.x, rect.y);
    return sprite;
}
} // namespace

// Owns the turning sprite; angle is in radians and grows by AngleStep on each Update.
struct CGfxTestTask::CRotationScene
{
    std::unique_ptr<CSprite> sprite;
    float angle = 0.0f;
};

struct CGfxTestTask::CTextScene
{
    std::unique_ptr<CTextSprite> builtin;
    std::unique_ptr<CTextSprite> ogf;
};

CGfxTestTask::CGfxTestTask() = default;

CGfxTestTask::~CGfxTestTask() = default;

bool CGfxTestTask::Init()
{
    myRotation = std::make_unique<CRotationScene>();
    myText = std::make_unique<CTextScene>();
    // Without a screen the pattern is skipped, but the sprites are still made.
    if (CGfxSurface* screen = Gfx::GetScreen())
    {
        // Painted under the sprites, straight onto the screen: shown whole with the next frame.
        PaintTestPattern(*screen);
        screen->AddDirtyRect(screen->GetRect());
        GetScreenLayer()->RequestFullRedraw();
    }

    myRotation->sprite.reset(GetSpriteFactory().LoadSprite(RotationTesterFile));
    // It keeps what lies under it, so that turning it does not smear the test pattern.
    myRotation->sprite->SetUseBackground(true);
    myRotation->sprite->MoveTo(120, 120);
    myRotation->sprite->SetCenterPoint(0, 100);

    auto builtin = std::make_unique<CFont>();
    CSystemFontLoader().Load(*builtin);
    myText->builtin =
        MakeText(std::move(builtin), CRect(320, 160, 440, 40), 0, "The built-in font: 0123456789 !?#%&");

    auto ogf = std::make_unique<CFont>();
    COgfFontLoader().Load(*ogf, OgfFontFile);
    ogf->SetLayout(AlignCenter);
    // Each assignment destroys the previous font: 201 copies are made, 201 fonts are dropped, and
    // only the last copy is kept.
    for (int i = 0; i < FontCopies; ++i)
        ogf = ogf->Clone();
    myText->ogf = MakeText(std::move(ogf), CRect(320, 200, 440, 40), 0, "Diipa daapa daa");
    return true;
}

void CGfxTestTask::Update()
{
    if (!myRotation)
        return;
    myRotation->angle += AngleStep;
    myRotation->sprite->SetRotation(myRotation->angle);
    if (myRotation->angle < 0.0f)
        myRotation->angle += FullTurn;
    // Above AngleLimit the angle drops by a full turn, so 7.02 becomes 0.737. The sprite was
    // already given the unwrapped value, so it can see up to about 7.05.
    if (myRotation->angle > AngleLimit)
        myRotation->angle -= FullTurn;
}

void CGfxTestTask::Exit()
{
    myText.reset();
    myRotation.reset();
}

CSprite* CGfxTestTask::GetRotatingSprite() const
{
    return myRotation ? myRotation->sprite.get() : nullptr;
}

float CGfxTestTask::GetAngle() const
{
    return myRotation ? myRotation->angle : 0.0f;
}

CTextSprite* CGfxTestTask::GetBuiltinText() const
{
    return myText ? myText->builtin.get() : nullptr;
}

CTextSprite* CGfxTestTask::GetOgfText() const
{
    return myText ? myText->ogf.get() : nullptr;
}

void PaintTestPattern(CGfxSurface& surface)
{
    // Example: pixel (300, 200) gets (100, 144, 116). The third channel peaks at 127 + 127 = 254,
    // so it never wraps.
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            surface.PutPixel(
                x, y, CColor(uint8_t(x / 3 % 256), uint8_t(2 * y % 256), uint8_t(x % 128 + y % 128), 255));
}
} // namespace tulk
