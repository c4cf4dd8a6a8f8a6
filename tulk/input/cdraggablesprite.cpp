#include "tulk/input/cdraggablesprite.h"

namespace tulk
{
namespace
{
constexpr int LeftButton = 1;
} // namespace

CDraggableSprite::CDraggableSprite(std::unique_ptr<CSprite> wrapped) : myWrapped(std::move(wrapped))
{
    GetMouseListenerRegistry().AddRectListener(this);
}

// Out of the registry before the wrapped sprite goes, so no event finds it half destroyed.
CDraggableSprite::~CDraggableSprite()
{
    if (CMouseListenerRegistry::SingletonExists())
        GetMouseListenerRegistry().Unregister(this);
}

int CDraggableSprite::GetZ() const
{
    return myWrapped ? myWrapped->GetZ() : 0;
}

CRect CDraggableSprite::GetRect() const
{
    return myWrapped ? myWrapped->GetRect() : CRect();
}

void CDraggableSprite::OnButtonDown(int buttonMask)
{
    if (!myDraggable || buttonMask != LeftButton || !myWrapped)
        return;
    CMouseListenerRegistry& registry = GetMouseListenerRegistry();
    myDragging = true;
    myDragOffsetX = myWrapped->GetX() - registry.GetLastX();
    myDragOffsetY = myWrapped->GetY() - registry.GetLastY();
    registry.AddGlobalListener(this);
}

void CDraggableSprite::OnMouseMove(int x, int y)
{
    if (myDragging && myWrapped)
        myWrapped->MoveTo(myDragOffsetX + x, myDragOffsetY + y);
}

// Any left release ends the drag, even one that comes after dragging was turned off.
void CDraggableSprite::OnButtonUp(int buttonMask)
{
    if (buttonMask == LeftButton)
        EndDrag();
}

void CDraggableSprite::SetDraggable(bool draggable)
{
    myDraggable = draggable;
    if (!draggable)
        EndDrag();
}

void CDraggableSprite::EndDrag()
{
    if (!myDragging)
        return;
    myDragging = false;
    GetMouseListenerRegistry().RemoveGlobal(this);
}
} // namespace tulk
