#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/input/cmouselistenerregistry.h"

#include <memory>

namespace tulk
{
/// A sprite that the stylus drags: it wraps a sprite (owned) and, from a left press on it to
/// the left release, moves it with the pointer, keeping the offset of the press. As a
/// rectangle listener it has the wrapped sprite's rectangle and blocks the listeners after
/// it; while dragged it also listens globally, so that it follows the pointer anywhere.
class CDraggableSprite : public CSprite, public CMouseListener
{
public:
    /// Takes the sprite (may be null) and lists itself as a rectangle listener.
    explicit CDraggableSprite(std::unique_ptr<CSprite> wrapped);
    ~CDraggableSprite() override;

    /// Those of the wrapped sprite: 0 and an empty rectangle without one.
    int GetZ() const override;
    CRect GetRect() const override;

    bool BlocksOthers() const override { return true; }
    void OnButtonDown(int buttonMask) override;
    void OnMouseMove(int x, int y) override;
    void OnButtonUp(int buttonMask) override;

    /// While not draggable, presses are ignored; turning it off ends a drag in progress.
    void SetDraggable(bool draggable);
    bool IsDraggable() const { return myDraggable; }
    bool IsDragging() const { return myDragging; }
    CSprite* GetWrappedSprite() const { return myWrapped.get(); }

private:
    void EndDrag();

    std::unique_ptr<CSprite> myWrapped;
    bool myDragging = false;
    /// The wrapped sprite's corner minus the pointer, in pixels, at the press.
    int myDragOffsetX = 0;
    int myDragOffsetY = 0;
    bool myDraggable = true;
};
} // namespace tulk
