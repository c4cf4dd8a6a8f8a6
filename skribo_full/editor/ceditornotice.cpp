#include "skribo_full/editor/ceditornotice.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"

namespace
{
constexpr unsigned char Opaque = 255;
} // namespace

CEditorNotice::CEditorNotice()
    : mySprite(tulk::GetSpriteFactory().LoadSprite(SpriteFile)), myTimer(tulk::GetGlobalTimer())
{
    if (tulk::CSprite* sprite = mySprite.Get())
    {
        sprite->SetZ(Depth);
        sprite->SetVisible(false);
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
        sprite->SetVisible(true);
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
            sprite->SetVisible(false);
        return;
    }
    if (sprite != nullptr)
        sprite->SetAlpha(static_cast<unsigned char>(Opaque * (ShowMs + FadeMs - time) / FadeMs));
}
