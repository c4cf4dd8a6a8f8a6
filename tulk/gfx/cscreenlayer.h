#pragma once

#include "tulk/gfx/cspritelayer.h"
#include "tulk/util/csingleton.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tulk
{
class CGfxSurface;
class CScreenTransform;

/// What the screen layer hands its layer operations to: a null container until the graphics
/// task plugs in the one that draws onto the screen surface.
class ISpriteContainer
{
public:
    virtual ~ISpriteContainer() = default;
    virtual int GetType() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void AddChild(CSprite* child) = 0;
    virtual void RemoveChild(CSprite* child) = 0;
    virtual void SortChildren() = 0;
    virtual void EraseDownTo(int depth) = 0;
    virtual void ChildDirty(CSprite* child) = 0;
    virtual void SetTarget(CSprite* target) = 0;
    virtual CSprite* GetTarget() const = 0;
    /// The incremental pass: only the children at and in front of the redraw depth.
    virtual int RedrawIfDirty(CSprite* target) = 0;
    /// The full pass: every child erased and redrawn.
    virtual int RenderAll(CSprite* target) = 0;
    virtual void ShowChild(CSprite* child) = 0;
    virtual void HideChild(CSprite* child) = 0;
    virtual void ForgetHiddenChild(CSprite* child) = 0;
    /// The per-frame drawing.
    virtual void Update() = 0;
    virtual void MarkDirty() = 0;
    virtual void RequestFullRedraw() = 0;
};

/// The container before the graphics task runs: draws nothing. It only remembers who joined,
/// so their links to the screen layer are cleared when it goes away.
class CNullSpriteContainer : public ISpriteContainer
{
public:
    ~CNullSpriteContainer() override;
    int GetType() const override { return SpriteTypeScreenLayer; }
    bool IsEmpty() const override { return true; }
    void AddChild(CSprite* child) override;
    void RemoveChild(CSprite* child) override;
    void SortChildren() override {}
    void EraseDownTo(int) override {}
    void ChildDirty(CSprite*) override {}
    void SetTarget(CSprite*) override {}
    CSprite* GetTarget() const override { return nullptr; }
    int RedrawIfDirty(CSprite*) override { return 0; }
    int RenderAll(CSprite*) override { return 0; }
    void ShowChild(CSprite*) override {}
    void HideChild(CSprite*) override {}
    void ForgetHiddenChild(CSprite* child) override { RemoveChild(child); }
    void Update() override {}
    void MarkDirty() override {}
    void RequestFullRedraw() override {}

private:
    std::vector<CSprite*> myMembers;
};

/// The container that draws: keeps the screen layer's children and draws them onto the
/// current screen surface through a target sprite over it (owned). Children that follow the
/// view are placed through the current screen transform (Gfx::GetScreenTransform); the others
/// are drawn where they stand.
///
/// A frame repaints only what changed: the places a changed child (marked dirty, or newly
/// shown) covered and now covers. Every child over those places is drawn again, deepest first,
/// with blits kept inside them, and only those places are reported to the screen; a frame in
/// which nothing changed draws and reports nothing. The whole screen is drawn after a child is
/// hidden or removed, when the view or the screen changes, when a child keeps a saved
/// background, when a changed child draws in a way whose extent is not known (text, layers)
/// or covers the whole screen, on RequestFullRedraw and when the screen cannot keep blits
/// inside an area.
///
/// A changed child that draws alike an unchanged picture at the same place (a second copy of a
/// backdrop fading in or out over or under the backdrop) changes nothing on screen where that
/// picture lies in front of it, and only the places of the children between the two where it
/// lies in front of that picture: a pixel blitted, faded or not, over the same pixel stays as
/// it is.
///
/// When two whole-screen passes running both change something and a picture over the whole
/// screen changes (a fading full-screen veil), the screen keeps its pixels as they stand with
/// only the children behind both changes drawn: the underlay. Later whole-screen passes put it back and draw
/// only the children in front of it, until one of the children behind changes (the next pass keeps a new
/// one), a child leaves, or the view or the screen changes.
class CLayerImpl : public ISpriteContainer, public CSpriteLayer
{
public:
    /// Over the current screen surface (Gfx::GetScreen), which must outlive it.
    CLayerImpl();
    ~CLayerImpl() override;

    int GetType() const override { return SpriteTypeScreenLayer; }
    bool IsEmpty() const override { return CSpriteLayer::IsEmpty(); }
    void AddChild(CSprite* child) override;
    /// Hiding or removing a child reports the whole screen as changed.
    void RemoveChild(CSprite* child) override;
    void SortChildren() override { CSpriteLayer::SortChildren(); }
    void EraseDownTo(int depth) override { CSpriteLayer::EraseDownTo(depth); }
    void ChildDirty(CSprite* child) override { CSpriteLayer::ChildDirty(child); }
    /// The target is always the sprite over the screen.
    void SetTarget(CSprite*) override {}
    CSprite* GetTarget() const override;
    int RedrawIfDirty(CSprite* target) override;
    int RenderAll(CSprite* target) override;
    void ShowChild(CSprite* child) override;
    void HideChild(CSprite* child) override;
    void ForgetHiddenChild(CSprite* child) override { CSpriteLayer::ForgetHiddenChild(child); }
    /// Takes the current screen surface and draws what changed onto it.
    void Update() override;
    void MarkDirty() override {}
    /// The next Update draws the whole screen.
    void RequestFullRedraw() override { myFullRedraw = true; }

private:
    /// The target sprite: over the screen surface, which it never frees.
    class CScreenSprite;
    /// What the view transform did to a probe: a change means every scene sprite moves.
    struct CViewProbe
    {
        const CScreenTransform* transform = nullptr;
        bool identity = true;
        float values[8] = {};
        bool operator==(const CViewProbe& other) const;
    };

    /// Scene sprites through the current view transform, the others as they stand; with
    /// `report`, the changed places go to the screen.
    void DrawChild(CSprite* child, CSprite* target, bool report) const;
    void ReportDirtyRects(const CSprite* child) const;
    void ReportWholeScreen() const;
    /// Where the child lands on the screen; the whole screen when that is not known.
    CRect GetChildArea(const CSprite* child, const CScreenTransform& view, const CRect& screenRect) const;
    /// The places to repaint, apart from each other; false when the whole screen must be.
    bool CollectDamage(const CScreenTransform& view, const CRect& screenRect, std::vector<CRect>& damage) const;
    /// Whether the child draws its image blitted where its rectangle lies (moved by the view),
    /// as the sprite base does (no copy zoomed or turned by the view, no clip, no other kind),
    /// and a blit of it over its own pixels, faded or not, leaves them as they are.
    static bool DrawsPlainly(const CSprite* child, const CScreenTransform& view);
    /// Whether the two draw the same pixels of one image at the same place, moved alike by the
    /// view.
    static bool DrawnAlikeInPlace(const CSprite& child, const CSprite& other);
    /// The unchanged children, as indices of the visible list in its order, that draw plainly
    /// and unfaded: pictures another child may draw alike.
    std::vector<size_t> FindPlainPictures(const CScreenTransform& view) const;
    /// When the child at `index`, changed, draws alike one of the plain pictures at the same
    /// place: the places its change repaints (those of the children between where the picture
    /// lies behind it, none where it lies in front; where it was when it moved); else false.
    bool DamageOverAlikePicture(size_t index, const CRect& now, const CRect* shown,
                                const std::vector<size_t>& pictures, const CScreenTransform& view,
                                const CRect& screenRect, std::vector<CRect>& damage) const;
    /// Changed since the last pass: dirty, or newly shown.
    bool HasChanged(const CSprite* child) const;
    /// Draws every child over the places, each place on its own.
    void RepaintPlaces(const std::vector<CRect>& places, CGfxSurface& screen, const CScreenTransform& view);
    void RepaintWholeScreen();
    /// The whole screen over the underlay when it holds exactly the children behind the
    /// changes; else every child, keeping a new underlay.
    void RepaintOverUnderlay(const CScreenTransform& view, const CRect& screenRect);
    /// Erases and draws the children from the index `deepest` to the nearest, keeping the
    /// target's pixels as the underlay just before the child `keepBefore` is drawn.
    void DrawFrom(CSprite* target, size_t deepest, std::optional<size_t> keepBefore);
    /// Whether the child at `index`, faded, lies over a plain unfaded picture drawing alike at
    /// the same place with nothing between them where it lies, among the children this pass
    /// draws (up to `deepest`): blitted there, it would leave every pixel as it is. `areas`
    /// holds each child's screen area once the first faded child asks.
    bool FadesOverItsLikeness(size_t index, size_t deepest, const CScreenTransform& view, const CRect& screenRect,
                              std::vector<CRect>& areas) const;
    /// The deepest child changed since the last pass (dirty or newly shown), as an index of
    /// the visible list; none when nothing changed.
    std::optional<size_t> FindDeepestChange() const;
    /// Whether a changed picture covers the whole screen (a full-screen veil).
    bool AChangeCoversTheScreen(const CScreenTransform& view, const CRect& screenRect) const;
    bool UnderlayHoldsAChange() const;
    /// With `free`, the screen lets go of the kept pixels too.
    void ForgetUnderlay(CGfxSurface& screen, bool free);
    bool AnyChildKeepsBackground() const;
    /// Every child counts as drawn, at the place it now covers.
    void Settle(const CScreenTransform& view, const CRect& screenRect);
    static CViewProbe ProbeView(const CScreenTransform& view);

    bool myFullRedraw = true;
    std::unique_ptr<CScreenSprite> myScreenSprite;
    /// Where each child was drawn by the last pass (screen pixels).
    std::unordered_map<const CSprite*, CRect> myShownAreas;
    /// Children added or shown again since the last pass.
    std::vector<const CSprite*> myJoined;
    CViewProbe myLastView;
    /// The children behind the underlay, as the visible list ends; empty without one.
    std::vector<const CSprite*> myUnderlay;
    /// The deepest child changed on the last pass over the underlay; compared, never followed.
    const CSprite* myLastDeepestChange = nullptr;
    const CGfxSurface* myLastScreen = nullptr;
    CRect myLastScreenRect;
};

/// The one root layer: every loaded sprite joins it, and the graphics task draws it every
/// frame. It keeps no children itself but hands every layer operation to its container.
/// Deleting it deletes the container, which clears the children's links; a later
/// GetScreenLayer makes a new one.
class CScreenLayer : public CSpriteLayer, public CSingleton<CScreenLayer>
{
public:
    ~CScreenLayer() override;

    int GetType() const override { return SpriteTypeScreenLayer; }
    bool IsEmpty() const override { return myContainer->IsEmpty(); }
    int RedrawIfDirty(CSprite* target) override { return myContainer->RedrawIfDirty(target); }
    void Update() override { myContainer->Update(); }
    void MarkDirty() override { myContainer->MarkDirty(); }
    void AddChild(CSprite* child) override { myContainer->AddChild(child); }
    void RemoveChild(CSprite* child) override { myContainer->RemoveChild(child); }
    void SortChildren() override { myContainer->SortChildren(); }
    void EraseDownTo(int depth) override { myContainer->EraseDownTo(depth); }
    void ChildDirty(CSprite* child) override { myContainer->ChildDirty(child); }
    void SetTarget(CSprite* target) override { myContainer->SetTarget(target); }
    CSprite* GetTarget() const override { return myContainer->GetTarget(); }
    void HideChild(CSprite* child) override { myContainer->HideChild(child); }
    void ShowChild(CSprite* child) override { myContainer->ShowChild(child); }
    void ForgetHiddenChild(CSprite* child) override { myContainer->ForgetHiddenChild(child); }
    int RenderAll(CSprite* target) { return myContainer->RenderAll(target); }
    void RequestFullRedraw() { myContainer->RequestFullRedraw(); }

    /// Replaces (and deletes) the container; none puts a null container back.
    void SetContainer(std::unique_ptr<ISpriteContainer> container);
    ISpriteContainer& GetContainer() const { return *myContainer; }

private:
    friend class CSingleton<CScreenLayer>;
    CScreenLayer();

    std::unique_ptr<ISpriteContainer> myContainer;
};

/// The screen layer, created on first use.
inline CScreenLayer* GetScreenLayer()
{
    return &CScreenLayer::GetSingleton();
}
} // namespace tulk
