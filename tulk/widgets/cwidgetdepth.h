#pragma once

namespace tulk
{
class CWidget;

/// Where a widget's sprites stack: a parent has the largest depth of its subtree, its back
/// child the parent's depth - 1, and each child nearer the front takes the depths below the
/// subtree of the one behind it, so the front child (the one hit first) is drawn on top.
/// Owned by its widget.
class CWidgetDepth
{
public:
    static constexpr int InitialDepth = 25;

    explicit CWidgetDepth(CWidget& owner) : myOwner(owner) {}
    CWidgetDepth(const CWidgetDepth&) = delete;
    CWidgetDepth& operator=(const CWidgetDepth&) = delete;

    int GetDepth() const { return myDepth; }
    /// The number of depth values used by the widget and all its descendants.
    int GetSpan() const { return mySpan; }

    /// Gives the children their depths from the back of the list to the front. With recurse,
    /// each child's own subtree is restacked first; with propagate, a changed span moves the
    /// siblings in front of this widget, and so on up to the root.
    void Restack(bool recurse, bool propagate);
    /// Moves the whole subtree by the delta and tells each widget's sprite.
    void Shift(int delta);

private:
    void PropagateToParents();

    CWidget& myOwner;
    int myDepth = InitialDepth;
    int mySpan = 1;
};
} // namespace tulk
