#include "skribo_full/editor/ceditornotice.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextsprite.h"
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
    if (const auto* text = dynamic_cast<const tulk::CTextSprite*>(mySprite.Get()))
        myTextRect = text->GetFontRect();
}

void CEditorNotice::Show(const std::string& text, uint32_t showMs)
{
    myText = text;
    myShowMs = showMs;
    myShown = true;
    myTimer.Restart();
    if (tulk::CSprite* sprite = mySprite.Get())
    {
        sprite->SetText(text);
        sprite->SetAlpha(Opaque);
    }
    // The ribbon holds two lines; a text of one stands in their middle.
    if (auto* sprite = dynamic_cast<tulk::CTextSprite*>(mySprite.Get()); sprite && sprite->GetFont())
    {
        const tulk::CFont& font = *sprite->GetFont();
        tulk::CRect rect = myTextRect;
        if (font.GetTextWidth(text) <= rect.w)
            rect.y += font.GetLineHeight() / 2;
        sprite->SetFontRect(rect);
    }
}

void CEditorNotice::Update()
{
    if (!myShown)
        return;
    const uint32_t time = myTimer.GetTime();
    if (time <= myShowMs)
        return;
    tulk::CSprite* sprite = mySprite.Get();
    if (time >= myShowMs + FadeMs)
    {
        myShown = false;
        if (sprite != nullptr)
            sprite->SetAlpha(Clear);
        return;
    }
    if (sprite != nullptr)
        sprite->SetAlpha(static_cast<unsigned char>(Opaque * (myShowMs + FadeMs - time) / FadeMs));
}
