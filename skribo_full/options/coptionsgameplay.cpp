#include "skribo_full/options/coptionsgameplay.h"

#include "skribo_full/ccamera.h"

namespace
{
constexpr int PinMaxWidthPixels = 32;
}

COptionsGameplay::COptionsGameplay()
{
    const tulk::CVector2& scale = GetCamera().GetScale();
    userPinMaxWidths = tulk::CVector2(PinMaxWidthPixels / scale.x, PinMaxWidthPixels / scale.y);
}
