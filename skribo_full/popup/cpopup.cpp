/*
 * Keeps a pop-up's root widget and slides it between a hidden point and a shown point in design
 * units. MoveTo converts a point to screen pixels and moves the root, while myPosition records how
 * far the slide has come. Slide advances myPosition towards myTarget, which SlideIn and SlideOut
 * set, and IsMoving and GetShownFraction read the same pair. The life-token watch tells every
 * method whether the desktop has already deleted the root.
 */
#include "skribo_full/popup/cpopup.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cwidgetcontext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
/// A slide step closer than this (squared, design units) snaps onto the target.
constexpr float ArrivedDistanceSquared = 0.1f;
/// The share of the remaining way one slide step covers.
constexpr float SlideShare = 0.35f;
constexpr const char* DecorationName = "login_decoration";
constexpr const char* FieldName = "input";
constexpr const char* TextCursorFile = "data/gfx/ui/login_box_text_cursor.xml";

float LengthSquared(const tulk::CVector2& v)
{
    return v.x * v.x + v.y * v.y;
}

int DesignToScreenAxis(float value, int factor)
{
    // Truncates the design value to a whole unit, multiplies in 64 bits so the product cannot
    // overflow an int, then divides by ScaleUnit; 251.9 becomes 251 before scaling, and integer
    // division rounds negative values toward zero as well.
    return static_cast<int>(int64_t(static_cast<int>(value)) * factor / tulk::ScaleUnit);
}

/// The root widget, built where the pop-up shows: pop-ups start above the screen, so the
/// desktop stops keeping its children inside from now on.
tulk::CWidget* MakeRoot(const CPopUpPlacement& placement)
{
    tulk::CDesktopWidget& desktop = tulk::GetDesktopWidget();
    desktop.SetKeepsChildrenInside(false);
    return new tulk::CWidget(&desktop, placement.shownRect, false, placement.rootName,
                             placement.backgroundFile);
}
} // namespace

CPopUp::CPopUp(const CPopUpPlacement& placement)
    : myRoot(MakeRoot(placement)), myRootWatch(myRoot->Watch()), myTarget(placement.hiddenPosition),
      myPosition(placement.hiddenPosition), myHiddenPosition(placement.hiddenPosition),
      myShownPosition(float(placement.shownRect.x), float(placement.shownRect.y))
{
    // Puts the root, built at its shown rectangle, straight onto the hidden position; target and
    // position are equal, so the pop-up does not count as moving.
    UpdatePosition();
}

CPopUp::~CPopUp()
{
    // When the desktop has deleted the root first, the watch is dead and the second delete is
    // skipped.
    if (myRootWatch.IsAlive())
        delete myRoot;
}

void CPopUp::UpdatePosition()
{
    MoveTo(myPosition);
}

void CPopUp::Slide()
{
    const tulk::CVector2 way(myTarget.x - myPosition.x, myTarget.y - myPosition.y);
    if (LengthSquared(way) <= ArrivedDistanceSquared)
    {
        // The widgets go onto the target too, so the pop-up rests exactly where its
        // rectangle says rather than a pixel short of it.
        if (!(myPosition == myTarget))
            MoveTo(myTarget);
        myPosition = myTarget;
        return;
    }
    // Example: from y = -300 towards 250 the way is 550, so the first step lands at -107.5 and the
    // next at 17.625; each step leaves 65 % of the remaining way.
    const tulk::CVector2 next(myPosition.x + way.x * SlideShare, myPosition.y + way.y * SlideShare);
    MoveTo(next);
    SetPosition(next);
}

void CPopUp::MoveTo(const tulk::CVector2& point)
{
    if (tulk::CWidget* root = GetRoot())
        root->MoveTo(DesignToScreen(point));
}

bool CPopUp::IsMoving() const
{
    const tulk::CVector2 way(myTarget.x - myPosition.x, myTarget.y - myPosition.y);
    return LengthSquared(way) > ArrivedDistanceSquared;
}

float CPopUp::GetShownFraction() const
{
    const tulk::CVector2 travel(myShownPosition.x - myHiddenPosition.x,
                                myShownPosition.y - myHiddenPosition.y);
    const tulk::CVector2 left(myShownPosition.x - myPosition.x, myShownPosition.y - myPosition.y);
    // Measures along straight lines. With hidden (251, -300) and shown (251, 250), a position at y
    // = -107.5 lies 357.5 from the shown point out of 550, giving 0.35. Equal hidden and shown
    // points leave no travel and count as fully shown.
    const float whole = std::sqrt(LengthSquared(travel));
    if (whole <= 0.0f)
        return 1.0f;
    return std::clamp(1.0f - std::sqrt(LengthSquared(left)) / whole, 0.0f, 1.0f);
}

tulk::CWidget* CPopUp::GetRoot() const
{
    return myRootWatch.IsAlive() ? myRoot : nullptr;
}

tulk::CPoint CPopUp::DesignToScreen(const tulk::CVector2& point)
{
    return tulk::CPoint(DesignToScreenAxis(point.x, tulk::DesignToScreenX),
                        DesignToScreenAxis(point.y, tulk::DesignToScreenY));
}

tulk::CButtonWidget* CPopUp::AddDecoration(const std::string& spriteFile, const tulk::CRect& rect,
                                           const std::string& text)
{
    return AddButton(DecorationName, spriteFile, rect, text);
}

tulk::CButtonWidget* CPopUp::AddButton(const std::string& name, const std::string& spriteFile,
                                       const tulk::CRect& rect, const std::string& text)
{
    auto* button = new tulk::CButtonWidget(GetRoot(), rect, true, name, spriteFile);
    // An empty text leaves whatever label the sprite description gives.
    if (!text.empty())
        SetLabel(button, text);
    return button;
}

tulk::CTextInputWidget* CPopUp::AddField(const std::string& spriteFile, const tulk::CRect& rect)
{
    auto* field = new tulk::CTextInputWidget(GetRoot(), rect, true, FieldName, spriteFile, TextCursorFile);
    myFields.push_back(field);
    return field;
}

void CPopUp::FocusField(tulk::CTextInputWidget* field)
{
    if (tulk::CWidget* root = GetRoot())
        root->SetFocus(field);
}

void CPopUp::PlaceFieldDepths()
{
    for (tulk::CTextInputWidget* field : myFields)
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = field->GetSprite();
        if (sprite.IsValid())
            sprite->SetZ(field->GetDepthRecord().GetDepth() + field->GetContext().GetBaseDepth());
        field->UpdateSpriteDepth();
    }
}

void CPopUp::CloseAndRun(const std::string& statement)
{
    Close();
    if (statement.empty())
        return;
    // The statement is usually a member of this pop-up (a message box's close line, a question's
    // yes line), which dies if running it releases the pop-up; the local copy outlives that.
    const std::string line = statement;
    tulk::GetProgramConsole().RunStatement(line, false);
}

void CPopUp::SetLabel(tulk::CWidget* widget, const std::string& text)
{
    const tulk::CSharedPtr<tulk::CSprite> sprite = widget->GetSprite();
    if (sprite.IsValid())
        sprite->SetText(text);
}
