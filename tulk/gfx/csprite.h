#pragma once

#include "tulk/gfx/cpictureaccount.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <string>

namespace tulk
{
class CGfxSurface;
class CScreenTransform;
class CSpriteLayer;
class CXmlSerializer;

/// Type ids of the sprite kinds: the "type" attribute of descriptions and the factory's key.
enum SpriteType : int
{
    SpriteTypeBase = 0,
    SpriteTypeLayer = 1,
    SpriteTypeScreenLayer = 2,
    SpriteTypeText = 3,
    SpriteTypeAnimated = 4,
    SpriteTypeSlider = 5,
    SpriteTypeCollection = 6,
};

/// "sprite_base" .. "sprite_collection"; empty for any other id.
std::string SpriteTypeToName(int type);
/// Exact, case-sensitive; 0 for any other name.
int SpriteNameToType(const std::string& name);

/// Where a sprite turns about, made by the first SetCenterPoint or SetRotation.
struct CRotationData
{
    float radians = 0.0f;
    /// Relative to the sprite's top-left corner.
    float centreX = 0.0f;
    float centreY = 0.0f;
    /// The top-left corner of the unrotated sprite.
    float referenceX = 0.0f;
    float referenceY = 0.0f;
};

/// Base of everything drawn: an image placed at an integer rectangle of its layer's target,
/// with depth (smaller is nearer), alpha, optional scale and rotation, optional clip rectangle
/// and saved background. A sprite never draws on its own: its layer erases it, saves the
/// background under it and draws it. Images are freed only through the Gfx functions.
///
/// Every operation that changes what is drawn calls MarkDirty before the change, so the layer
/// erases the sprite where it was and redraws it (and everything nearer) on its next pass.
class CSprite
{
public:
    /// Redraw states: drawn, must be drawn, and must be drawn with its background restored.
    static constexpr int StateDrawn = 0;
    static constexpr int StateDirty = 1;
    static constexpr int StateErased = 2;

    /// Over the null image.
    CSprite();
    /// Over the surface (owned from now on; the null image when none), taking its size.
    explicit CSprite(CGfxSurface* image);
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    virtual int GetType() const { return SpriteTypeBase; }
    /// True only without any image pointer; the null image counts as an image.
    virtual bool IsEmpty() const { return myImage == nullptr; }
    virtual void Serialize(CXmlSerializer& serializer);
    virtual std::string GetName() const { return myName; }
    virtual void SetName(const std::string& name) { myName = name; }
    virtual void SetX(int x) { MoveTo(x, myRect.y); }
    virtual void SetY(int y) { MoveTo(myRect.x, y); }
    virtual void SetZ(int depth);
    virtual void SetRect(const CRect& rect);
    virtual int GetX() const { return myRect.x; }
    virtual int GetY() const { return myRect.y; }
    virtual int GetZ() const { return myDepth; }
    virtual CRect GetRect() const { return myRect; }
    /// Shows a part of the image (frames of a sheet); the sprite takes the part's size.
    virtual void SetImageRect(const CRect& rect);
    virtual CRect GetImageRect() const;
    /// Limits, in target coordinates, where Draw paints and the background is restored.
    virtual void SetClipRect(const CRect& rect);
    /// (0, 0, 0, 0) without a clip rectangle.
    virtual CRect GetClipRect() const;
    /// Draws the part inside `area`; 1 when something was blitted.
    virtual int Draw(CSprite* target, const CRect& area);
    /// Draws the whole sprite onto the target's image; 1 when something was blitted.
    virtual int Render(CSprite* target);
    virtual int RestoreBackground(CSprite* target);
    virtual int SaveBackground(CSprite* target);
    virtual int Erase(CSprite* target);
    virtual int RedrawIfDirty(CSprite* target);
    /// RedrawIfDirty with the sprite placed through the view: moved when the view only pans,
    /// drawn from a zoomed and turned copy of its image when the view zooms or turns (the copy
    /// is kept until the sprite changes or the view's zoom or turn does). Kinds that cannot be
    /// resampled are only moved, by where their centre goes.
    int RedrawThroughView(CSprite* target, const CScreenTransform& view);
    /// Whether RedrawThroughView draws the drawn image itself, only moved (the view neither
    /// zooms nor turns it), rather than a zoomed or turned copy of it.
    bool IsOnlyMovedInView(const CScreenTransform& view) const;
    /// Where RedrawThroughView would draw on the target (before the target's own corner is
    /// taken off): the moved rectangle, or a rectangle sure to hold the zoomed or turned copy.
    /// Empty when the view cannot place the sprite.
    CRect GetViewArea(const CScreenTransform& view) const;
    /// Scene sprites (the map, the level's world) follow the view transform when the screen
    /// layer draws them; the others (menus, widgets, cursors, counters) stay where they are on
    /// the screen. Off by default.
    virtual void SetFollowsView(bool follows);
    bool FollowsView() const { return myFollowsView; }
    /// Whether RedrawThroughView may draw a zoomed or turned copy of the drawn image; kinds
    /// that draw in their own way answer false and are only moved.
    virtual bool ResamplesInView() const
    {
        return GetType() == SpriteTypeBase || GetType() == SpriteTypeAnimated;
    }
    virtual void SetVisible(bool visible);
    virtual void Resize(int width, int height);
    /// Only the text sprite scales.
    virtual void SetScale(float, float) {}
    /// Turns the image; changes of less than one whole degree are ignored.
    virtual void SetAngle(float degrees);
    /// Turns about the rotation centre, which stays where it is on the target.
    virtual void SetRotation(float radians);
    virtual void SetAlpha(unsigned char alpha);
    virtual unsigned char GetAlpha() const { return myAlpha; }
    /// On: the alpha is applied while the image is blitted (CGfxSurface::BlitFaded) instead of
    /// through a faded copy of it, for pictures whose alpha changes on every step of an
    /// animation: an alpha change then copies nothing, and the target gets the same pixels.
    /// The drawn image is then unfaded. Off by default.
    void SetFadeOnBlit(bool on);
    /// Moves the top-left corner.
    virtual void MoveTo(int x, int y);
    /// Places the sprite by its centre, or by its rotation centre when it has one.
    virtual void MoveTo(const CVector2& point);
    virtual void MoveToInt(int x, int y) { MoveTo(CVector2(float(x), float(y))); }
    /// The rotation centre, relative to the top-left corner.
    virtual void SetCenterPoint(int centreX, int centreY);
    /// None until the first SetCenterPoint or SetRotation.
    virtual const CRotationData* GetRotationData() const { return myRotation.get(); }
    /// Animated sprites play the named animation; groups pass the name on.
    virtual void PlayAnimation(const std::string&) {}
    virtual void SetText(const std::string&) {}
    /// Surface parameter 128 of the image.
    virtual void SetSurfaceFlag(bool flag);
    /// Per-frame work of animated sprites (called by the tween updater when due) and layers.
    virtual void Update() {}
    /// Joins the layer (leaving the old one); none only clears the link.
    virtual void SetParent(CSpriteLayer* layer);
    /// The buffer itself is made by the next SetImage, Resize, SetAngle or SaveBackground.
    virtual void SetUseBackground(bool use) { myUsesBackground = use; }
    virtual void MarkDirty();
    /// Takes the surface (owned from now on) as drawn and source image, freeing the old ones.
    virtual void SetImage(CGfxSurface* surface);
    /// 0 when not dirty; 1 when the sprite is drawn where it was last drawn; else 2.
    virtual int GetDirtyRectCount() const;
    /// Index 1: where the sprite was last drawn; any other index: where it is drawn now.
    virtual CRect GetDirtyRect(int index) const;
    /// Turns a description's rectangle (and rotation centre) from the design space by the
    /// given thousandths; kinds with more geometry convert it too.
    virtual void ApplyDescriptionScale(int scaleX, int scaleY);

    /// The drawn image (the source image or its scaled, turned or faded copy).
    CGfxSurface* GetImage() const { return myImage; }
    CGfxSurface* GetSourceImage() const { return mySourceImage; }
    /// The sprite's centre, or its rotation centre, on the target.
    CVector2 GetCenterPosition() const;
    float GetRotationRadians() const;
    float GetAngle() const { return myAngle; }
    float GetScaleX() const { return myScaleX; }
    float GetScaleY() const { return myScaleY; }
    /// (dx, dy, dw, dh) added to the rectangle while drawing, so a turned image stays centred.
    CRect GetDrawOffset() const { return myDrawOffset; }
    /// The rectangle the image covers while drawn: the rectangle plus the draw offset.
    CRect GetDrawRect() const;
    CSpriteLayer* GetParent() const { return myParent; }
    CSpriteLayer* GetHiddenParent() const { return myHiddenParent; }
    int GetRedrawState() const { return myRedrawState; }
    bool IsDirty() const { return myDirty; }
    bool UsesBackground() const { return myUsesBackground; }
    CGfxSurface* GetBackgroundBuffer() const { return myBackground; }
    int GetDescriptionScaleX() const { return myDescriptionScaleX; }
    int GetDescriptionScaleY() const { return myDescriptionScaleY; }
    /// Called by a layer that goes away: both links to it are cleared, the layer is not told.
    void DetachFromLayer();
    /// The picture account current when the sprite was made (none outside every account).
    /// While the sprite shows, in a layer, it holds the screen area it covers on that
    /// account's Shown meter; one the account refuses stays hidden, as by SetVisible(false).
    const std::shared_ptr<CPictureAccount>& GetPictureAccount() const { return myPictureAccount; }
    /// The screen area the sprite holds on its account while it shows.
    int64_t GetShownPixels() const { return myShownCharge.GetPixels(); }
    /// Drawn and clean: for kinds that draw in their own way, and for a layer that has drawn
    /// everything a pass needed.
    void MarkDrawn()
    {
        myRedrawState = StateDrawn;
        myDirty = false;
    }
    /// Drawn and clean where it now lies, as a redraw leaves it: for a layer that found the
    /// sprite's pixels on the target already.
    void FinishRedraw();

    /// Whether sprites made over an image or read with "BackgroundUsage" get a background
    /// buffer. Off at start; the graphics task turns it off when it starts.
    static void SetBackgroundBuffers(bool on) { ourBackgroundBuffers = on; }
    static bool GetBackgroundBuffers() { return ourBackgroundBuffers; }

protected:
    /// Frees a surface through the Gfx functions; the null image and the screen are never freed.
    static void FreeSurface(CGfxSurface* surface);
    /// Replaces the background buffer by one of the drawn image's size (or drops it).
    void RemakeBackground();
    /// The drawn image rebuilt from the source image: resized to the given size, then turned
    /// by the angle and faded by the alpha.
    void RebuildDerivedImage(int width, int height);
    /// The same at the size the scale factors give (both of them, whichever differs from 1).
    void RebuildDerivedImage();
    /// Whether the copies RebuildDerivedImage would make at that size fit together in the
    /// picture account they are charged to (always without one); when not, the account counts
    /// the refusal.
    bool DerivedCopiesFit(int width, int height) const;
    /// Sets the rectangle without telling the layer (descriptions are read before joining one).
    void SetRectQuiet(const CRect& rect) { myRect = rect; }
    void SetDepthQuiet(int depth) { myDepth = depth; }
    /// Records the angle without turning the image (groups turn their members instead).
    void SetAngleQuiet(float degrees) { myAngle = degrees; }
    /// Lets go of both images without freeing them (they belong to someone else); the sprite
    /// is left over the null image.
    void DropImages();

private:
    /// The zoomed and turned copy of the drawn image that RedrawThroughView blits, and what
    /// it was made from.
    struct CViewCopy
    {
        ~CViewCopy();
        const CGfxSurface* source = nullptr;
        int sourceWidth = 0;
        int sourceHeight = 0;
        int width = 0;
        int height = 0;
        float radians = 0.0f;
        CGfxSurface* copy = nullptr;
    };

    /// How the view places the sprite: not at all, moved by (dx, dy), or as a copy of the
    /// given size and turn centred on `middle`.
    struct CViewPlacement
    {
        enum class Kind
        {
            None,
            Moved,
            Copy,
        };
        Kind kind = Kind::None;
        int dx = 0;
        int dy = 0;
        CVector2 middle;
        int width = 0;
        int height = 0;
        float radians = 0.0f;
    };

    CViewPlacement PlaceInView(const CScreenTransform& view) const;
    /// Draws the view copy centred on `middle` (target coordinates of the view).
    int RenderViewCopy(CSprite* target, const CVector2& middle, int width, int height, float radians);
    /// The draw offset that centres the drawn image on `middle`.
    CRect TurnedDrawOffset(const CVector2& middle) const;
    void ReadDescription(CXmlSerializer& serializer);
    void WriteDescription(CXmlSerializer& serializer);
    /// A blit of the image's part `source` (relative to the image) to `destination` on the target.
    int BlitOnto(CSprite* target, const CRect& source, const CRect& destination);
    /// A blit of an image of this sprite (the drawn image or its view copy), faded by the
    /// alpha when the sprite fades on blit.
    int BlitAtAlpha(CGfxSurface& image, CGfxSurface* target, const CRect& source,
                    const CRect& destination) const;
    bool IsScreen(const CGfxSurface* surface) const;
    void LoadDescriptionImage(const std::string& fileName, int localised);
    /// Holds the area the sprite covers while it is in a layer and gives it back when it is
    /// not; past the account's limit the sprite leaves its layer, hidden.
    void UpdateShownCharge();

    static inline bool ourBackgroundBuffers = false;

    CSpriteLayer* myParent = nullptr;
    CSpriteLayer* myHiddenParent = nullptr;
    CGfxSurface* myImage = nullptr;
    CGfxSurface* mySourceImage = nullptr;
    CGfxSurface* myBackground = nullptr;
    bool myUsesBackground = false;
    CRect myRect;
    std::unique_ptr<CRect> myClipRect;
    int myDepth = 100;
    float myScaleX = 1.0f;
    float myScaleY = 1.0f;
    CRect myDrawOffset;
    unsigned char myAlpha = 255;
    bool myFadesOnBlit = false;
    float myAngle = 0.0f;
    int myRedrawState = StateDrawn;
    CRect myPreviousRect;
    bool myDirty = false;
    std::string myName;
    std::unique_ptr<CRotationData> myRotation;
    bool myFollowsView = false;
    std::unique_ptr<CViewCopy> myViewCopy;
    int myDescriptionScaleX = 1000;
    int myDescriptionScaleY = 1000;
    std::shared_ptr<CPictureAccount> myPictureAccount = CPictureAccount::GetCurrent();
    CPictureCharge myShownCharge;
};
} // namespace tulk
