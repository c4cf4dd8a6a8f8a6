#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/widgets/cwidget.h"

#include <string>

namespace tulk
{
/// A one-line text field. It takes focus when tapped, edits its text from key events
/// (held keys repeat through the desktop), places the caret from the stylus and reports
/// the special keys through signals. Its sprite is a text sprite that shows the text (one
/// "*" per character while masked); a caret sprite is shown only while it has focus.
///
/// Backspace, Delete, Left, Right, Home and End are connected to the field's own editing
/// when it is made, and a signal without values calls its first connection only: owners
/// listen to Return, Tab, Up, Down and Escape.
class CTextInputWidget : public CWidget
{
public:
    CTextInputWidget();
    /// The caret image is the sprite file of the caret.
    CTextInputWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                     const std::string& spriteFile, const std::string& caretImage);
    ~CTextInputWidget() override;

    void OnMouseEvent(CInputEvent& event) override;
    void OnKeyEvent(CInputEvent& event) override;
    void OnFocusEvent(CInputEvent& event) override;
    void UpdateSpriteRect() override;
    /// Only the caret: it stands just in front of the field's own sprite, which keeps the
    /// depth it was loaded with.
    void UpdateSpriteDepth() override;

    /// Stores the text and keeps the caret inside it.
    virtual void SetText(const std::string& text);
    /// The text itself, never masked.
    virtual std::string GetText() const { return myText; }
    virtual void Backspace();
    virtual void DeleteChar();
    virtual void InsertChar(signed char character);
    virtual void CaretLeft();
    virtual void CaretRight();
    virtual void CaretHome();
    virtual void CaretEnd();
    /// Puts the caret before the first character whose left part is wider than the point's
    /// distance from the field's left edge (at most before the last character).
    virtual void SetCaretFromPoint(const CPoint& point);
    /// Stores the text and shows it, when it differs; the caret does not move.
    virtual void StoreText(const std::string& text);

    /// Empty for an empty text; one "*" per character while masked.
    std::string GetDisplayText(const std::string& text) const;
    /// Moves the caret sprite to the caret position, kept inside the field.
    void UpdateCaret();

    int GetCaretPosition() const { return myCaret; }
    bool HasFocus() const { return myFocused; }
    bool IsMasked() const { return myMasked; }
    void SetMasked(bool masked) { myMasked = masked; }
    /// Empty while the field has no focus.
    CSharedPtr<CSprite> GetCaretSprite() const { return myCaretSprite; }

    CEventSignal<> BackspacePressed;
    CEventSignal<> ReturnPressed;
    CEventSignal<> TabPressed;
    CEventSignal<> UpPressed;
    CEventSignal<> DownPressed;
    CEventSignal<> LeftPressed;
    CEventSignal<> RightPressed;
    CEventSignal<> DeletePressed;
    CEventSignal<> HomePressed;
    CEventSignal<> EndPressed;
    CEventSignal<> EscapePressed;

private:
    void Init();
    /// The pixel width of the text in the field's font; 0 without a text sprite with a font.
    int TextWidth(const std::string& text) const;
    void SetCaret(int position);

    std::string myText;
    std::string myCaretImage;
    CSharedPtr<CSprite> myCaretSprite;
    int myCaret = 0;
    bool myFocused = false;
    bool myMasked = false;
};
} // namespace tulk
