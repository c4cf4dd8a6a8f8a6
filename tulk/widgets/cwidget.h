#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/csharedptr.h"
#include "tulk/widgets/clifetoken.h"
#include "tulk/widgets/cwidgetdepth.h"
#include "tulk/widgets/iwidgeteventhandler.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CWidgetContext;
struct CWidgetLayout;

/// A widget's width and height in screen pixels.
struct CWidgetSize
{
    int w = 0;
    int h = 0;
};

/// How a widget follows its parent's resize when it has no layout expressions.
enum WidgetResizeMode : int
{
    ResizeKeepInside = 0,
    ResizeScale = 1,
    ResizeKeepCentre = 2,
};

/// Base of every element of the user interface: a rectangle in absolute screen pixels with
/// a parent, children (owned; the front of the list is on top), a name, an optional sprite
/// that shows it and optional layout expressions. Pointer events go to the topmost widget
/// under the pointer that does not ignore them; focus events to the topmost one under the
/// tap that takes focus. A new widget ignores focus events until it asks for them.
///
/// A parent deletes its children; deleting a child takes it out of its parent.
class CWidget : public IWidgetEventHandler, public CEventReceiver
{
public:
    /// No parent, no name, no sprite, the rectangle {0, 0, 0, 0}.
    CWidget();
    /// The rectangle is in the 1024 x 768 design space and is converted to screen pixels;
    /// relative puts it inside the parent's corner. An empty sprite file gives no sprite.
    CWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
            const std::string& spriteFile);
    ~CWidget() override;

    void HandleEvent(CInputEvent& event) override;
    virtual void MoveTo(const CPoint& point);
    /// Moves the widget (kept where its parent allows) and its children by the same delta.
    virtual void MoveBy(const CPoint& delta);
    /// Resizes (as far as the parent allows) and lays the children out again.
    virtual void SetSize(const CWidgetSize& size);
    virtual void Resize(int width, int height);
    virtual int GetResizeMode() const { return myResizeMode; }
    virtual bool IgnoresEvent(int type) const;
    virtual void SetIgnoresEvent(int type, bool ignore);
    /// Makes the widget the focus and keyboard widget, telling the old focus widget first.
    /// The widget this is called on plays no part.
    virtual void SetFocus(CWidget* widget);
    /// The rectangle a child may take when it asks for `rect`.
    virtual CRect ClampChildRect(const CRect& rect) const { return rect; }
    /// Stores the rectangle and moves the sprite; the children stay where they are.
    virtual void SetRect(const CRect& rect);
    virtual void UpdateSpriteRect();
    virtual void UpdateSpriteDepth();
    /// Places the widget again after its parent changed from `oldParentRect`.
    virtual void UpdateLayout(const CRect& oldParentRect);

    /// The topmost child under the point (only children behind `after` when given), else this
    /// widget; none when the point is outside, or when `after` is this widget.
    CWidget* FindChildAt(const CPoint& point, const CWidget* after);
    CRect GetRect() const { return myRect; }
    /// The rectangle with the parent's corner subtracted.
    CRect GetRelativeRect() const;
    CWidget* GetParent() const { return myParent; }
    const std::list<CWidget*>& GetChildren() const { return myChildren; }
    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }
    /// Four layout expressions, or four plain numbers (screen pixels, not scaled).
    void SetLayout(const std::string& x, const std::string& y, const std::string& w, const std::string& h);
    /// None while the widget has no layout expressions.
    const CWidgetLayout* GetLayout() const { return myLayout.get(); }
    void BringToFront(CWidget* child);
    /// Takes the child out of the list without deleting it.
    void RemoveChild(CWidget* child);
    /// A new handle to the sprite; empty without one.
    CSharedPtr<CSprite> GetSprite() const { return mySprite; }
    /// Takes the sprite and places it at once at the widget's rectangle and depth.
    void SetSprite(const CSharedPtr<CSprite>& sprite);
    CWidgetContext& GetContext() const { return *myContext; }
    CWidgetDepth& GetDepthRecord() { return *myDepth; }
    const CWidgetDepth& GetDepthRecord() const { return *myDepth; }
    /// Lets a caller learn whether a handler it called deleted this widget.
    CLifeToken::CWatch Watch() const { return myLifeToken.Watch(); }

protected:
    /// Plays the animation named after the event ("mouse_over", "check_true", ...).
    static void FireWidgetEvent(const CSharedPtr<CSprite>& sprite, const std::string& eventName);
    void SetResizeMode(int mode) { myResizeMode = mode; }

private:
    void InitDefaults();
    void RoutePointerEvent(CInputEvent& event);
    void RouteFocusEvent(CInputEvent& event);
    /// Sends out and over when the pointer came from another widget; false when this
    /// widget was deleted meanwhile.
    bool TakeHover(const CInputEvent& event);
    /// The routed focus moves to `widget`; the handled flag is set when it is still there.
    static void GiveFocus(CWidget& widget, CInputEvent& event);
    void ScaleWithParent(const CRect& oldParent, const CRect& newParent);
    void KeepCentreWithParent(const CRect& oldParent, const CRect& newParent);

    CLifeToken myLifeToken;
    int myResizeMode = ResizeScale;
    CWidgetContext* myContext = nullptr;
    CRect myRect;
    CWidget* myParent = nullptr;
    /// Owned; deleted by the destructor, front first.
    std::list<CWidget*> myChildren;
    std::string myName;
    std::vector<int> myIgnoredEvents;
    CSharedPtr<CSprite> mySprite;
    std::unique_ptr<CWidgetLayout> myLayout;
    std::unique_ptr<CWidgetDepth> myDepth;
    /// Set while the destructor deletes the children, which then skip restacking this widget.
    bool myBeingDestroyed = false;
};
} // namespace tulk
