/*
 * Keeps the screen layer's children on the current screen surface, repainting each frame only what
 * changed where it can. Update compares the surface, its rectangle and a probe of the view
 * transform with the last frame's, and any difference forces a full redraw. Otherwise
 * CollectDamage gathers the merged places of changed children (dirty, or in myJoined) and
 * RepaintPlaces redraws every child over each place. When that fails, RepaintOverUnderlay reuses
 * or keeps an underlay of kept pixels, or RepaintWholeScreen draws everything. Settle then records
 * each child's area for the next frame's damage and clears myJoined; CScreenLayer forwards every
 * operation to whichever container it holds.
 */
#include "tulk/gfx/cscreenlayer.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreentransform.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// More separate places than this are repainted as the one rectangle around them.
constexpr size_t MostPlaces = 8;

// Empty rectangles never overlap, and edges that only touch do not count: a at x=0,w=10 and b at
// x=10 give 10 < 10, false.
bool Overlap(const CRect& a, const CRect& b)
{
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

// The bounding rectangle of both: (0,0,10,10) and (20,5,10,10) give left 0, top 0, right 30,
// bottom 15, so (0,0,30,15).
CRect Around(const CRect& a, const CRect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return CRect(left, top, right - left, bottom - top);
}

// A place with no width or height adds nothing, so an area lying wholly off the screen leaves no
// damage.
void AddPlace(std::vector<CRect>& places, const CRect& place)
{
    if (place.w > 0 && place.h > 0)
        places.push_back(place);
}

/// Joins overlapping places until none overlaps another, so that no pixel is drawn twice in
/// one frame (a translucent sprite drawn twice would darken).
void MergePlaces(std::vector<CRect>& places)
{
    // The scan restarts after every merge, because the grown rectangle may now overlap one already
    // passed; it ends on a full scan with no merge.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < places.size() && !merged; ++i)
            for (size_t j = i + 1; j < places.size(); ++j)
                if (Overlap(places[i], places[j]))
                {
                    places[i] = Around(places[i], places[j]);
                    places.erase(places.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    // Past this point the places are disjoint. RepaintPlaces walks every child once per place, so
    // more than MostPlaces places become their single bounding rectangle.
    if (places.size() <= MostPlaces)
        return;
    for (size_t i = 1; i < places.size(); ++i)
        places[0] = Around(places[0], places[i]);
    places.resize(1);
}
} // namespace

/// The screen surface belongs to the graphics task and may be replaced by another one
/// between frames: the target shows it without ever owning it.
class CLayerImpl::CScreenSprite : public CSprite
{
public:
    explicit CScreenSprite(CGfxSurface* screen) : CSprite(screen) {}
    ~CScreenSprite() override { DropImages(); }
    void Show(CGfxSurface* screen)
    {
        // Called by every Update; only a different surface drops the old image and takes the new
        // one.
        if (screen == GetImage())
            return;
        DropImages();
        SetImage(screen);
    }
};

CNullSpriteContainer::~CNullSpriteContainer()
{
    // Each remembered member is detached, so none keeps a link to this container after it goes.
    for (CSprite* member : myMembers)
        member->DetachFromLayer();
}

void CNullSpriteContainer::AddChild(CSprite* child)
{
    // A child added twice is remembered once.
    if (std::find(myMembers.begin(), myMembers.end(), child) == myMembers.end())
        myMembers.push_back(child);
}

void CNullSpriteContainer::RemoveChild(CSprite* child)
{
    myMembers.erase(std::remove(myMembers.begin(), myMembers.end(), child), myMembers.end());
}

CLayerImpl::CLayerImpl() : myScreenSprite(std::make_unique<CScreenSprite>(Gfx::GetScreen()))
{
    // This class's SetTarget override ignores its argument, so the base layer's target is set
    // directly.
    CSpriteLayer::SetTarget(myScreenSprite.get());
}

CLayerImpl::~CLayerImpl() = default;

CSprite* CLayerImpl::GetTarget() const
{
    return myScreenSprite.get();
}

void CLayerImpl::ReportWholeScreen() const
{
    // Without a screen surface nothing is reported.
    if (CGfxSurface* screen = Gfx::GetScreen())
        screen->AddDirtyRect(screen->GetRect());
}

void CLayerImpl::ReportDirtyRects(const CSprite* child) const
{
    CGfxSurface* screen = Gfx::GetScreen();
    if (!screen)
        return;
    // The child's own dirty rectangles, passed to the screen as the child reports them.
    const int count = child->GetDirtyRectCount();
    for (int index = 0; index < count; ++index)
        screen->AddDirtyRect(child->GetDirtyRect(index));
}

void CLayerImpl::DrawChild(CSprite* child, CSprite* target, bool report) const
{
    const CScreenTransform& view = Gfx::GetScreenTransform();
    // Plain drawing also applies to scene sprites when the view is the identity, since the view
    // then moves nothing.
    if (!child->FollowsView() || view.IsIdentity())
    {
        if (report)
            ReportDirtyRects(child);
        child->RedrawIfDirty(target);
        return;
    }
    // Where a scene sprite lands depends on the view: the whole screen is reported.
    if (report)
        ReportWholeScreen();
    child->RedrawThroughView(target, view);
}

void CLayerImpl::AddChild(CSprite* child)
{
    CSpriteLayer::AddChild(child);
    // HasChanged treats the child as changed until Settle clears myJoined, even if it is not
    // dirty.
    myJoined.push_back(child);
}

void CLayerImpl::ShowChild(CSprite* child)
{
    CSpriteLayer::ShowChild(child);
    myJoined.push_back(child);
}

void CLayerImpl::RemoveChild(CSprite* child)
{
    // The place the child leaves must be painted over by what lies behind it. Setting myFullRedraw
    // also makes the next Update forget the underlay, which may hold this child.
    ReportWholeScreen();
    myFullRedraw = true;
    myShownAreas.erase(child);
    myJoined.erase(std::remove(myJoined.begin(), myJoined.end(), child), myJoined.end());
    CSpriteLayer::RemoveChild(child);
}

void CLayerImpl::HideChild(CSprite* child)
{
    // Same steps as RemoveChild: whole screen reported, full redraw forced, shown area and join
    // record dropped.
    ReportWholeScreen();
    myFullRedraw = true;
    myShownAreas.erase(child);
    myJoined.erase(std::remove(myJoined.begin(), myJoined.end(), child), myJoined.end());
    CSpriteLayer::HideChild(child);
}

int CLayerImpl::RedrawIfDirty(CSprite* target)
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    // Returns 0 without drawing when the list is empty or its first child's Z exceeds the redraw
    // depth.
    if (children.empty() || children.front()->GetZ() > GetRedrawDepth())
        return 0;
    // Walks from the list's end to its front, drawing and reporting only children whose Z is
    // within the redraw depth.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        if ((*child)->GetZ() > GetRedrawDepth())
            continue;
        DrawChild(*child, target, true);
        SetRedrawDepth((*child)->GetZ());
    }
    LowerRedrawDepth();
    return 1;
}

int CLayerImpl::RenderAll(CSprite* target)
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    if (children.empty())
        return 0;
    // Every visible child from the last index to the first, with no underlay kept.
    DrawFrom(target, children.size() - 1, std::nullopt);
    return 1;
}

void CLayerImpl::DrawFrom(CSprite* target, size_t deepest, std::optional<size_t> keepBefore)
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    CSpriteLayer::ChildDirty(children[deepest]);
    const CScreenTransform& view = Gfx::GetScreenTransform();
    std::vector<CRect> areas;
    // Counts index from deepest down to 0; the wrap-safe form stops after index 0.
    for (size_t index = deepest + 1; index-- > 0;)
    {
        // Only when the surface keeps its pixels is the record made. With 5 children and
        // keepBefore 2, children 3 and 4 are already drawn and become myUnderlay.
        if (keepBefore == index && target->GetImage()->KeepPixels())
            myUnderlay.assign(children.begin() + std::ptrdiff_t(index) + 1, children.end());
        CSprite* child = children[index];
        // areas persists across the loop, so every child's area is computed at most once per call.
        if (FadesOverItsLikeness(index, deepest, view, target->GetImage()->GetRect(), areas))
        {
            // Its pixels are on the screen already: it is drawn without a blend of every pixel.
            if (child->FollowsView() && !view.IsIdentity())
                ReportWholeScreen();
            else
                ReportDirtyRects(child);
            // Its redraw is finished without blitting, since a faded copy over identical pixels
            // leaves them as they are.
            child->FinishRedraw();
        }
        else
            DrawChild(child, target, true);
        SetRedrawDepth(child->GetZ());
    }
    LowerRedrawDepth();
}

bool CLayerImpl::FadesOverItsLikeness(size_t index, size_t deepest, const CScreenTransform& view,
                                      const CRect& screenRect, std::vector<CRect>& areas) const
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    const CSprite* child = children[index];
    // An unfaded child, or one with a saved background or not drawing plainly, is drawn normally.
    if (child->GetAlpha() == 255 || child->UsesBackground() || !DrawsPlainly(child, view))
        return false;
    if (areas.empty())
        for (const CSprite* each : children)
            areas.push_back(GetChildArea(each, view, screenRect));
    // Deeper children are checked nearest first. The alike test comes before the overlap test, so
    // the likeness itself, which always overlaps, answers true; any other overlapping child first
    // answers false.
    for (size_t behind = index + 1; behind <= deepest; ++behind)
    {
        const CSprite* other = children[behind];
        if (other->GetAlpha() == 255 && !other->UsesBackground() && DrawsPlainly(other, view) &&
            DrawnAlikeInPlace(*child, *other))
            return true;
        if (Overlap(areas[behind], areas[index]))
            return false;
    }
    return false;
}

bool CLayerImpl::CViewProbe::operator==(const CViewProbe& other) const
{
    // The transform's address counts too, so another transform object with equal values still
    // reads as a view change. Floats are compared exactly.
    return transform == other.transform && identity == other.identity &&
           std::equal(std::begin(values), std::end(values), std::begin(other.values));
}

CLayerImpl::CViewProbe CLayerImpl::ProbeView(const CScreenTransform& view)
{
    // Two rectangles far apart tell a pan, a zoom and a turn.
    CViewProbe probe;
    probe.transform = &view;
    probe.identity = view.IsIdentity();
    const CTransformedRect near = view.TransformRect(0.0f, 0.0f, 64.0f, 64.0f, 0.0f);
    const CTransformedRect far = view.TransformRect(640.0f, 400.0f, 64.0f, 64.0f, 0.0f);
    // The near rectangle's position, width, angle and valid flag, and the far one's position and
    // height, in a fixed order that operator== compares.
    const float values[8] = {near.x, near.y, near.w, near.angle, far.x, far.y, far.h, float(near.valid)};
    std::copy(std::begin(values), std::end(values), std::begin(probe.values));
    return probe;
}

CRect CLayerImpl::GetChildArea(const CSprite* child, const CScreenTransform& view, const CRect& screenRect) const
{
    const int type = child->GetType();
    if (type == SpriteTypeText || type == SpriteTypeLayer || type == SpriteTypeScreenLayer)
        return CRect(0, 0, screenRect.w, screenRect.h);
    // The area is shifted into screen-relative coordinates before the clip: a draw rect at (90,60)
    // on a screen rect at (100,50) becomes (-10,10).
    CRect area = child->FollowsView() && !view.IsIdentity() ? child->GetViewArea(view) : child->GetDrawRect();
    area.x -= screenRect.x;
    area.y -= screenRect.y;
    area.Clip(CRect(0, 0, screenRect.w, screenRect.h));
    return area;
}

bool CLayerImpl::HasChanged(const CSprite* child) const
{
    // myJoined is a vector, so this is a linear search per call.
    return child->IsDirty() || std::find(myJoined.begin(), myJoined.end(), child) != myJoined.end();
}

bool CLayerImpl::DrawsPlainly(const CSprite* child, const CScreenTransform& view)
{
    const CGfxSurface* image = child->GetImage();
    return child->GetType() == SpriteTypeBase && image && !image->IsNull() &&
           child->GetClipRect() == CRect() &&
           (!child->FollowsView() || view.IsIdentity() || child->IsOnlyMovedInView(view)) &&
           image->BlitsOverItselfUnchanged();
}

bool CLayerImpl::DrawnAlikeInPlace(const CSprite& child, const CSprite& other)
{
    // Callers only pass children that passed DrawsPlainly, so both images are non-null.
    return other.GetDrawRect() == child.GetDrawRect() && other.FollowsView() == child.FollowsView() &&
           child.GetImage()->DrawsAlike(*other.GetImage());
}

std::vector<size_t> CLayerImpl::FindPlainPictures(const CScreenTransform& view) const
{
    std::vector<size_t> pictures;
    const std::vector<CSprite*>& children = GetVisibleChildren();
    // Indices come out ascending, so the first alike picture in list order decides in
    // DamageOverAlikePicture.
    for (size_t index = 0; index < children.size(); ++index)
        if (children[index]->GetAlpha() == 255 && !HasChanged(children[index]) &&
            DrawsPlainly(children[index], view))
            pictures.push_back(index);
    return pictures;
}

bool CLayerImpl::DamageOverAlikePicture(size_t index, const CRect& now, const CRect* shown,
                                        const std::vector<size_t>& pictures, const CScreenTransform& view,
                                        const CRect& screenRect, std::vector<CRect>& damage) const
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    const CSprite* child = children[index];
    if (pictures.empty() || !DrawsPlainly(child, view))
        return false;
    for (const size_t picture : pictures)
    {
        const CSprite* alike = children[picture];
        if (!DrawnAlikeInPlace(*child, *alike))
            continue;
        // A child that moved also leaves damage where it was. Its own current area is never added
        // on this path.
        if (shown && *shown != now)
            AddPlace(damage, *shown);
        // In front, the picture hides every pixel the child changes; behind, the child's pixels
        // over it are its own, and only what lies between shows a change.
        for (size_t between = index + 1; between < picture; ++between)
        {
            CRect place = GetChildArea(children[between], view, screenRect);
            place.Clip(now);
            AddPlace(damage, place);
        }
        return true;
    }
    return false;
}

bool CLayerImpl::CollectDamage(const CScreenTransform& view, const CRect& screenRect,
                               std::vector<CRect>& damage) const
{
    const CRect whole(0, 0, screenRect.w, screenRect.h);
    const std::vector<CSprite*>& children = GetVisibleChildren();
    std::optional<std::vector<size_t>> pictures;
    for (size_t index = 0; index < children.size(); ++index)
    {
        const CSprite* child = children[index];
        // A saved background is put back whenever the layer erases the child, anywhere.
        if (child->UsesBackground())
            return false;
        if (!HasChanged(child))
            continue;
        const CRect now = GetChildArea(child, view, screenRect);
        const auto shown = myShownAreas.find(child);
        const CRect* shownArea = shown != myShownAreas.end() ? &shown->second : nullptr;
        // Found once, at the first changed child, since FindPlainPictures walks every child.
        if (!pictures)
            pictures = FindPlainPictures(view);
        if (DamageOverAlikePicture(index, now, shownArea, *pictures, view, screenRect, damage))
            continue;
        // A changed child covering the whole screen (text and layers always do) hands the frame to
        // a whole-screen pass.
        if (now == whole)
            return false;
        AddPlace(damage, now);
        // A newly shown child has no shown area, so only where it now lies is damaged.
        if (shownArea)
            AddPlace(damage, *shownArea);
    }
    MergePlaces(damage);
    return true;
}

void CLayerImpl::RepaintPlaces(const std::vector<CRect>& places, CGfxSurface& screen, const CScreenTransform& view)
{
    const CRect screenRect = screen.GetRect();
    const std::vector<CSprite*>& children = GetVisibleChildren();
    std::vector<CRect> areas;
    areas.reserve(children.size());
    for (const CSprite* child : children)
        areas.push_back(GetChildArea(child, view, screenRect));
    // Areas and places are both screen-relative, so they are compared directly.
    CSprite* target = myScreenSprite.get();
    for (const CRect& place : places)
    {
        screen.LimitBlitsTo(&place);
        // Deepest first within the place, each child erased then drawn. Nothing is reported per
        // child because the whole place is reported below.
        for (size_t index = children.size(); index-- > 0;)
        {
            if (!Overlap(areas[index], place))
                continue;
            children[index]->Erase(target);
            DrawChild(children[index], target, false);
        }
        // The place is shifted back by the screen rectangle's origin when reported.
        screen.AddDirtyRect(CRect(place.x + screenRect.x, place.y + screenRect.y, place.w, place.h));
    }
    // Later blits are no longer limited to the last place.
    screen.LimitBlitsTo(nullptr);
}

void CLayerImpl::RepaintWholeScreen()
{
    ReportWholeScreen();
    RenderAll(myScreenSprite.get());
}

void CLayerImpl::RepaintOverUnderlay(const CScreenTransform& view, const CRect& screenRect)
{
    ReportWholeScreen();
    const std::vector<CSprite*>& children = GetVisibleChildren();
    if (children.empty())
        return;
    CSprite* target = myScreenSprite.get();
    const std::optional<size_t> change = FindDeepestChange();
    // Where the last pass's deepest change sits in today's list; end() when it is gone, or on the
    // first pass, when it is null.
    const auto before = std::find(children.begin(), children.end(), myLastDeepestChange);
    myLastDeepestChange = change ? children[*change] : nullptr;
    const size_t held = myUnderlay.size();
    // Reused only when the underlay is the exact tail of the list and the surface puts the pixels
    // back. With 6 children and 2 held (indices 4 and 5), drawing starts at index 3.
    if (held > 0 && held < children.size() &&
        std::equal(myUnderlay.begin(), myUnderlay.end(), children.end() - std::ptrdiff_t(held)) &&
        target->GetImage()->PutBackKeptPixels())
    {
        DrawFrom(target, children.size() - held - 1, std::nullopt);
        return;
    }
    myUnderlay.clear();
    // Kept behind the deeper of this pass's and the last pass's deepest changes (the children
    // behind changed on neither), when there are children behind it, and only while a picture
    // over the whole screen changes: other whole-screen passes are not worth a screen's copy.
    std::optional<size_t> keepBefore;
    if (change && before != children.end() && AChangeCoversTheScreen(view, screenRect))
        keepBefore = std::max(*change, size_t(before - children.begin()));
    // With 5 children, keepBefore 4 leaves nothing behind it, so none is kept.
    if (keepBefore && *keepBefore + 1 >= children.size())
        keepBefore.reset();
    DrawFrom(target, children.size() - 1, keepBefore);
}

std::optional<size_t> CLayerImpl::FindDeepestChange() const
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    // The highest changed index, which is the deepest.
    for (size_t index = children.size(); index-- > 0;)
        if (HasChanged(children[index]))
            return index;
    return std::nullopt;
}

bool CLayerImpl::AChangeCoversTheScreen(const CScreenTransform& view, const CRect& screenRect) const
{
    const CRect whole(0, 0, screenRect.w, screenRect.h);
    for (const CSprite* child : GetVisibleChildren())
    {
        const int type = child->GetType();
        // Text and layers count as the whole screen only because their extent is not known.
        if (type == SpriteTypeText || type == SpriteTypeLayer || type == SpriteTypeScreenLayer)
            continue;
        if (HasChanged(child) && GetChildArea(child, view, screenRect) == whole)
            return true;
    }
    return false;
}

bool CLayerImpl::UnderlayHoldsAChange() const
{
    // Only dirtiness is checked; a child shown among the kept ones makes the list's tail differ
    // from myUnderlay, so RepaintOverUnderlay does not reuse it.
    return std::any_of(myUnderlay.begin(), myUnderlay.end(),
                       [](const CSprite* child) { return child->IsDirty(); });
}

void CLayerImpl::ForgetUnderlay(CGfxSurface& screen, bool free)
{
    myUnderlay.clear();
    // Without free, the kept pixels and myLastDeepestChange stay, so the next pass can keep a new
    // underlay at once.
    if (free)
    {
        myLastDeepestChange = nullptr;
        screen.DropKeptPixels();
    }
}

bool CLayerImpl::AnyChildKeepsBackground() const
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    return std::any_of(children.begin(), children.end(),
                       [](const CSprite* child) { return child->UsesBackground(); });
}

void CLayerImpl::Settle(const CScreenTransform& view, const CRect& screenRect)
{
    for (CSprite* child : GetVisibleChildren())
    {
        child->MarkDrawn();
        // Entries persist until the child is hidden or removed; the next frame damages them when
        // the child changes.
        myShownAreas[child] = GetChildArea(child, view, screenRect);
    }
    if (!GetVisibleChildren().empty())
        SetRedrawDepth(GetVisibleChildren().front()->GetZ() - 1);
    // Children shown this frame count as unchanged from the next one.
    myJoined.clear();
}

void CLayerImpl::Update()
{
    CGfxSurface* screen = Gfx::GetScreen();
    if (!screen)
        return;
    // Show must come before the rectangle is read, so the target lies over this frame's surface.
    myScreenSprite->Show(screen);
    const CRect screenRect = screen->GetRect();
    myScreenSprite->SetRect(screenRect);
    const CScreenTransform& view = Gfx::GetScreenTransform();
    const CViewProbe probe = ProbeView(view);
    // The first Update always redraws fully, since myFullRedraw starts true.
    if (screen != myLastScreen || screenRect != myLastScreenRect || !(probe == myLastView))
        myFullRedraw = true;
    myLastScreen = screen;
    myLastScreenRect = screenRect;
    myLastView = probe;

    // A child that left may be among the underlay's: its pointer is not followed.
    if (myFullRedraw)
        ForgetUnderlay(*screen, true);
    else if (UnderlayHoldsAChange())
        ForgetUnderlay(*screen, false);
    std::vector<CRect> places;
    // LimitBlitsTo(nullptr) is only asked once damage is collected; its false means the screen
    // cannot keep blits inside an area. Empty places draw and report nothing.
    if (!myFullRedraw && CollectDamage(view, screenRect, places) && screen->LimitBlitsTo(nullptr))
    {
        if (!places.empty())
            RepaintPlaces(places, *screen, view);
    }
    else if (!myFullRedraw && !AnyChildKeepsBackground())
        RepaintOverUnderlay(view, screenRect);
    else
        RepaintWholeScreen();
    myFullRedraw = false;
    // Runs after every drawing path, so shown areas always match the last frame.
    Settle(view, screenRect);
}

// A null container until SetContainer installs another.
CScreenLayer::CScreenLayer() : myContainer(std::make_unique<CNullSpriteContainer>()) {}

CScreenLayer::~CScreenLayer()
{
    // The container, and with it any member detaching, goes in the destructor body before the
    // CSpriteLayer base is destroyed.
    myContainer.reset();
}

void CScreenLayer::SetContainer(std::unique_ptr<ISpriteContainer> container)
{
    // Children the old container held are not passed to the new one here.
    myContainer = container ? std::move(container) : std::make_unique<CNullSpriteContainer>();
}
} // namespace tulk
