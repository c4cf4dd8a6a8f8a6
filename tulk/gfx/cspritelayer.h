#pragma once

#include "tulk/gfx/csprite.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tulk
{
/// A sprite that holds child sprites sorted by depth and redraws them over saved
/// backgrounds, so a pass repaints only the children at and in front of a change. Children
/// are not owned: they leave the layer when destroyed, and a layer that goes away clears
/// their links to it.
///
/// The visible list runs from the nearest child (smallest depth) to the deepest. Drawing
/// walks it from the deepest, erasing from the nearest, so saved backgrounds are restored in
/// the reverse order of their saving.
class CSpriteLayer : public CSprite
{
public:
    CSpriteLayer() = default;
    ~CSpriteLayer() override;

    int GetType() const override { return SpriteTypeLayer; }
    bool IsEmpty() const override { return myVisible.empty(); }
    /// Redraws the children at or in front of the redraw depth; 1 when there were children.
    int RedrawIfDirty(CSprite* target) override;

    /// Inserts the child in front of the first child at least as deep (the newest of equal
    /// depths is nearest), erasing the children passed over.
    virtual void AddChild(CSprite* child);
    virtual void RemoveChild(CSprite* child);
    /// Stable: children of equal depth keep their order.
    virtual void SortChildren();
    /// Erases the children from the nearest down to that depth.
    virtual void EraseDownTo(int depth);
    /// Erases the child and everything in front of it, so the next pass redraws them.
    virtual void ChildDirty(CSprite* child);
    /// The sprite whose image children are erased onto; not owned.
    virtual void SetTarget(CSprite* target) { myTarget = target; }
    virtual CSprite* GetTarget() const { return myTarget; }
    /// Moves the child from the visible list to the hidden one.
    virtual void HideChild(CSprite* child);
    /// Puts a hidden child back at its depth; nothing for a child that was not hidden.
    virtual void ShowChild(CSprite* child);
    /// Drops a hidden child from the hidden list (the child is going away).
    virtual void ForgetHiddenChild(CSprite* child);

    const std::vector<CSprite*>& GetVisibleChildren() const { return myVisible; }
    const std::vector<CSprite*>& GetHiddenChildren() const { return myHidden; }
    int GetRedrawDepth() const { return myRedrawDepth; }

protected:
    void RaiseRedrawDepth(int depth) { myRedrawDepth = std::max(myRedrawDepth, depth); }
    /// After a pass: nothing is redrawn until a change raises the depth again.
    void LowerRedrawDepth() { --myRedrawDepth; }
    void SetRedrawDepth(int depth) { myRedrawDepth = depth; }
    /// Erases the children from the nearest up to and including `child`; answers its
    /// index, or the count when the child is not listed (then all are erased).
    size_t EraseThrough(const CSprite* child);
    std::optional<size_t> TakeOutOfVisible(CSprite* child);

private:
    void InsertVisible(CSprite* child);

    std::vector<CSprite*> myHidden;
    std::vector<CSprite*> myVisible;
    CSprite* myTarget = nullptr;
    int myRedrawDepth = 0;
};
} // namespace tulk
