/*
 * Edits a one-line string with a caret index: key-downs become signals, and the field connects its
 * own editing keys (backspace, delete, left, right, home, end) to its edit and caret methods,
 * leaving tab, return, escape, up and down to its owner. Every text change goes through StoreText,
 * which updates the sprite with the shown text (stars when masked), and every caret move through
 * UpdateCaret, which places the caret sprite by measuring the shown text with the sprite's font.
 * The caret sprite exists only while the field holds focus.
 */
#include "tulk/widgets/ctextinputwidget.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidgetcontext.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// SDL key symbols of the keys the field reports.
enum Key : int
{
    KeyBackspace = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyEscape = 27,
    KeyDelete = 127,
    KeyUp = 273,
    KeyDown = 274,
    KeyRight = 275,
    KeyLeft = 276,
    KeyHome = 278,
    KeyEnd = 279,
};

// Sizes as int, for comparison with the caret index.
int Length(const std::string& text)
{
    return static_cast<int>(text.size());
}
} // namespace

CTextInputWidget::CTextInputWidget()
{
    Init();
}

CTextInputWidget::CTextInputWidget(CWidget* parent, const CRect& designRect, bool relative,
                                   const std::string& name, const std::string& spriteFile,
                                   const std::string& caretImage)
    : CWidget(parent, designRect, relative, name, spriteFile), myCaretImage(caretImage)
{
    Init();
}

CTextInputWidget::~CTextInputWidget()
{
    myCaretSprite.Release();
    DestroySignal(EscapePressed);
    DestroySignal(EndPressed);
    DestroySignal(HomePressed);
    DestroySignal(DeletePressed);
    DestroySignal(RightPressed);
    DestroySignal(LeftPressed);
    DestroySignal(DownPressed);
    DestroySignal(UpPressed);
    DestroySignal(TabPressed);
    DestroySignal(ReturnPressed);
    DestroySignal(BackspacePressed);
}

void CTextInputWidget::Init()
{
    // Focus events are taken, so the desktop's focus routing can give the field its caret.
    SetIgnoresEvent(EventFocusLost, false);
    SetIgnoresEvent(EventFocusGained, false);
    Connect(BackspacePressed, this, &CTextInputWidget::Backspace);
    Connect(DeletePressed, this, &CTextInputWidget::DeleteChar);
    Connect(LeftPressed, this, &CTextInputWidget::CaretLeft);
    Connect(RightPressed, this, &CTextInputWidget::CaretRight);
    Connect(HomePressed, this, &CTextInputWidget::CaretHome);
    Connect(EndPressed, this, &CTextInputWidget::CaretEnd);
}

std::string CTextInputWidget::GetDisplayText(const std::string& text) const
{
    return myMasked ? std::string(text.size(), '*') : text;
}

void CTextInputWidget::StoreText(const std::string& text)
{
    // An unchanged text skips the sprite update.
    if (text == myText)
        return;
    myText = text;
    const CSharedPtr<CSprite> sprite = GetSprite();
    if (sprite.IsValid())
        sprite->SetText(GetDisplayText(myText));
}

void CTextInputWidget::SetText(const std::string& text)
{
    if (text == myText)
        return;
    StoreText(text);
    // A shorter text pulls the caret back: a caret at 5 with a new text of 3 characters becomes 3.
    const int clamped = std::clamp(myCaret, 0, Length(myText));
    if (clamped != myCaret)
        SetCaret(clamped);
}

void CTextInputWidget::SetCaret(int position)
{
    myCaret = position;
    UpdateCaret();
}

void CTextInputWidget::Backspace()
{
    if (myText.empty())
        return;
    // A caret past the end is pulled back to the end first, and a caret at 0 deletes nothing; with
    // "abc" and the caret at 2, the 'b' goes and the caret moves to 1.
    myCaret = std::min(myCaret, Length(myText));
    if (myCaret <= 0)
        return;
    std::string text = myText;
    text.erase(size_t(myCaret - 1), 1);
    StoreText(text);
    SetCaret(myCaret - 1);
}

void CTextInputWidget::DeleteChar()
{
    if (myText.empty())
        return;
    // A negative caret counts as 0, and at or past the end there is nothing to delete; the caret
    // index stays while the later characters shift under it.
    myCaret = std::max(myCaret, 0);
    if (myCaret >= Length(myText))
        return;
    std::string text = myText;
    text.erase(size_t(myCaret), 1);
    StoreText(text);
    UpdateCaret();
}

void CTextInputWidget::InsertChar(signed char character)
{
    // Clamped first so the insert position lies inside the string: a caret at 9 on "ab" inserts at
    // 2 and leaves the caret at 3.
    myCaret = std::clamp(myCaret, 0, Length(myText));
    std::string text = myText;
    text.insert(size_t(myCaret), 1, static_cast<char>(character));
    StoreText(text);
    SetCaret(myCaret + 1);
}

void CTextInputWidget::CaretLeft()
{
    if (myCaret > 0)
        SetCaret(myCaret - 1);
}

void CTextInputWidget::CaretRight()
{
    if (myCaret < Length(myText))
        SetCaret(myCaret + 1);
}

void CTextInputWidget::CaretHome()
{
    if (myCaret != 0)
        SetCaret(0);
}

void CTextInputWidget::CaretEnd()
{
    if (myCaret != Length(myText))
        SetCaret(Length(myText));
}

void CTextInputWidget::OnKeyEvent(CInputEvent& event)
{
    // Only key-downs, which include the repeater's resends; key-ups do nothing.
    if (event.type != EventKeyDown)
        return;
    // Each signal is the last thing done: its owner may delete the field.
    switch (event.GetKey())
    {
    case KeyBackspace:
        BackspacePressed.Emit();
        break;
    case KeyTab:
        TabPressed.Emit();
        break;
    case KeyReturn:
        ReturnPressed.Emit();
        break;
    case KeyEscape:
        EscapePressed.Emit();
        break;
    case KeyDelete:
        DeletePressed.Emit();
        break;
    case KeyUp:
        UpPressed.Emit();
        break;
    case KeyDown:
        DownPressed.Emit();
        break;
    case KeyRight:
        RightPressed.Emit();
        break;
    case KeyLeft:
        LeftPressed.Emit();
        break;
    case KeyHome:
        HomePressed.Emit();
        break;
    case KeyEnd:
        EndPressed.Emit();
        break;
    default:
        // Any other key with a non-zero character is typed into the text; keys without one are
        // dropped.
        if (event.GetChar() != 0)
            InsertChar(event.GetChar());
        break;
    }
}

void CTextInputWidget::OnMouseEvent(CInputEvent& event)
{
    if (event.type == EventButtonDown)
        SetCaretFromPoint(event.GetPosition());
}

void CTextInputWidget::SetCaretFromPoint(const CPoint& point)
{
    // Picks the last index whose prefix width does not exceed the tap's offset: with characters 6
    // pixels wide and a tap 14 pixels in, prefixes of 0, 6 and 12 fit and 18 does not, so the
    // caret goes to 2.
    const int offset = point.x - GetRect().x;
    // With no caret shown (no focus), a tap at or left of the field's edge, or an empty text, the
    // caret stays where it was.
    if (!myCaretSprite.IsValid() || offset <= 0 || myText.empty())
        return;
    const std::string shown = GetDisplayText(myText);
    for (int i = 0; i < Length(shown); ++i)
    {
        if (TextWidth(shown.substr(0, size_t(i))) > offset)
            break;
        myCaret = i;
    }
    UpdateCaret();
}

int CTextInputWidget::TextWidth(const std::string& text) const
{
    const CSharedPtr<CSprite> sprite = GetSprite();
    // Widths come from the field's own text sprite; without one every width is 0, which puts the
    // caret at the field's left edge.
    if (!sprite.IsValid() || sprite->GetType() != SpriteTypeText)
        return 0;
    const CFont* font = static_cast<const CTextSprite*>(sprite.Get())->GetFont();
    return font != nullptr ? font->GetTextWidth(text) : 0;
}

void CTextInputWidget::UpdateCaret()
{
    if (!myCaretSprite.IsValid())
        return;
    const std::string shown = GetDisplayText(myText);
    int offset = 0;
    // A caret index out of range is drawn at offset 0.
    if (myCaret >= 0 && myCaret <= Length(shown))
        offset = std::max(0, TextWidth(shown.substr(0, size_t(myCaret))));
    const CRect rect = GetRect();
    const int caretWidth = myCaretSprite->GetRect().w;
    // Kept inside the field: in a field 100 pixels wide with a caret 8 pixels wide, any offset
    // beyond 92 is drawn at 92.
    if (offset > rect.w - caretWidth)
        offset = rect.w - caretWidth;
    myCaretSprite->MoveTo(rect.x + offset, rect.y);
}

void CTextInputWidget::OnFocusEvent(CInputEvent& event)
{
    if (event.type == EventFocusGained)
    {
        // A repeated gain or loss is ignored, so the caret sprite is loaded once per focus.
        if (myFocused)
            return;
        myFocused = true;
        // Without a caret image the field takes focus but shows no caret, and UpdateCaret then
        // does nothing.
        if (!myCaretImage.empty())
        {
            myCaretSprite = CSharedPtr<CSprite>(GetSpriteFactory().LoadSprite(myCaretImage));
            if (GetContext().UsesRawPositions())
                myCaretSprite->SetSurfaceFlag(false);
        }
        UpdateSpriteDepth();
        UpdateCaret();
    }
    else if (event.type == EventFocusLost)
    {
        if (!myFocused)
            return;
        myFocused = false;
        myCaretSprite.Release();
    }
    else
        LogLine(LogError, "CTextInputWidget::OnFocusEvent() - Received an impossible event.");
}

void CTextInputWidget::UpdateSpriteRect()
{
    CWidget::UpdateSpriteRect();
    // Moving or resizing the field moves the caret with it.
    UpdateCaret();
}

void CTextInputWidget::UpdateSpriteDepth()
{
    if (!myCaretSprite.IsValid())
        return;
    const CSharedPtr<CSprite> sprite = GetSprite();
    // Without a sprite of its own, the caret stands where the field's sprite would.
    const int fieldDepth = sprite.IsValid() ? sprite->GetZ() : GetDepthRecord().GetDepth();
    // One step in front of the field, shifted by the context's base depth: a field at 10 with base
    // 0 puts the caret at 9.
    myCaretSprite->SetZ(fieldDepth - 1 + GetContext().GetBaseDepth());
}
} // namespace tulk
