#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/crect.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <string>

namespace tulk
{
class CSprite;
}

/// A text of up to two lines the editor shows at the top of the screen for a while (what a
/// save did, what the editor refused), in front of the level, the editor's windows and its
/// menu. A text of more than one line breaks between its sentences when they fit the lines
/// so. The text is UTF-8 (it may name a file as the folder gives it): each of its characters
/// shows once, a letter the font lacks as '?'. Owned by the editor session.
class CEditorNotice
{
public:
    static constexpr const char* SpriteFile = "data/gfx/ui/editor_notice.xml";
    /// Game time the text stays, then it fades out over FadeMs.
    static constexpr uint32_t ShowMs = 2000;
    /// For what the author must read and act on: a refusal and its reason.
    static constexpr uint32_t WarningShowMs = 6000;
    static constexpr uint32_t FadeMs = 500;
    /// In front of the menu's buttons and veils, behind the cursor (depth -20).
    static constexpr int Depth = -18;

    /// Loads the sprite, hidden.
    CEditorNotice();
    ~CEditorNotice() = default;
    CEditorNotice(const CEditorNotice&) = delete;
    CEditorNotice& operator=(const CEditorNotice&) = delete;

    /// Shows the text from now on for `showMs`, replacing any shown.
    void Show(const std::string& text, uint32_t showMs = ShowMs);
    /// Fades the text once it has been shown long enough, and hides it.
    void Update();

    bool IsShown() const { return myShown; }
    /// The text shown last, as it was given.
    const std::string& GetText() const { return myText; }
    /// The text as the ribbon draws it: each character as the font draws it, lines broken with
    /// newlines; empty without a sprite.
    std::string GetLaidOutText() const;

private:
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    /// Where the description lays out two lines, relative to the sprite.
    tulk::CRect myTextRect;
    tulk::CTimer myTimer;
    uint32_t myShowMs = ShowMs;
    bool myShown = false;
    std::string myText;
};
