/*
 * Implements the base sprite: a picture placed at a rectangle on a parent layer and drawn from a
 * derived image, which is the source image resized, turned and faded as needed. The layer drives
 * drawing through MarkDirty, Erase and RedrawIfDirty. A sprite with a background buffer copies the
 * target's pixels under itself before drawing and puts them back when erased. Derived copies are
 * checked against a picture account before any is made. While the sprite has a parent, its shown
 * area is charged to that account, and a refused charge hides the sprite. Rotation keeps a turn
 * centre and a reference corner so the picture turns about a fixed point.
 */
#include "tulk/gfx/csprite.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/cspritelayer.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/gfx/imageresampling.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/xml/ctypedvalue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tulk
{
namespace
{
constexpr float DegreesPerRadian = 57.29578f;
constexpr float RadiansPerDegree = 0.017453292f;
/// Turns of at most this many radians are not redrawn (physics nudges bodies every frame).
constexpr float SmallestTurnRadians = 0.000075f;
/// A background buffer up to this much larger than the sprite is reused.
constexpr int BackgroundSlackPixels = 20;
/// Surface parameter that SetSurfaceFlag sets.
constexpr int SurfaceFlagParameter = 128;

// Indexed by sprite type number. SpriteTypeToName and SpriteNameToType convert through the
// position in this table.
const std::array<const char*, 7> TypeNames = {"sprite_base",      "sprite_layer",    "sprite_screenlayer",
                                              "sprite_text",      "sprite_animated", "sprite_slider",
                                              "sprite_collection"};

/// Moves the start of `destination` (and `source` with it) into the clip rectangle, and cuts
/// the size at the clip's far edges.
void ClampToClip(const CRect& clip, CRect& source, CRect& destination)
{
    if (destination.x < clip.x)
    {
        source.x += clip.x - destination.x;
        destination.x = clip.x;
    }
    if (destination.y < clip.y)
    {
        source.y += clip.y - destination.y;
        destination.y = clip.y;
    }
    if (destination.x + destination.w > clip.x + clip.w)
        destination.w = clip.x + clip.w - destination.x;
    if (destination.y + destination.h > clip.y + clip.h)
        destination.h = clip.y + clip.h - destination.y;
    // The source takes the clipped size, so the blit copies pixel for pixel.
    source.w = destination.w;
    source.h = destination.h;
}
} // namespace

std::string SpriteTypeToName(int type)
{
    // Type numbers outside the table give an empty name rather than reading past it.
    if (type < 0 || type >= int(TypeNames.size()))
        return std::string();
    return TypeNames[size_t(type)];
}

int SpriteNameToType(const std::string& name)
{
    for (size_t i = 0; i < TypeNames.size(); ++i)
        if (name == TypeNames[i])
            return int(i);
    // Any name that is not in the table gives the base type.
    return SpriteTypeBase;
}

CSprite::CSprite() : myImage(GetNullImage()), mySourceImage(GetNullImage()) {}

CSprite::CSprite(CGfxSurface* image)
    : myImage(image ? image : GetNullImage()), mySourceImage(myImage), myRect(myImage->GetRect())
{
    // Background buffers are only made when they are switched on for all sprites. The screen
    // surface never gets one.
    if (ourBackgroundBuffers && !IsScreen(myImage))
    {
        myBackground = Gfx::NewColorKeyedBuffer(myRect.w, myRect.h, Gfx::ColorKey);
        myUsesBackground = true;
    }
}

// The sprite is unhooked from tweens, its layer and any layer that hid it before its surfaces go,
// so none of them keeps a pointer to it.
CSprite::~CSprite()
{
    if (CTweenUpdater::SingletonExists())
        GetTweenUpdater().RemoveTweensOfSprite(this);
    if (myParent)
        myParent->RemoveChild(this);
    // A hidden sprite is still listed by the layer that hid it; it must not stay there.
    if (myHiddenParent)
        myHiddenParent->ForgetHiddenChild(this);
    // The source is freed on its own only when a derived copy replaced it as the drawn image, so a
    // shared surface is not freed twice.
    if (mySourceImage != myImage)
        FreeSurface(mySourceImage);
    FreeSurface(myImage);
    FreeSurface(myBackground);
}

void CSprite::FreeSurface(CGfxSurface* surface)
{
    // Null, the screen and static surfaces are left alone.
    if (!surface || surface == Gfx::GetScreen() || surface->IsStatic())
        return;
    // A sprite may outlive the graphics task (a game object released at shut-down): its
    // images are still plain surfaces, freed without a factory rather than leaked.
    if (Gfx::GetFactory())
        Gfx::FreeImage(surface);
    else
        DeleteSurface(surface);
}

bool CSprite::IsScreen(const CGfxSurface* surface) const
{
    return surface != nullptr && surface == Gfx::GetScreen();
}

void CSprite::SetZ(int depth)
{
    if (depth == myDepth)
        return;
    // Without a parent there is no drawing order to keep, so only the value changes.
    if (!myParent)
    {
        myDepth = depth;
        return;
    }
    // Both the old and the new depth must be repainted. Erasing runs down to the larger of the two
    // depths (7 for a move from 3 to 7), once before the layer re-sorts and once after.
    const int deepest = std::max(depth, myDepth);
    MarkDirty();
    myParent->EraseDownTo(deepest);
    myDepth = depth;
    myParent->SortChildren();
    myParent->EraseDownTo(deepest);
}

void CSprite::SetRect(const CRect& rect)
{
    if (rect == myRect)
        return;
    MarkDirty();
    myRect = rect;
}

void CSprite::SetImageRect(const CRect& rect)
{
    if (!myImage || rect == myImage->GetRect())
        return;
    MarkDirty();
    myImage->SetRect(rect);
    // The sprite's size follows the image's new rectangle, and its position stays.
    myRect.w = myImage->GetWidth();
    myRect.h = myImage->GetHeight();
    UpdateShownCharge();
}

CRect CSprite::GetImageRect() const
{
    return myImage ? myImage->GetRect() : CRect();
}

void CSprite::SetClipRect(const CRect& rect)
{
    // The clip is allocated on first use. A first rectangle equal to a default CRect therefore
    // returns without marking dirty.
    if (!myClipRect)
        myClipRect = std::make_unique<CRect>();
    if (*myClipRect == rect)
        return;
    MarkDirty();
    *myClipRect = rect;
}

CRect CSprite::GetClipRect() const
{
    // With no clip set, a default rectangle is returned.
    return myClipRect ? *myClipRect : CRect();
}

CRect CSprite::GetDrawRect() const
{
    // The draw offset is added field by field, so a turned image is drawn shifted and grown. For
    // example, rect 10,10,20,20 with offset -2,-2,4,4 draws at 8,8,24,24.
    return CRect(myRect.x + myDrawOffset.x, myRect.y + myDrawOffset.y, myRect.w + myDrawOffset.w,
                 myRect.h + myDrawOffset.h);
}

int CSprite::BlitOnto(CSprite* target, const CRect& source, const CRect& destination)
{
    CGfxSurface* targetImage = target ? target->GetImage() : nullptr;
    // Returns 1 when something was drawn and 0 when nothing was, including for an empty
    // destination.
    if (!myImage || !targetImage || destination.w <= 0 || destination.h <= 0)
        return 0;
    return BlitAtAlpha(*myImage, targetImage, source, destination);
}

int CSprite::BlitAtAlpha(CGfxSurface& image, CGfxSurface* target, const CRect& source,
                         const CRect& destination) const
{
    // With fade-on-blit, the alpha is applied while copying. Otherwise the derived image already
    // carries the fade.
    const bool drawn = myFadesOnBlit && myAlpha != 255 ? image.BlitFaded(target, source, destination, myAlpha)
                                                       : image.Blit(target, source, destination);
    return drawn ? 1 : 0;
}

int CSprite::Render(CSprite* target)
{
    if (!target || IsEmpty() || myAlpha == 0)
        return 0;
    // The whole draw rectangle is placed relative to the target's own rectangle. A sprite at 50,40
    // on a layer at 10,10 lands at 40,30.
    const CRect area = GetDrawRect();
    const CRect origin = target->GetRect();
    return BlitOnto(target, CRect(0, 0, area.w, area.h),
                    CRect(area.x - origin.x, area.y - origin.y, area.w, area.h));
}

int CSprite::Draw(CSprite* target, const CRect& area)
{
    if (!target || IsEmpty() || myAlpha == 0)
        return 0;
    const CRect drawn = GetDrawRect();
    CRect part = area;
    // Only the part of the requested area that the sprite covers is drawn. The source is that
    // part's offset inside the sprite.
    part.Clip(drawn);
    if (part.w <= 0 || part.h <= 0)
        return 0;
    const CRect origin = target->GetRect();
    CRect destination(part.x - origin.x, part.y - origin.y, part.w, part.h);
    CRect source(part.x - drawn.x, part.y - drawn.y, part.w, part.h);
    if (myClipRect)
        ClampToClip(*myClipRect, source, destination);
    return BlitOnto(target, source, destination);
}

int CSprite::SaveBackground(CSprite* target)
{
    if (!target || IsEmpty() || !myUsesBackground)
        return 0;
    const CRect area = GetDrawRect();
    // This is recorded even when nothing is copied, so the next restore knows where the sprite was
    // drawn.
    myPreviousRect = area;
    const CRect origin = target->GetRect();
    // The overlap test is open at the edges. On a target spanning 0 to 100, a 20-wide sprite
    // overlaps for x from -19 to 99.
    const bool overlaps = origin.x - area.w < area.x && area.x < origin.x + origin.w &&
                          origin.y - area.h < area.y && area.y < origin.y + origin.h;
    if (!overlaps || !target->GetImage())
        return 0;
    // The buffer is reused while it is at least the sprite's size and at most 20 pixels larger
    // each way. Otherwise it is made again at the exact size.
    if (!myBackground || myBackground->GetWidth() < area.w || myBackground->GetHeight() < area.h ||
        myBackground->GetWidth() > area.w + BackgroundSlackPixels ||
        myBackground->GetHeight() > area.h + BackgroundSlackPixels)
    {
        FreeSurface(myBackground);
        myBackground = Gfx::NewColorKeyedBuffer(area.w, area.h, Gfx::ColorKey);
    }
    target->GetImage()->Blit(myBackground, CRect(area.x - origin.x, area.y - origin.y, area.w, area.h),
                             CRect(0, 0, area.w, area.h));
    return 1;
}

int CSprite::RestoreBackground(CSprite* target)
{
    if (!target || IsEmpty() || !myBackground || !target->GetImage())
        return 0;
    const CRect origin = target->GetRect();
    CRect destination(myPreviousRect.x - origin.x, myPreviousRect.y - origin.y, myPreviousRect.w,
                      myPreviousRect.h);
    CRect source(0, 0, myPreviousRect.w, myPreviousRect.h);
    if (myClipRect)
    {
        const CRect& clip = *myClipRect;
        // Nothing is put back when the old rectangle lies wholly outside the clip.
        const bool overlaps = clip.x - destination.w < destination.x && destination.x < clip.x + clip.w &&
                              clip.y - destination.h < destination.y && destination.y < clip.y + clip.h;
        if (!overlaps)
            return 0;
        ClampToClip(clip, source, destination);
    }
    if (destination.w <= 0 || destination.h <= 0)
        return 0;
    return myBackground->Blit(target->GetImage(), source, destination) ? 1 : 0;
}

int CSprite::Erase(CSprite* target)
{
    // A second erase reports success without touching the target, so the background is restored
    // only once.
    if (myRedrawState == StateErased)
        return 1;
    if (IsEmpty())
        return 0;
    // The sprite is marked erased even when no background could be restored.
    myRedrawState = StateErased;
    return RestoreBackground(target);
}

int CSprite::RedrawIfDirty(CSprite* target)
{
    // A sprite that is already drawn is skipped. The background is saved before drawing, so the
    // next erase can put it back.
    if (IsEmpty() || myRedrawState == StateDrawn)
        return 0;
    SaveBackground(target);
    Render(target);
    // Kept with or without a background buffer: it is where the next change must be repainted.
    myPreviousRect = GetDrawRect();
    myRedrawState = StateDrawn;
    myDirty = false;
    return 1;
}

void CSprite::SetVisible(bool visible)
{
    if (!visible)
    {
        // Hiding needs a parent. MarkDirty runs while the parent is still set, because it reports
        // to the parent. The sprite then moves to myHiddenParent and gives back its shown charge.
        if (!myParent)
            return;
        MarkDirty();
        myParent->HideChild(this);
        myHiddenParent = myParent;
        myParent = nullptr;
        myShownCharge.Release();
        return;
    }
    MarkDirty();
    // Showing a sprite that was not hidden only marks it dirty.
    if (!myHiddenParent)
        return;
    CSpriteLayer* layer = myHiddenParent;
    myHiddenParent = nullptr;
    layer->ShowChild(this);
    myParent = layer;
    MarkDirty();
    // The shown area is charged again. If the account refuses, the sprite is hidden once more.
    UpdateShownCharge();
}

void CSprite::RemakeBackground()
{
    if (!myUsesBackground)
        return;
    FreeSurface(myBackground);
    // The buffer is sized to the current derived image, which Resize and SetAngle rebuild just
    // before calling this.
    myBackground = Gfx::NewColorKeyedBuffer(myImage->GetWidth(), myImage->GetHeight(), Gfx::ColorKey);
}

bool CSprite::DerivedCopiesFit(int width, int height) const
{
    const std::shared_ptr<CPictureAccount>& account = mySourceImage->GetCopyAccount();
    // Without a copy account there is no limit to check.
    if (!account)
        return true;
    // The pixels of each copy the chain makes, in order; each is held with the one it is made
    // from while it is made.
    std::array<int64_t, 3> copies{};
    size_t count = 0;
    int w = mySourceImage->GetWidth();
    int h = mySourceImage->GetHeight();
    if (width != w || height != h)
    {
        // Sizes below 1 are counted as 1.
        w = std::max(width, 1);
        h = std::max(height, 1);
        copies[count++] = int64_t(w) * h;
    }
    if (myAngle != 0.0f)
    {
        const CRotatedSize turned = RotatedSize(w, h, myAngle, 1.0);
        w = turned.width;
        h = turned.height;
        copies[count++] = int64_t(w) * h;
    }
    if (myAlpha != 255 && myAlpha != 0 && !myFadesOnBlit)
        copies[count++] = int64_t(w) * h;
    // The peak is the largest pair of neighbouring copies. For example, a 100 x 50 source resized
    // to 200 x 100 and then faded without fade-on-blit counts 20000 and 20000. That gives a peak
    // of 40000, because the faded copy is made while the resized one is still held.
    int64_t most = 0;
    for (size_t i = 0; i < count; ++i)
        most = std::max(most, copies[i] + (i > 0 ? copies[i - 1] : 0));
    // Taken and given back at once: a chain that does not fit is refused as its copy would be
    // (counted, and the first refusal of the account logged).
    CPictureCharge probe;
    return probe.Take(account, CPictureAccount::Held, most, [w, h]
                      { return "a " + std::to_string(w) + " x " + std::to_string(h) + " copy of a picture"; });
}

void CSprite::RebuildDerivedImage(int width, int height)
{
    // The old derived copy is freed first. The source is never freed here.
    if (myImage != mySourceImage)
        FreeSurface(myImage);
    // When the copies cannot all be held, none is made: made one by one, the last refused would
    // give back the ones before it for the next sprite to make again, and every member of a
    // collection past its owner's budget would make its resized copy at every step of a fade.
    if (!DerivedCopiesFit(width, height))
    {
        // After a refusal the sprite draws the null image until the next rebuild.
        myImage = GetNullImage();
        return;
    }
    CGfxSurface* image = mySourceImage;
    // Each step frees the copy before it but never the source. At most two copies are held at
    // once, which is the peak DerivedCopiesFit checked.
    const auto replace = [this, &image](CGfxSurface* next)
    {
        if (image != mySourceImage)
            FreeSurface(image);
        image = next;
    };
    // The steps run in the order resize, turn, fade. This is the same order DerivedCopiesFit
    // counts in.
    if (width != mySourceImage->GetWidth() || height != mySourceImage->GetHeight())
        replace(image->ResizedCopy(width, height));
    if (myAngle != 0.0f)
        replace(image->RotatedCopy(myAngle));
    if (myAlpha != 255 && myAlpha != 0 && !myFadesOnBlit)
        replace(image->AlphaCopy(myAlpha));
    myImage = image;
}

void CSprite::RebuildDerivedImage()
{
    // Rounded: a size that Resize set comes back exactly through its float scale.
    RebuildDerivedImage(int(float(mySourceImage->GetWidth()) * myScaleX + 0.5f),
                        int(float(mySourceImage->GetHeight()) * myScaleY + 0.5f));
}

void CSprite::Resize(int width, int height)
{
    if (IsEmpty() || (width == myRect.w && height == myRect.h))
        return;
    MarkDirty();
    const int sourceWidth = mySourceImage->GetWidth();
    const int sourceHeight = mySourceImage->GetHeight();
    // The scale is kept relative to the source, so later turns and fades rebuild at this size. A
    // width of 150 from a 100-pixel source gives 1.5. A source of zero width keeps a scale of 1.
    myScaleX = sourceWidth > 0 ? float(width) / float(sourceWidth) : 1.0f;
    myScaleY = sourceHeight > 0 ? float(height) / float(sourceHeight) : 1.0f;
    RebuildDerivedImage(width, height);
    RemakeBackground();
    // The rectangle takes the derived image's size, which after a turn can be larger than the
    // requested size.
    myRect.w = myImage->GetWidth();
    myRect.h = myImage->GetHeight();
    myDrawOffset = CRect();
    UpdateShownCharge();
}

void CSprite::SetAngle(float degrees)
{
    // Less than a whole degree changes nothing; a turn that is no number neither.
    if (IsEmpty() || !(std::fabs(myAngle - degrees) >= 1.0f))
        return;
    MarkDirty();
    myAngle = degrees;
    RebuildDerivedImage();
    RemakeBackground();
    myDrawOffset = CRect();
}

void CSprite::SetAlpha(unsigned char alpha)
{
    if (IsEmpty() || alpha == myAlpha)
        return;
    // Marked even for 0, so the layer repaints where the sprite was.
    MarkDirty();
    myAlpha = alpha;
    // The drawn image holds no fade: nothing to rebuild.
    if (myFadesOnBlit)
        return;
    // At 0 nothing is drawn, so the derived copy is dropped and the source stands in. A later
    // nonzero alpha or a change of fade-on-blit rebuilds the copy.
    if (alpha == 0)
    {
        if (myImage != mySourceImage)
            FreeSurface(myImage);
        myImage = mySourceImage;
        return;
    }
    RebuildDerivedImage();
}

void CSprite::SetFadeOnBlit(bool on)
{
    if (on == myFadesOnBlit)
        return;
    MarkDirty();
    myFadesOnBlit = on;
    // The drawn image gains or loses its fade (and after an alpha of 0, which dropped the
    // derived image, gets its size and turn back); at 255 it holds no fade either way.
    if (!IsEmpty() && myAlpha != 255)
        RebuildDerivedImage();
}

void CSprite::SetCenterPoint(int centreX, int centreY)
{
    if (!myRotation)
        myRotation = std::make_unique<CRotationData>();
    myRotation->centreX = float(centreX);
    myRotation->centreY = float(centreY);
    // The current corner is kept as the reference. SetRotation turns the middle of the rectangle
    // placed at this corner about the centre.
    myRotation->referenceX = float(myRect.x);
    myRotation->referenceY = float(myRect.y);
    // The stored radians run opposite to the angle in degrees. An angle of 90 gives (360 - 90) x
    // 0.01745, about 4.71.
    myRotation->radians = (360.0f - myAngle) * RadiansPerDegree;
}

void CSprite::SetRotation(float radians)
{
    // A turn that is no number, or none in degrees, leaves the picture as it is.
    if (IsEmpty() || radians == 0.0f || !std::isfinite(radians * DegreesPerRadian))
        return;
    if (!myRotation)
        SetCenterPoint(int((float(myRect.w) + 1.0f) * 0.5f), int((float(myRect.h) + 1.0f) * 0.5f));
    // Turns within 0.000075 radians of the stored turn are ignored.
    if (std::fabs(myRotation->radians - radians) <= SmallestTurnRadians)
        return;
    // The centre is in target coordinates. The middle comes from the reference corner, which
    // MoveTo with a point shifts along with the sprite.
    const CVector2 centre(float(myRect.x) + myRotation->centreX, float(myRect.y) + myRotation->centreY);
    CVector2 middle(myRotation->referenceX + float(myRect.w) * 0.5f,
                    myRotation->referenceY + float(myRect.h) * 0.5f);
    middle.RotateAbout(centre, radians);
    // For example, 0.5 radians gives 360 - 28.6, about 331.4 degrees.
    const float degrees = 360.0f - radians * DegreesPerRadian;
    // A turn that keeps the turned image (changes below a whole degree) and its place on
    // the target changes nothing drawn: swaying scenery then costs no redraw.
    const bool sameImage = std::fabs(myAngle - degrees) < 1.0f;
    if (sameImage && TurnedDrawOffset(middle) == myDrawOffset)
    {
        myRotation->radians = radians;
        return;
    }
    MarkDirty();
    // When the image stays the same, SetAngle returns at its own one-degree test. The draw offset
    // below is still updated.
    SetAngle(degrees);
    myRotation->radians = radians;
    myDrawOffset = TurnedDrawOffset(middle);
}

CRect CSprite::TurnedDrawOffset(const CVector2& middle) const
{
    // The offset centres the turned image on the turned middle: its corner relative to the
    // rectangle, then its growth in size. With middle 60,60, a 30 x 30 image and a 20 x 20
    // rectangle at 50,50, int(-4.5) gives -4,-4,10,10.
    const int width = myImage->GetWidth();
    const int height = myImage->GetHeight();
    return CRect(int(middle.x - float(width) * 0.5f + 0.5f - float(myRect.x)),
                 int(middle.y - float(height) * 0.5f + 0.5f - float(myRect.y)), width - myRect.w,
                 height - myRect.h);
}

void CSprite::MoveTo(int x, int y)
{
    if (x == myRect.x && y == myRect.y)
        return;
    MarkDirty();
    myRect.x = x;
    myRect.y = y;
}

void CSprite::MoveTo(const CVector2& point)
{
    // The point becomes the sprite's centre. Without rotation data this is the middle of the
    // rectangle, so (100, 100) with a 20 x 20 rectangle lands at 89,89. With rotation data it is
    // the turn centre.
    if (!myRotation)
    {
        MoveTo(int(point.x - (float(myRect.w) + 1.0f) * 0.5f),
               int(point.y - (float(myRect.h) + 1.0f) * 0.5f));
        return;
    }
    const int x = int(point.x - myRotation->centreX + 0.5f);
    const int y = int(point.y - myRotation->centreY + 0.5f);
    // The reference corner moves by the same amount, so later turns stay about the new place.
    myRotation->referenceX += float(x - myRect.x);
    myRotation->referenceY += float(y - myRect.y);
    MoveTo(x, y);
}

void CSprite::SetSurfaceFlag(bool flag)
{
    // Only this sprite's own drawn image gets the parameter. The parameter is not kept for images
    // made later.
    if (myImage)
        myImage->SetParameter(SurfaceFlagParameter, CTypedValue(flag));
}

void CSprite::SetParent(CSpriteLayer* layer)
{
    // A layer inside itself would draw itself for ever.
    if (layer == this)
        return;
    // The old parent loses the sprite only when a new one is given. SetParent(nullptr) just clears
    // the pointer.
    if (myParent && layer)
        myParent->RemoveChild(this);
    if (myHiddenParent && layer)
    {
        myHiddenParent->ForgetHiddenChild(this);
        myHiddenParent = nullptr;
    }
    // The erased state makes the new layer draw the sprite at its next redraw.
    myRedrawState = StateErased;
    myParent = layer;
    if (layer)
        layer->AddChild(this);
    UpdateShownCharge();
}

void CSprite::DetachFromLayer()
{
    // Both layer links are cleared without calling into either layer, and the shown charge is
    // given back.
    myParent = nullptr;
    myHiddenParent = nullptr;
    myShownCharge.Release();
}

void CSprite::UpdateShownCharge()
{
    const int type = GetType();
    // Layers are never charged, and neither is a sprite that is off every layer or has no account.
    if (!myParent || !myPictureAccount || type == SpriteTypeLayer || type == SpriteTypeScreenLayer)
    {
        myShownCharge.Release();
        return;
    }
    const int64_t area = CPictureAccount::ShownArea(myRect.w, myRect.h);
    // An unchanged area keeps the current charge.
    if (area == myShownCharge.GetPixels())
        return;
    const CRect shown = myRect;
    if (myShownCharge.Take(myPictureAccount, CPictureAccount::Shown, area,
                           [shown] {
                               return "a " + std::to_string(shown.w) + " x " + std::to_string(shown.h) +
                                      " picture shown";
                           }))
        return;
    // A refused charge hides the sprite. The base SetVisible is called directly, so overrides do
    // not run here.
    CSprite::SetVisible(false);
}

void CSprite::MarkDirty()
{
    // The sprite is reported to its layer only once until a redraw clears myDirty. Without a
    // parent nothing is recorded.
    if (!myParent || myDirty)
        return;
    myParent->ChildDirty(this);
    myDirty = true;
}

void CSprite::SetImage(CGfxSurface* surface)
{
    if (!surface)
        surface = GetNullImage();
    if (surface == myImage)
        return;
    MarkDirty();
    // Setting the source back only drops the derived copy.
    if (surface == mySourceImage)
    {
        FreeSurface(myImage);
        myImage = mySourceImage;
        return;
    }
    // Otherwise the new surface becomes both the source and the drawn image, and the old ones are
    // freed.
    if (mySourceImage != myImage)
        FreeSurface(mySourceImage);
    FreeSurface(myImage);
    // The background buffer follows the new size. A sprite switched to the screen stops using one.
    if (myUsesBackground)
    {
        FreeSurface(myBackground);
        myBackground = nullptr;
        if (IsScreen(surface))
            myUsesBackground = false;
        else
            myBackground = Gfx::NewColorKeyedBuffer(surface->GetWidth(), surface->GetHeight(), Gfx::ColorKey);
    }
    myImage = surface;
    mySourceImage = surface;
    myRect.w = surface->GetWidth();
    myRect.h = surface->GetHeight();
    myDrawOffset = CRect();
    UpdateShownCharge();
}

void CSprite::ApplyDescriptionScale(int scaleX, int scaleY)
{
    myDescriptionScaleX = scaleX;
    myDescriptionScaleY = scaleY;
    // The position is scaled by the fixed design-to-screen factors and the size by the given ones,
    // each divided by ScaleUnit.
    SetRect(CRect(myRect.x * DesignToScreenX / ScaleUnit, myRect.y * DesignToScreenY / ScaleUnit,
                  myRect.w * scaleX / ScaleUnit, myRect.h * scaleY / ScaleUnit));
    if (myRotation)
    {
        const float centreX = myRotation->centreX;
        const float centreY = myRotation->centreY;
        // The centre is scaled by the factors times 0.001, so 10 with a factor of 1500 gives 15.
        // SetCenterPoint also resets the reference corner to the new position.
        SetCenterPoint(int(float(scaleX) * centreX * 0.001f), int(float(scaleY) * centreY * 0.001f));
    }
}

void CSprite::DropImages()
{
    // Both pointers move to the null image without the old surfaces being freed.
    myImage = GetNullImage();
    mySourceImage = myImage;
}

int CSprite::GetDirtyRectCount() const
{
    // A dirty sprite reports its current draw rectangle. If that differs from the previous one, it
    // reports the previous rectangle too, at index 1.
    if (!myDirty)
        return 0;
    return GetDrawRect() == myPreviousRect ? 1 : 2;
}

CRect CSprite::GetDirtyRect(int index) const
{
    return index == 1 ? myPreviousRect : GetDrawRect();
}

CVector2 CSprite::GetCenterPosition() const
{
    if (myRotation)
        return CVector2(float(myRect.x) + myRotation->centreX, float(myRect.y) + myRotation->centreY);
    return CVector2(float(myRect.x) + float(myRect.w) * 0.5f, float(myRect.y) + float(myRect.h) * 0.5f);
}

float CSprite::GetRotationRadians() const
{
    if (myRotation)
        return myRotation->radians;
    // Without rotation data, the radians come from the angle. For example, 270 degrees gives about
    // 1.57.
    if (myAngle == 0.0f)
        return 0.0f;
    return (360.0f - myAngle) * RadiansPerDegree;
}
} // namespace tulk
