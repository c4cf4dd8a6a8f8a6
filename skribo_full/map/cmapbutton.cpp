/*
 * Clickable level buttons and the mouse handling that drives them. CMapButtonList owns the buttons
 * and tracks which one is hovered and which one is pressed; a button turns state changes into
 * sprite animations and signals. CMapButtonInput registers for global mouse events, only stores
 * them as they arrive, and applies them in Update: a pending move first, then a press, then a
 * release, one kind per call. A click fires only when the release comes over the same button that
 * was pressed.
 */
#include "skribo_full/map/cmapbutton.h"

#include "skribo_full/map/mapgeometry.h"

#include "tulk/gfx/csprite.h"

namespace
{
// Compared for equality, so a press made while another button is held does not count.
constexpr int LeftButton = 1;

// Half-open: a rect at x 10 with width 20 covers 10 up to but not including 30.
bool IsFloatPointInRect(const tulk::CRect& rect, float x, float y)
{
    return static_cast<float>(rect.x) <= x && x < static_cast<float>(rect.x + rect.w) &&
           static_cast<float>(rect.y) <= y && y < static_cast<float>(rect.y + rect.h);
}

void Emit(const CMapButton::Signal& signal, int index)
{
    if (signal)
        signal(index);
}
} // namespace

bool CMapButton::ContainsPoint(const tulk::CVector2& point) const
{
    const tulk::CSprite* sprite = myButtonSprite.Get();
    if (sprite == nullptr)
        return false;
    tulk::CRect rect = sprite->GetRect();
    // Only the size is scaled, about the rect's origin: width 40 at scale 1.5 becomes 60.
    rect.w = static_cast<int>(static_cast<float>(rect.w) * sprite->GetScaleX());
    rect.h = static_cast<int>(static_cast<float>(rect.h) * sprite->GetScaleY());
    return IsFloatPointInRect(rect, point.x, point.y);
}

void CMapButton::SetHovered(bool hovered)
{
    // Repeated calls with the same state play no animation and emit no signal, so enter and leave
    // fire once per change.
    if (hovered == myHovered)
        return;
    myHovered = hovered;
    if (tulk::CSprite* sprite = myButtonSprite.Get())
        sprite->PlayAnimation(hovered ? "mouse_over" : "mouse_out");
    Emit(hovered ? myEntered : myLeft, myIndex);
}

void CMapButton::SetPressed(bool pressed)
{
    if (pressed == myPressed)
        return;
    myPressed = pressed;
    if (tulk::CSprite* sprite = myButtonSprite.Get())
        sprite->PlayAnimation(pressed ? "mouse_down" : "mouse_up");
}

CMapButton* CMapButtonList::AddButton(const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    myButtons.push_back(std::make_unique<CMapButton>());
    myButtons.back()->myButtonSprite = sprite;
    // The list owns the button; the pointer stays valid until Clear.
    return myButtons.back().get();
}

void CMapButtonList::Clear()
{
    // The hover and press pointers are cleared before the buttons they point at are destroyed.
    myHovered = nullptr;
    myPressed = nullptr;
    myButtons.clear();
}

void CMapButtonList::UpdateHover(const tulk::CVector2& point)
{
    // A hovered button keeps the hover while the point stays inside it, even over an overlapping
    // button earlier in the list.
    if (myHovered != nullptr && !myHovered->ContainsPoint(point))
    {
        myHovered->SetHovered(false);
        myHovered = nullptr;
    }
    if (myPressed != nullptr)
        myPressed->SetPressed(myPressed->ContainsPoint(point));
    if (myHovered == nullptr)
    {
        myHovered = FindButtonAt(point);
        if (myHovered != nullptr)
            myHovered->SetHovered(true);
    }
}

CMapButton* CMapButtonList::FindButtonAt(const tulk::CVector2& point) const
{
    // The first button in list order that contains the point wins.
    for (const std::unique_ptr<CMapButton>& button : myButtons)
        if (button->ContainsPoint(point))
            return button.get();
    return nullptr;
}

void CMapButtonList::ResetHover()
{
    if (myHovered != nullptr)
        myHovered->SetHovered(false);
    myHovered = nullptr;
    myPressed = nullptr;
}

void CMapButtonList::ConnectClicked(const CMapButton::Signal& slot)
{
    for (const std::unique_ptr<CMapButton>& button : myButtons)
        button->myClicked = slot;
}

CMapButtonInput::CMapButtonInput(CMapButtonList* list) : myList(list)
{
    // Registered for the input's whole life and unregistered in its destructor, so it must not
    // outlive the list it points at.
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
}

CMapButtonInput::~CMapButtonInput()
{
    tulk::GetMouseListenerRegistry().Unregister(this);
}

void CMapButtonInput::OnMouseMove(int x, int y)
{
    if (myEnabled)
        myPointer = tulk::CVector2(static_cast<float>(x), static_cast<float>(y));
}

void CMapButtonInput::OnButtonDown(int buttonMask)
{
    if (myEnabled && buttonMask == LeftButton)
        myDownPending = true;
}

void CMapButtonInput::OnButtonUp(int buttonMask)
{
    if (myEnabled && buttonMask == LeftButton)
        myUpPending = true;
}

void CMapButtonInput::Update()
{
    if (myList == nullptr)
        return;
    // A zero pointer means no pending move, so a move to exactly (0, 0) is ignored. A move handled
    // here returns at once, leaving any press or release for the next call.
    if (myPointer != tulk::CVector2())
    {
        // Into the map as the view stands now: it may have scrolled since the move.
        const tulk::CVector2 point = ScreenToMap(MapPixel(myPointer));
        myPointer = tulk::CVector2();
        myList->UpdateHover(point);
        return;
    }
    if (myDownPending)
    {
        myDownPending = false;
        // The press goes to whatever button is hovered, or to none.
        myList->myPressed = myList->myHovered;
        if (myList->myPressed != nullptr)
            myList->myPressed->SetPressed(true);
        return;
    }
    if (myUpPending)
    {
        myUpPending = false;
        CMapButton* button = myList->myPressed;
        myList->myPressed = nullptr;
        // A release away from the pressed button only clears the press.
        if (button != nullptr && button == myList->myHovered)
        {
            button->SetPressed(false);
            // The click may rebuild the owner's buttons; nothing of the list is touched after.
            const CMapButton::Signal clicked = button->myClicked;
            Emit(clicked, button->myIndex);
        }
    }
}

// Leaves the hover as it is, unlike ResetHover.
void CMapButtonInput::DropPresses()
{
    myDownPending = false;
    myUpPending = false;
    if (myList == nullptr || myList->myPressed == nullptr)
        return;
    myList->myPressed->SetPressed(false);
    myList->myPressed = nullptr;
}
