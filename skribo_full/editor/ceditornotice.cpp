#include "skribo_full/editor/ceditornotice.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/stringutils.h"

#include <cassert>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Shown and hidden by its alpha, which reaches the text's backdrop too.
constexpr unsigned char Opaque = 255;
constexpr unsigned char Clear = 0;
constexpr int RibbonLines = 2;

/// The lines the sprite's layout breaks the text into within the rectangle's width; past any
/// count when a word alone is wider.
int CountLines(const tulk::CFont& font, const std::string& text, const tulk::CRect& rect)
{
    const std::unique_ptr<tulk::CTextLayout> layout = tulk::NewTextLayout(tulk::AlignCenter);
    int lines = 0;
    for (size_t start = 0; start < text.size(); ++lines)
    {
        const int length = layout->SplitWords(font, text, rect, start);
        if (length == 0)
            return std::numeric_limits<int>::max();
        start += size_t(length);
    }
    return lines;
}

/// The sentences of a text drawn as `drawn` (one byte for each of its `characters`): each ends
/// at a ".", "!" or "?" of the text itself before a blank ("level_07.xml" goes on; a '?' that
/// stands for a letter the font lacks ends nothing), its blank dropped.
std::vector<std::string> SplitSentences(const std::u32string& characters, const std::string& drawn)
{
    std::vector<std::string> sentences;
    size_t start = 0;
    for (size_t end = 0; end + 1 < characters.size(); ++end)
    {
        const char32_t c = characters[end];
        if ((c == '.' || c == '!' || c == '?') && characters[end + 1] == ' ')
        {
            sentences.push_back(drawn.substr(start, end + 1 - start));
            start = end + 2;
        }
    }
    sentences.push_back(drawn.substr(start));
    return sentences;
}

/// The text (UTF-8) as the font draws it, every character once ('?' for one it lacks), with its
/// lines broken between sentences, as many whole sentences on a line as fit, when the ribbon
/// holds it so; otherwise on one line, for the layout to break where it must.
std::string LayOutText(const tulk::CFont& font, const std::string& text, const tulk::CRect& rect)
{
    const std::string drawn = font.ToDrawable(text);
    if (CountLines(font, drawn, rect) <= 1)
        return drawn;
    const std::u32string characters = tulk::DecodeUtf8(text);
    assert(characters.size() == drawn.size());
    if (characters.size() != drawn.size())
        return drawn;
    std::string broken;
    std::string line;
    for (const std::string& sentence : SplitSentences(characters, drawn))
    {
        if (line.empty() || CountLines(font, line + " " + sentence, rect) > 1)
        {
            broken += (broken.empty() ? "" : "\n") + line;
            line = sentence;
        }
        else
            line += " " + sentence;
    }
    broken += (broken.empty() ? "" : "\n") + line;
    return CountLines(font, broken, rect) <= RibbonLines ? broken : drawn;
}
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
        const std::string laidOut = LayOutText(font, text, myTextRect);
        sprite->SetText(laidOut);
        tulk::CRect rect = myTextRect;
        if (CountLines(font, laidOut, rect) <= 1)
            rect.y += font.GetLineHeight() / 2;
        sprite->SetFontRect(rect);
    }
}

std::string CEditorNotice::GetLaidOutText() const
{
    const auto* sprite = dynamic_cast<const tulk::CTextSprite*>(mySprite.Get());
    return sprite ? sprite->GetText() : std::string();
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
