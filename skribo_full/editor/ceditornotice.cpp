#include "skribo_full/editor/ceditornotice.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"

namespace
{
// Shown and hidden by its alpha, which reaches the text's backdrop too.
constexpr unsigned char Opaque = 255;
constexpr unsigned char Clear = 0;
} // namespace

CEditorNotice::CEditorNotice()
    : mySprite(tulk::GetSpriteFactory().LoadSprite(SpriteFile)), myTimer(tulk::GetGlobalTimer())
{
    if (tulk::CSprite* sprite = mySprite.Get())
    {
        sprite->SetZ(Depth);
        sprite->SetAlpha(Clear);
    }
}

void CEditorNotice::Show(const std::string& text)
{
    myText = text;
    myShown = true;
    myTimer.Restart();
    if (tulk::CSprite* sprite = mySprite.Get())
    {
        sprite->SetText(text);
        sprite->SetAlpha(Opaque);
    }
}

void CEditorNotice::Update()
{
    if (!myShown)
        return;
    const uint32_t time = myTimer.GetTime();
    if (time <= ShowMs)
        return;
    tulk::CSprite* sprite = mySprite.Get();
    if (time >= ShowMs + FadeMs)
    {
        myShown = false;
        if (sprite != nullptr)
            sprite->SetAlpha(Clear);
        return;
    }
    if (sprite != nullptr)
        sprite->SetAlpha(static_cast<unsigned char>(Opaque * (ShowMs + FadeMs - time) / FadeMs));
}
