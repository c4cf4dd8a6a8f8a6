/*
 * Assigns stacking depths down a widget tree. Restack places the children one below another, Shift
 * moves a whole subtree and its sprites, and PropagateToParents carries a changed span out to the
 * siblings in front and up through every ancestor.
 */
#include "tulk/widgets/cwidgetdepth.h"

#include "tulk/widgets/cwidget.h"

#include <algorithm>

namespace tulk
{
void CWidgetDepth::Restack(bool recurse, bool propagate)
{
    // Take a parent at 25 with two childless children of span 1: the last child gets 24, the first
    // gets 23, and the span becomes 25 - 22 = 3.
    int next = myDepth - 1;
    const std::list<CWidget*>& children = myOwner.GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        CWidgetDepth& node = (*child)->GetDepthRecord();
        if (recurse)
            node.Restack(true, false);
        node.Shift(next - node.myDepth);
        next = node.myDepth - node.mySpan;
    }
    mySpan = myDepth - next;
    if (propagate)
        PropagateToParents();
}

void CWidgetDepth::Shift(int delta)
{
    // A zero delta would still touch every sprite in the subtree.
    if (delta == 0)
        return;
    myDepth += delta;
    myOwner.UpdateSpriteDepth();
    for (CWidget* child : myOwner.GetChildren())
        child->GetDepthRecord().Shift(delta);
}

void CWidgetDepth::PropagateToParents()
{
    const CWidgetDepth* from = this;
    for (CWidget* parent = myOwner.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        const std::list<CWidget*>& siblings = parent->GetChildren();
        auto sibling = std::find(siblings.begin(), siblings.end(), &from->myOwner);
        if (sibling == siblings.end())
            return;
        // Only the siblings in front of the changed one move; it and those behind it stay.
        int next = from->myDepth - from->mySpan;
        while (sibling != siblings.begin())
        {
            --sibling;
            CWidgetDepth& node = (*sibling)->GetDepthRecord();
            node.Shift(next - node.myDepth);
            next = node.myDepth - node.mySpan;
        }
        CWidgetDepth& parentNode = parent->GetDepthRecord();
        parentNode.mySpan = parentNode.myDepth - next;
        from = &parentNode;
    }
}
} // namespace tulk
