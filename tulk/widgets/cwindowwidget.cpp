/*
 * A resizable window. Pressing it raises it among its siblings, and pressing its border starts a
 * drag in which the window listens to every pointer event until the button goes up. Each move
 * during the drag goes through DragTo, which rebuilds the rect from the dragged edges, keeps the
 * minimum size and lets the parent clamp it. Hovering the border swaps the cursor, and
 * myCursorShown remembers when the arrow must be set back.
 */
#include "tulk/widgets/cwindowwidget.h"

#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cuipointerstate.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// The parent keeps a child inside by moving it. Under a drag that would move the edge the
/// user is not holding, so the dragged edge gives way instead: the window only shrinks.
void KeepOppositeEdge(int shift, bool startDragged, bool endDragged, int& position, int& size)
{
    // Suppose the left edge is dragged to x -10 in a parent starting at 0. The clamp shifts by
    // +10, the width drops by 10 and x becomes 0, so the right edge stays.
    if (shift > 0 && startDragged)
        size -= shift;
    else if (shift < 0 && endDragged && !startDragged)
    {
        // Only the right or bottom edge is held and the clamp pulls back, so the size shrinks and
        // the position stays.
        size += shift;
        return;
    }
    position += shift;
}
} // namespace

// The relative flag is ignored; the base always gets false.
CWindowWidget::CWindowWidget(CWidget* parent, const CRect& designRect, bool, const std::string& name,
                             const std::string& spriteFile)
    : CWidget(parent, designRect, false, name, spriteFile)
{
}

void CWindowWidget::HandleEvent(CInputEvent& event)
{
    // The window is raised before the base handles the press, so later handling already sees it in
    // front.
    if (event.type == EventButtonDown && GetParent() != nullptr)
        GetParent()->BringToFront(this);
    CWidget::HandleEvent(event);
}

void CWindowWidget::OnMouseEvent(CInputEvent& event)
{
    const CPoint pointer = event.GetPosition();
    switch (event.type)
    {
    case EventMove:
        OnPointerMove(event);
        break;
    case EventOut:
        // The pointer may leave the window during a drag; the resize cursor stays until the button
        // goes up.
        if (!myDragging && myCursorShown)
            ShowCursor(event, CursorArrow);
        break;
    case EventButtonDown:
        if (myResizable && (event.GetButtons() & myDragMask) != 0 && EdgesAt(pointer) != 0)
        {
            myDragging = true;
            // Pointer plus this offset later gives back where the top-left corner goes.
            myDragOffset = CPoint(GetRect().x - pointer.x, GetRect().y - pointer.y);
            // As a pointer listener, the window still gets moves and the release once the pointer
            // is outside it.
            AddPointerEventListener(this);
            myDragEdges = EdgesAt(pointer);
        }
        break;
    case EventButtonUp:
        if (myResizable && (event.GetButtons() & myDragMask) != 0)
        {
            myDragging = false;
            RemovePointerEventListener(this);
        }
        if (myCursorShown)
            ShowCursor(event, CursorArrow);
        break;
    default:
        break;
    }
}

void CWindowWidget::OnPointerMove(const CInputEvent& event)
{
    const CPoint pointer = event.GetPosition();
    if (myDragging)
        DragTo(myDragEdges, CPoint(pointer.x + myDragOffset.x, pointer.y + myDragOffset.y));
    else if (EdgesAt(pointer) != 0)
        ShowCursor(event, CursorForEdges(pointer));
    else if (myCursorShown)
        ShowCursor(event, CursorArrow);
}

void CWindowWidget::ShowCursor(const CInputEvent& event, int cursor)
{
    if (event.pointer != nullptr)
        event.pointer->SetCursor(cursor);
    myCursorShown = cursor != CursorArrow;
}

int CWindowWidget::EdgesAt(const CPoint& point) const
{
    const CRect rect = GetRect();
    const bool inside =
        rect.x <= point.x && point.x < rect.x + rect.w && rect.y <= point.y && point.y < rect.y + rect.h;
    if (!inside)
        return 0;
    int edges = 0;
    // Take a rect at (200, 100) of 400 x 260. The point (201, 150) is only EdgeLeft, while (201,
    // 110) also lies within 20 pixels of the top and becomes EdgeLeft | EdgeTop.
    if (point.x < rect.x + BorderPixels)
        edges |= EdgeLeft;
    if (point.x >= rect.x + rect.w - BorderPixels)
        edges |= EdgeRight;
    if (point.y < rect.y + BorderPixels)
        edges |= EdgeTop;
    if (point.y >= rect.y + rect.h - BorderPixels)
        edges |= EdgeBottom;
    // The corner zones only widen a point already on the border; an inner point near a corner
    // still gives 0.
    if (edges == 0)
        return 0;
    if (point.x < rect.x + CornerPixels)
        edges |= EdgeLeft;
    if (point.x >= rect.x + rect.w - CornerPixels)
        edges |= EdgeRight;
    if (point.y < rect.y + CornerPixels)
        edges |= EdgeTop;
    if (point.y >= rect.y + rect.h - CornerPixels)
        edges |= EdgeBottom;
    return edges;
}

int CWindowWidget::CursorForEdges(const CPoint& point) const
{
    switch (EdgesAt(point))
    {
    case EdgeLeft:
    case EdgeRight:
        return CursorResizeHorizontal;
    case EdgeTop:
    case EdgeBottom:
        return CursorResizeVertical;
    case EdgeLeft | EdgeTop:
    case EdgeRight | EdgeBottom:
        return CursorResizeDiagonalDown;
    case EdgeRight | EdgeTop:
    case EdgeLeft | EdgeBottom:
        return CursorResizeDiagonalUp;
    // Any other mix, such as EdgeLeft | EdgeRight on a window narrower than twice the border,
    // gives CursorNone.
    default:
        return CursorNone;
    }
}

void CWindowWidget::DragTo(int edges, const CPoint& target)
{
    const CRect rect = GetRect();
    const CPoint pointer(target.x - myDragOffset.x, target.y - myDragOffset.y);
    // Take x 200 with width 400 and the left edge dragged to 180. The width grows by 20 to 420
    // below, so the right edge stays at 600.
    int x = (edges & EdgeLeft) != 0 ? target.x : rect.x;
    int y = (edges & EdgeTop) != 0 ? target.y : rect.y;
    // With the right edge dragged, the width runs from x to the pointer: x 200 and a pointer at
    // 650 give 450.
    int width = (edges & EdgeRight) != 0 ? pointer.x - x : rect.w;
    int height = (edges & EdgeBottom) != 0 ? pointer.y - y : rect.h;
    // Growing by what the left or top edge gave up keeps the opposite edge in place.
    width = std::max(width, myMinimumWidth) + (rect.x - x);
    height = std::max(height, myMinimumHeight) + (rect.y - y);
    if (GetParent() != nullptr)
    {
        const CRect kept = GetParent()->ClampChildRect(CRect(x, y, width, height));
        KeepOppositeEdge(kept.x - x, (edges & EdgeLeft) != 0, (edges & EdgeRight) != 0, x, width);
        KeepOppositeEdge(kept.y - y, (edges & EdgeTop) != 0, (edges & EdgeBottom) != 0, y, height);
    }
    if (width < myMinimumWidth)
    {
        // Moving x by the shortfall keeps the right edge where the clamp left it. A width of 80 at
        // x 300 with a minimum of 100 becomes x 280 and width 100.
        x += width - myMinimumWidth;
        width = myMinimumWidth;
    }
    if (height < myMinimumHeight)
    {
        y += height - myMinimumHeight;
        height = myMinimumHeight;
    }
    MoveTo(CPoint(x, y));
    Resize(width, height);
}

void CWindowWidget::SetMinimumSize(int width, int height)
{
    // Only stored; the next DragTo applies it, and the current rect is not changed.
    myMinimumWidth = width;
    myMinimumHeight = height;
}
} // namespace tulk
