#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"

#include <memory>
#include <string>

namespace tulk
{
class CFont;

/// "left", "center", "right", "justify"; "unknown" for any other id.
std::string AlignmentToName(int alignment);
/// Exact, case-sensitive; any other name is left (0).
int NameToAlignment(const std::string& name);

/// The sprite that shows a text: drawn with its font straight onto the target each time the
/// sprite is drawn, laid out in a rectangle relative to the sprite's position, optionally in
/// front of a backdrop sprite that follows the text sprite's position, size, depth and alpha.
/// Owns its font and its backdrop. Sprite descriptions of type "sprite_text" make it.
class CTextSprite : public CSprite
{
public:
    /// The built-in font's name in descriptions ("FontFile").
    static constexpr const char* BuiltinFontName = "nothing";

    CTextSprite();
    /// Takes the font and the backdrop (either may be null); the text is laid out in
    /// (0, 0, width, height) of the sprite.
    CTextSprite(std::unique_ptr<CFont> font, int width, int height, std::unique_ptr<CSprite> backdrop);
    ~CTextSprite() override;

    int GetType() const override { return SpriteTypeText; }
    /// True without font: there is nothing to draw.
    bool IsEmpty() const override;
    void Serialize(CXmlSerializer& serializer) override;
    /// The backdrop stays one step deeper.
    void SetZ(int depth) override;
    /// Draws the whole text whatever the area.
    int Draw(CSprite* target, const CRect& area) override;
    int Render(CSprite* target) override;
    /// The text rectangle follows a side that had the sprite's size.
    void Resize(int width, int height) override;
    /// Scales the size (again on every call) and the font (by sx).
    void SetScale(float sx, float sy) override;
    void SetAlpha(unsigned char alpha) override;
    using CSprite::MoveTo;
    void MoveTo(int x, int y) override;
    /// With HackAnimation 1, "mouse_over" and "mouse_out" highlight the font; every name goes
    /// on to the backdrop.
    void PlayAnimation(const std::string& name) override;
    void SetText(const std::string& text) override;
    void SetSurfaceFlag(bool flag) override;
    /// Converts the text rectangle from the design space too.
    void ApplyDescriptionScale(int scaleX, int scaleY) override;

    const std::string& GetText() const { return myText; }
    size_t GetTextLength() const { return myText.size(); }
    const char* GetTextData() const { return myText.c_str(); }
    /// Nothing for an empty text or a position outside 0 .. length.
    void InsertText(int position, const std::string& text);
    void AppendText(const std::string& text);
    /// Nothing for a position outside 0 .. length or a count below 1; fewer at the end.
    void EraseText(int position, int count);
    void EraseLastChar();

    /// Owned by the sprite; may be null.
    CFont* GetFont() const { return myFont.get(); }
    void SetFont(std::unique_ptr<CFont> font);
    /// Owned by the sprite; may be null.
    CSprite* GetBackdrop() const { return myBackdrop.get(); }
    /// The backdrop takes the text sprite's place, size and depth (one step deeper).
    void SetBackdrop(std::unique_ptr<CSprite> backdrop);

    /// Where the text starts when the font has no layout, relative to the sprite.
    CPoint GetStartPosition() const { return myStartPosition; }
    void SetStartPosition(CPoint position) { myStartPosition = position; }
    /// Where the last drawing of the text ended, in target coordinates.
    CPoint GetEndPosition() const { return myEndPosition; }
    /// The layout rectangle, relative to the sprite.
    const CRect& GetFontRect() const { return myFontRect; }
    void SetFontRect(const CRect& rect) { myFontRect = rect; }
    /// 0 none, 1 highlight on pointer hover, 2 highlighted from the start.
    int GetHackAnimation() const { return myHackAnimation; }
    void SetHackAnimation(int animation) { myHackAnimation = animation; }

private:
    void ReadFontAndBackdrop(CXmlSerializer& serializer);
    void WriteFontAndBackdrop(CXmlSerializer& serializer);
    /// The backdrop put at the sprite's position (and size, when asked), one step deeper.
    void PlaceBackdrop(bool resize = true);

    CPoint myStartPosition;
    CPoint myEndPosition;
    std::unique_ptr<CSprite> myBackdrop;
    std::unique_ptr<CFont> myFont;
    std::string myText;
    int myHackAnimation = 0;
    CRect myFontRect;
};

/// Lets the sprite factory make text sprites (type 3); done once at start-up.
void RegisterTextSprite();
} // namespace tulk
