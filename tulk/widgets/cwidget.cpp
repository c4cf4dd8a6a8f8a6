/*
 * Builds and routes the widget tree. Construction scales a design rectangle to screen pixels and
 * links the widget at the front of its parent. Destruction clears the hover, focus and keyboard
 * pointers and then deletes the children. Pointer and focus events enter at HandleEvent and walk
 * down through FindChildAt, which yields children front to back and then the widget itself, so a
 * search can resume after a candidate that declined. Handlers may delete widgets, so each call to
 * one is followed by a life-token check. Moves and resizes pass through the parent's
 * ClampChildRect and then SetRect.
 */
#include "tulk/widgets/cwidget.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidgetcontext.h"
#include "tulk/widgets/cwidgetlayout.h"

#include <algorithm>
#include <cstdint>

namespace tulk
{
namespace
{
int ScaleDesign(int value, int factor)
{
    // Multiplies in 64 bits before dividing by ScaleUnit so a large coordinate times the factor
    // cannot overflow int; the division truncates toward zero.
    return static_cast<int>(int64_t(value) * factor / ScaleUnit);
}

CRect DesignToScreen(const CRect& rect)
{
    return CRect(ScaleDesign(rect.x, DesignToScreenX), ScaleDesign(rect.y, DesignToScreenY),
                 ScaleDesign(rect.w, DesignToScreenX), ScaleDesign(rect.h, DesignToScreenY));
}

bool Contains(const CRect& rect, const CPoint& point)
{
    // Half-open: a 10-wide rect at x 0 holds x 0 to 9, and x 10 is outside.
    return rect.x <= point.x && point.x < rect.x + rect.w && rect.y <= point.y && point.y < rect.y + rect.h;
}

} // namespace

CWidget::CWidget() : myContext(&GetWidgetContext()), myDepth(std::make_unique<CWidgetDepth>(*this))
{
    InitDefaults();
}

CWidget::CWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                 const std::string& spriteFile)
    : myContext(parent != nullptr ? parent->myContext : &GetWidgetContext()), myParent(parent), myName(name),
      myDepth(std::make_unique<CWidgetDepth>(*this))
{
    CRect rect = DesignToScreen(designRect);
    // The offset is added after scaling, to the parent's already scaled screen corner.
    if (relative && parent != nullptr)
    {
        rect.x += parent->myRect.x;
        rect.y += parent->myRect.y;
    }
    if (parent != nullptr)
        rect = parent->ClampChildRect(rect);
    if (!spriteFile.empty())
    {
        mySprite = CSharedPtr<CSprite>(GetSpriteFactory().LoadSprite(spriteFile));
        if (mySprite.IsValid() && myContext->UsesRawPositions())
            mySprite->SetSurfaceFlag(false);
    }
    // myRect is set only now, and during construction the virtual call runs CWidget's own
    // UpdateSpriteRect, placing the sprite at the final rectangle.
    myRect = rect;
    UpdateSpriteRect();
    if (parent != nullptr)
    {
        // A new child goes to the front, on top of its earlier siblings.
        parent->myChildren.push_front(this);
        parent->myDepth->Restack(false, true);
    }
    InitDefaults();
}

CWidget::~CWidget()
{
    // The global hover, focus and keyboard pointers are cleared first so no later event reaches
    // this deleted widget.
    if (GetHoverWidget() == this)
        SetHoverWidget(nullptr);
    if (GetFocusWidget() == this)
    {
        SetFocusWidget(nullptr);
        SetKeyboardWidget(nullptr);
    }
    if (GetKeyboardWidget() == this)
        SetKeyboardWidget(nullptr);
    myBeingDestroyed = true;
    while (!myChildren.empty())
    {
        // The child leaves the list and loses its parent pointer before delete, so its destructor
        // does not call RemoveChild on this widget.
        CWidget* child = myChildren.front();
        myChildren.pop_front();
        child->myParent = nullptr;
        delete child;
    }
    // A widget deleted on its own takes itself out of its parent's list.
    if (myParent != nullptr)
        myParent->RemoveChild(this);
    DisconnectAll(*this);
}

void CWidget::InitDefaults()
{
    SetIgnoresEvent(EventFocusLost, true);
    SetIgnoresEvent(EventFocusGained, true);
}

void CWidget::HandleEvent(CInputEvent& event)
{
    // Any other type, keys included, is dropped by the base widget.
    switch (event.type)
    {
    case EventMove:
    case EventButtonDown:
    case EventButtonUp:
        RoutePointerEvent(event);
        break;
    case EventFocusGained:
        RouteFocusEvent(event);
        break;
    default:
        break;
    }
}

void CWidget::RoutePointerEvent(CInputEvent& event)
{
    // Candidates come front to back; one that ignores the type is skipped by searching again after
    // it, and reaching this widget, which comes last, ends the search.
    const CPoint position = event.GetPosition();
    CWidget* target = FindChildAt(position, nullptr);
    while (target != nullptr && target->IgnoresEvent(event.type))
    {
        if (target == this)
            return;
        target = FindChildAt(position, target);
    }
    if (target == nullptr)
        return;
    // The child runs its own HandleEvent, so the search repeats one level down until a widget
    // takes the event itself.
    if (target != this)
    {
        target->HandleEvent(event);
        return;
    }
    if (TakeHover(event))
        OnMouseEvent(event);
}

bool CWidget::TakeHover(const CInputEvent& event)
{
    if (GetHoverWidget() == this)
        return true;
    // The old hover widget's out handler or this widget's over handler may delete this widget, so
    // each call is followed by a watch check.
    const CLifeToken::CWatch watch = Watch();
    CInputEvent out = event.CopyAs(EventOut);
    CInputEvent over = event.CopyAs(EventOver);
    CWidget* previous = GetHoverWidget();
    if (previous != nullptr && !previous->IgnoresEvent(EventOut))
        previous->OnMouseEvent(out);
    if (!watch.IsAlive())
        return false;
    if (!IgnoresEvent(EventOver))
        OnMouseEvent(over);
    if (!watch.IsAlive())
        return false;
    // Hover is recorded only after both handlers, so a widget deleted inside them never becomes
    // the hover widget.
    SetHoverWidget(this);
    return true;
}

void CWidget::RouteFocusEvent(CInputEvent& event)
{
    const CPoint position = event.GetFocusPosition();
    const CLifeToken::CWatch watch = Watch();
    CWidget* candidate = FindChildAt(position, nullptr);
    while (candidate != nullptr)
    {
        // Tapping the widget that already has focus marks the event handled without sending lost
        // or gained again.
        if (candidate == GetFocusWidget())
        {
            event.SetHandled(true);
            return;
        }
        if (!candidate->IgnoresEvent(EventFocusGained))
        {
            GiveFocus(*candidate, event);
            return;
        }
        if (candidate != this)
        {
            // A container that takes no focus may hold a grandchild that does.
            candidate->HandleEvent(event);
            // Stops once the child's own search gave focus somewhere or a handler deleted this
            // widget; otherwise the search goes on behind the child.
            if (event.IsHandled() || !watch.IsAlive())
                return;
        }
        // With this widget as the candidate, FindChildAt returns none and the loop ends.
        candidate = FindChildAt(position, candidate);
    }
}

void CWidget::GiveFocus(CWidget& widget, CInputEvent& event)
{
    // Only the new widget is watched: if the old widget's lost handler deletes it, nothing more is
    // set.
    const CLifeToken::CWatch watch = widget.Watch();
    CWidget* previous = GetFocusWidget();
    if (previous != nullptr && !previous->IgnoresEvent(EventFocusLost))
    {
        CInputEvent lost = CInputEvent::MakeFocus(EventFocusLost);
        previous->OnFocusEvent(lost);
        if (!watch.IsAlive())
            return;
    }
    widget.OnFocusEvent(event);
    if (!watch.IsAlive())
        return;
    // Focus and keyboard move together, and only after the gained handler returned with the widget
    // alive.
    event.SetHandled(true);
    SetFocusWidget(&widget);
    SetKeyboardWidget(&widget);
}

CWidget* CWidget::FindChildAt(const CPoint& point, const CWidget* after)
{
    // Children are searched only inside this widget, so a child reaching past its parent is hit
    // only where the two overlap.
    if (!Contains(myRect, point))
        return nullptr;
    auto candidate = myChildren.begin();
    // With children [A, B] and after A, only B is tested and then this widget; an after that is
    // not a child leaves the iterator at the end, so only this widget can be returned.
    if (after == this)
        candidate = myChildren.end();
    else if (after != nullptr)
    {
        candidate = std::find(myChildren.begin(), myChildren.end(), after);
        if (candidate != myChildren.end())
            ++candidate;
    }
    for (; candidate != myChildren.end(); ++candidate)
    {
        if (Contains((*candidate)->myRect, point))
            return *candidate;
    }
    return after == this ? nullptr : this;
}

void CWidget::MoveTo(const CPoint& point)
{
    MoveBy(CPoint(point.x - myRect.x, point.y - myRect.y));
}

void CWidget::MoveBy(const CPoint& delta)
{
    if (delta.x == 0 && delta.y == 0)
        return;
    CRect moved(myRect.x + delta.x, myRect.y + delta.y, myRect.w, myRect.h);
    if (myParent != nullptr)
        moved = myParent->ClampChildRect(moved);
    // Children follow the delta actually applied: a request of +50 clamped to +20 moves every
    // child by +20.
    const CPoint actual(moved.x - myRect.x, moved.y - myRect.y);
    if (actual.x == 0 && actual.y == 0)
        return;
    SetRect(moved);
    for (CWidget* child : myChildren)
        child->MoveBy(actual);
}

void CWidget::SetSize(const CWidgetSize& size)
{
    if (size.w == myRect.w && size.h == myRect.h)
        return;
    CRect resized(myRect.x, myRect.y, size.w, size.h);
    if (myParent != nullptr)
        resized = myParent->ClampChildRect(resized);
    // A resize that the clamp undoes entirely changes nothing and lays out no children.
    if (resized.w == myRect.w && resized.h == myRect.h)
        return;
    // The old rectangle is kept so that each child's UpdateLayout can relate its place to the
    // change.
    const CRect old = myRect;
    SetRect(resized);
    for (CWidget* child : myChildren)
        child->UpdateLayout(old);
}

void CWidget::Resize(int width, int height)
{
    SetSize(CWidgetSize{width, height});
}

bool CWidget::IgnoresEvent(int type) const
{
    // Each type is listed at most once, because SetIgnoresEvent checks before adding.
    return std::find(myIgnoredEvents.begin(), myIgnoredEvents.end(), type) != myIgnoredEvents.end();
}

void CWidget::SetIgnoresEvent(int type, bool ignore)
{
    const auto found = std::find(myIgnoredEvents.begin(), myIgnoredEvents.end(), type);
    if (ignore && found == myIgnoredEvents.end())
        myIgnoredEvents.push_back(type);
    else if (!ignore && found != myIgnoredEvents.end())
        myIgnoredEvents.erase(found);
}

void CWidget::SetFocus(CWidget* widget)
{
    if (widget == nullptr)
        return;
    const CLifeToken::CWatch watch = widget->Watch();
    // Setting the current focus widget again sends it a lost event and then a gained one.
    CWidget* previous = GetFocusWidget();
    if (previous != nullptr && !previous->IgnoresEvent(EventFocusLost))
    {
        CInputEvent lost = CInputEvent::MakeFocus(EventFocusLost);
        previous->OnFocusEvent(lost);
        if (!watch.IsAlive())
            return;
    }
    CInputEvent gained = CInputEvent::MakeFocus(EventFocusGained);
    widget->OnFocusEvent(gained);
    if (!watch.IsAlive())
        return;
    SetFocusWidget(widget);
    SetKeyboardWidget(widget);
}

void CWidget::SetRect(const CRect& rect)
{
    myRect = rect;
    UpdateSpriteRect();
}

void CWidget::UpdateSpriteRect()
{
    if (!mySprite.IsValid())
        return;
    mySprite->MoveTo(myRect.x, myRect.y);
    mySprite->Resize(myRect.w, myRect.h);
}

void CWidget::UpdateSpriteDepth()
{
    // The drawn depth is the widget's own stacking depth offset by the context's base depth.
    if (mySprite.IsValid())
        mySprite->SetZ(myDepth->GetDepth() + myContext->GetBaseDepth());
}

CRect CWidget::GetRelativeRect() const
{
    // A root widget has no parent corner, so its absolute rectangle comes back unchanged.
    if (myParent == nullptr)
        return myRect;
    return CRect(myRect.x - myParent->myRect.x, myRect.y - myParent->myRect.y, myRect.w, myRect.h);
}

void CWidget::BringToFront(CWidget* child)
{
    const auto found = std::find(myChildren.begin(), myChildren.end(), child);
    // A widget that is not a child is ignored; otherwise it moves to the front, on top.
    if (found == myChildren.end())
        return;
    myChildren.erase(found);
    myChildren.push_front(child);
    myDepth->Restack(false, false);
}

void CWidget::RemoveChild(CWidget* child)
{
    const auto found = std::find(myChildren.begin(), myChildren.end(), child);
    if (found == myChildren.end())
        return;
    myChildren.erase(found);
    // The parent pointer is cleared only while it still points here.
    if (child->myParent == this)
        child->myParent = nullptr;
    // A parent that deletes all its children has no use for their depths any more.
    if (!myBeingDestroyed)
        myDepth->Restack(false, true);
}

void CWidget::SetSprite(const CSharedPtr<CSprite>& sprite)
{
    mySprite = sprite;
    // An empty sprite just drops the old one.
    if (!mySprite.IsValid())
        return;
    mySprite->MoveTo(myRect.x, myRect.y);
    mySprite->Resize(myRect.w, myRect.h);
    mySprite->SetZ(myDepth->GetDepth() + myContext->GetBaseDepth());
}

void CWidget::FireWidgetEvent(const CSharedPtr<CSprite>& sprite, const std::string& eventName)
{
    // Without a sprite the event is dropped; the name goes to PlayAnimation unchanged.
    if (sprite.IsValid())
        sprite->PlayAnimation(eventName);
}
} // namespace tulk
