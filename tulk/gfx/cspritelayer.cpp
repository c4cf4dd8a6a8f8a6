/*
 * Keeps the layer's children in a visible list and a hidden list, and tracks a redraw depth. Each
 * change erases visible children onto the target, from the nearest through the one affected, and
 * raises the depth to cover them. RedrawIfDirty then walks back from the deepest child and
 * repaints those at or in front of that depth. Erasing nearest-first and redrawing deepest-first
 * restores saved backgrounds in the reverse order of their saving. Hidden children are never
 * walked by a pass.
 */
#include "tulk/gfx/cspritelayer.h"

namespace tulk
{
CSpriteLayer::~CSpriteLayer()
{
    // The children live on, unattached; neither list may keep a link to this layer.
    for (CSprite* child : myVisible)
        child->DetachFromLayer();
    for (CSprite* child : myHidden)
        child->DetachFromLayer();
}

// Stops right after erasing the child, so deeper children keep what they drew.
size_t CSpriteLayer::EraseThrough(const CSprite* child)
{
    for (size_t i = 0; i < myVisible.size(); ++i)
    {
        myVisible[i]->Erase(myTarget);
        if (myVisible[i] == child)
            return i;
    }
    return myVisible.size();
}

// Children passed over are nearer than the newcomer and will have to paint over it. Example:
// depths 1, 3, 5 and a new child at 3 erase the 1, stop at the old 3 and insert in front of it.
void CSpriteLayer::InsertVisible(CSprite* child)
{
    auto place = myVisible.begin();
    for (; place != myVisible.end(); ++place)
    {
        if ((*place)->GetZ() >= child->GetZ())
            break;
        (*place)->Erase(myTarget);
    }
    myVisible.insert(place, child);
    // The next pass redraws the new child and every nearer child erased above.
    RaiseRedrawDepth(child->GetZ());
}

void CSpriteLayer::AddChild(CSprite* child)
{
    MarkDirty();
    InsertVisible(child);
}

void CSpriteLayer::RemoveChild(CSprite* child)
{
    const std::optional<size_t> index = TakeOutOfVisible(child);
    // The child that stood at index-1 is the deepest erased child still listed. At index 0 no
    // erased child remains to redraw.
    if (index && *index > 0)
        RaiseRedrawDepth(myVisible[*index - 1]->GetZ());
}

// Erases the layer down through the child and takes the child out of the visible list;
// answers where it stood, or nothing when it was not visible here.
std::optional<size_t> CSpriteLayer::TakeOutOfVisible(CSprite* child)
{
    MarkDirty();
    const size_t index = EraseThrough(child);
    if (index == myVisible.size())
    {
        // The child was not listed, so EraseThrough erased every visible child, and all of them
        // must be redrawn.
        if (!myVisible.empty())
            RaiseRedrawDepth(myVisible.back()->GetZ());
        return std::nullopt;
    }
    myVisible.erase(myVisible.begin() + std::ptrdiff_t(index));
    return index;
}

void CSpriteLayer::SortChildren()
{
    std::stable_sort(myVisible.begin(), myVisible.end(),
                     [](const CSprite* a, const CSprite* b) { return a->GetZ() < b->GetZ(); });
}

void CSpriteLayer::EraseDownTo(int depth)
{
    for (CSprite* child : myVisible)
    {
        if (child->GetZ() > depth)
            break;
        child->Erase(myTarget);
    }
    RaiseRedrawDepth(depth);
}

void CSpriteLayer::ChildDirty(CSprite* child)
{
    const size_t index = EraseThrough(child);
    // A child not listed here still had every visible child erased, so the depth covers the
    // deepest.
    if (index < myVisible.size())
        RaiseRedrawDepth(child->GetZ());
    else if (!myVisible.empty())
        RaiseRedrawDepth(myVisible.back()->GetZ());
}

void CSpriteLayer::HideChild(CSprite* child)
{
    const std::optional<size_t> index = TakeOutOfVisible(child);
    if (!index)
        return;
    myHidden.push_back(child);
    // At index 0 nothing nearer was erased, and the child's own depth is used.
    RaiseRedrawDepth(*index > 0 ? myVisible[*index - 1]->GetZ() : child->GetZ());
}

void CSpriteLayer::ShowChild(CSprite* child)
{
    // Marked dirty even when the child turns out not to be hidden.
    MarkDirty();
    const auto hidden = std::find(myHidden.begin(), myHidden.end(), child);
    if (hidden == myHidden.end())
        return;
    myHidden.erase(hidden);
    InsertVisible(child);
}

void CSpriteLayer::ForgetHiddenChild(CSprite* child)
{
    myHidden.erase(std::remove(myHidden.begin(), myHidden.end(), child), myHidden.end());
}

int CSpriteLayer::RedrawIfDirty(CSprite* target)
{
    if (myVisible.empty())
        return 0;
    // Nearer children paint over deeper ones. Once one child is redrawn, each later child in the
    // sorted list is no deeper, so all the rest are redrawn too. Example: depths 1, 3, 5 with
    // depth 3 skip the 5, then redraw the 3 and the 1.
    for (auto child = myVisible.rbegin(); child != myVisible.rend(); ++child)
    {
        if ((*child)->GetZ() > myRedrawDepth)
            continue;
        (*child)->RedrawIfDirty(target);
        myRedrawDepth = (*child)->GetZ();
    }
    // After the walk the depth is the nearest child's, so one less skips every child until a
    // change raises it.
    LowerRedrawDepth();
    MarkDrawn();
    return 1;
}
} // namespace tulk
