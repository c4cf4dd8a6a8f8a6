#pragma once

#include "tulk/widgets/cwidget.h"

#include <string>

namespace tulk
{
/// The edges of a window being dragged, as flags.
enum WindowEdge : int
{
    EdgeLeft = 1,
    EdgeRight = 2,
    EdgeTop = 4,
    EdgeBottom = 8,
};

/// Cursor numbers of the mouse task that a window shows while the pointer rests on its border.
enum WindowCursor : int
{
    CursorNone = 0,
    CursorArrow = 1,
    CursorResizeHorizontal = 6,
    CursorResizeVertical = 7,
    CursorResizeDiagonalDown = 8, ///< top-left and bottom-right corners
    CursorResizeDiagonalUp = 9,   ///< top-right and bottom-left corners
};

/// A framed widget that comes to the front of its siblings when pressed and that the stylus
/// resizes by its 3-pixel border (within 20 pixels of a corner, by both edges of the corner).
/// While a drag lasts the window captures the pointer; it never gets smaller than its
/// minimum size, and its parent keeps it inside.
class CWindowWidget : public CWidget
{
public:
    static constexpr int BorderPixels = 3;
    static constexpr int CornerPixels = 20;

    CWindowWidget() = default;
    /// Never placed relative to the parent.
    CWindowWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                  const std::string& spriteFile);

    void HandleEvent(CInputEvent& event) override;
    void OnMouseEvent(CInputEvent& event) override;
    /// None: no window of this system has a client widget.
    virtual CWidget* GetClientWidget() const { return myClientWidget; }

    /// The border edges under the point, with the corner zones; 0 off the border.
    int EdgesAt(const CPoint& point) const;
    int CursorForEdges(const CPoint& point) const;
    /// Moves the dragged edges so that the window's corner goes to `target` (the pointer plus
    /// the drag offset), keeping the opposite edges and the minimum size.
    void DragTo(int edges, const CPoint& target);

    bool IsResizable() const { return myResizable; }
    void SetResizable(bool resizable) { myResizable = resizable; }
    bool IsCloseRequested() const { return myCloseRequested; }
    void SetCloseRequested(bool requested) { myCloseRequested = requested; }
    bool IsDragging() const { return myDragging; }
    void SetMinimumSize(int width, int height);

private:
    void OnPointerMove(const CInputEvent& event);
    void ShowCursor(const CInputEvent& event, int cursor);

    CWidget* myClientWidget = nullptr;
    bool myCloseRequested = false;
    bool myResizable = true;
    int myDragEdges = 0;
    int myDragMask = 1;
    bool myDragging = false;
    /// The window's corner minus the pointer when the drag began.
    CPoint myDragOffset;
    bool myCursorShown = false;
    int myMinimumWidth = 100;
    int myMinimumHeight = 50;
};
} // namespace tulk
