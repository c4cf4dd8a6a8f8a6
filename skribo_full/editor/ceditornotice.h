#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <string>

namespace tulk
{
class CSprite;
}

/// A line of text the editor shows at the top of the screen for a moment (what a save did),
/// in front of the level, the editor's windows and its menu. Owned by the editor session.
class CEditorNotice
{
public:
    static constexpr const char* SpriteFile = "data/gfx/ui/editor_notice.xml";
    /// Game time the text stays, then it fades out over FadeMs.
    static constexpr uint32_t ShowMs = 2000;
    static constexpr uint32_t FadeMs = 500;
    /// In front of the menu's buttons and veils, behind the cursor (depth -20).
    static constexpr int Depth = -18;

    /// Loads the sprite, hidden.
    CEditorNotice();
    ~CEditorNotice() = default;
    CEditorNotice(const CEditorNotice&) = delete;
    CEditorNotice& operator=(const CEditorNotice&) = delete;

    /// Shows the text from now on, replacing any shown.
    void Show(const std::string& text);
    /// Fades the text once it has been shown long enough, and hides it.
    void Update();

    bool IsShown() const { return myShown; }
    /// The text shown last.
    const std::string& GetText() const { return myText; }

private:
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    tulk::CTimer myTimer;
    bool myShown = false;
    std::string myText;
};
