/*
 * Implements the text sprite: each draw lays its text out with its own font straight onto the
 * target, inside the font rectangle shifted by the sprite's position relative to the target, and
 * keeps the point where the text ended. A backdrop, when present, is kept at the text sprite's
 * place and one depth step away, and gets its size, alpha, surface flag and animation names.
 * Serialize reads or writes the base sprite, then the text fields, then the font and backdrop by
 * file name. Edits of text, font or backdrop mark the sprite dirty only when something actually
 * changes.
 */
#include "tulk/gfx/ctextsprite.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cogffontloader.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/util/datafilename.h"
#include "tulk/xml/cxmlserializer.h"

namespace tulk
{
namespace
{
// Indexed by alignment id, so the order must follow TextAlignment: left 0, center 1, right 2,
// justify 3.
const char* const AlignmentNames[] = {"left", "center", "right", "justify"};
/// Surface parameter of the flag that SetSurfaceFlag passes on.
constexpr int SurfaceFlagParameter = 128;

CPoint Moved(CPoint point, int dx, int dy)
{
    return CPoint(point.x + dx, point.y + dy);
}

void SerializePointElement(CXmlSerializer& serializer, const std::string& key, CPoint& point)
{
    // A missing node leaves the point as it was, so reading keeps the value it had before.
    if (!serializer.BeginNode(key))
        return;
    if (serializer.IsWriting())
        WritePointAttributes(&serializer, point);
    else
        ReadPointAttributes(&serializer, point);
    serializer.EndNode(key);
}
} // namespace

std::string AlignmentToName(int alignment)
{
    // Ids outside the table, negative ones included, become "unknown", which NameToAlignment reads
    // back as left.
    return alignment >= 0 && alignment < int(std::size(AlignmentNames)) ? AlignmentNames[alignment]
                                                                        : "unknown";
}

int NameToAlignment(const std::string& name)
{
    for (int alignment = 0; alignment < int(std::size(AlignmentNames)); ++alignment)
        if (name == AlignmentNames[alignment])
            return alignment;
    return AlignLeft;
}

CTextSprite::CTextSprite() = default;

CTextSprite::CTextSprite(std::unique_ptr<CFont> font, int width, int height,
                         std::unique_ptr<CSprite> backdrop)
    : myBackdrop(std::move(backdrop)), myFont(std::move(font)), myFontRect(0, 0, width, height)
{
    // The text is drawn straight onto the target: the sprite has no picture of its own, but
    // it keeps the size it shows the text in.
    SetImage(GetNullImage());
    SetRectQuiet(CRect(GetX(), GetY(), width, height));
    // The sprite's rectangle already has the text area's size here, so the backdrop is placed and
    // sized to it.
    PlaceBackdrop();
}

CTextSprite::~CTextSprite() = default;

bool CTextSprite::IsEmpty() const
{
    // Also empty when no image is set, not only without a font.
    return !myFont || GetImage() == nullptr;
}

void CTextSprite::Serialize(CXmlSerializer& serializer)
{
    CSprite::Serialize(serializer);
    SerializePointElement(serializer, "FontStartPosition", myStartPosition);
    SerializeRectElement(serializer, "FontRect", myFontRect);
    SerializeElement(serializer, "Text", myText);
    // HackAnimation is read before the font, so ReadFontAndBackdrop can already highlight a new
    // font when it is 2.
    SerializeElement(serializer, "HackAnimation", myHackAnimation);
    if (serializer.IsReading())
        ReadFontAndBackdrop(serializer);
    else
        WriteFontAndBackdrop(serializer);
}

void CTextSprite::ReadFontAndBackdrop(CXmlSerializer& serializer)
{
    std::string backdropFile;
    std::string fontFile;
    // Preset to left, so a description without FontAlignment reads as left.
    std::string alignment = AlignmentToName(AlignLeft);
    SerializeElement(serializer, "BackdropFile", backdropFile);
    SerializeElement(serializer, "FontFile", fontFile);
    SerializeElement(serializer, "FontAlignment", alignment);
    // Both are dropped before reading, so a description naming no file leaves the sprite without
    // that part.
    myBackdrop.reset();
    myFont.reset();
    if (!backdropFile.empty())
        myBackdrop.reset(GetSpriteFactory().LoadSprite(backdropFile));
    // Tested before any file check: the built-in font comes from no pack and gets no SetLayout, so
    // its text is drawn from the start position.
    if (fontFile == BuiltinFontName)
    {
        myFont = std::make_unique<CFont>();
        CSystemFontLoader().Load(*myFont);
        // Named so that the description written back names the built-in font again.
        myFont->SetName(BuiltinFontName);
    }
    // The font's file is a name written in the description, as the backdrop's is (the sprite
    // factory checks that one); each font is read anew from its pack.
    else if (!fontFile.empty() && MayOpenDataFile(fontFile, "text sprite font", true) &&
             ChargeDataFileRead("text sprite font '" + fontFile + "'",
                                GetResourceArchive().GetSize(fontFile)))
    {
        myFont = std::make_unique<CFont>();
        COgfFontLoader().Load(*myFont, fontFile);
        myFont->SetLayout(NameToAlignment(alignment));
    }
    if (myFont && myHackAnimation == 2)
        myFont->SetHighlighted(true);
    // Placed, not yet sized: the rectangle is still in the design space, and a backdrop sized
    // to it and then to the converted one would have its whole picture scaled, every frame of
    // an animated backdrop squeezed into one. It takes its size once the rectangle is final.
    PlaceBackdrop(false);
}

void CTextSprite::WriteFontAndBackdrop(CXmlSerializer& serializer)
{
    if (myBackdrop)
    {
        std::string backdropFile = myBackdrop->GetName();
        SerializeElement(serializer, "BackdropFile", backdropFile);
    }
    if (!myFont)
        return;
    std::string fontFile = myFont->GetName();
    SerializeElement(serializer, "FontFile", fontFile);
    // The built-in font has no layout; its text starts at the start position.
    if (const CTextLayout* layout = myFont->GetLayout())
    {
        std::string alignment = AlignmentToName(layout->GetAlignment());
        SerializeElement(serializer, "FontAlignment", alignment);
    }
}

void CTextSprite::PlaceBackdrop(bool resize)
{
    if (!myBackdrop)
        return;
    myBackdrop->MoveTo(GetX(), GetY());
    if (resize)
        myBackdrop->Resize(GetRect().w, GetRect().h);
    myBackdrop->SetZ(GetZ() + 1);
}

void CTextSprite::SetZ(int depth)
{
    CSprite::SetZ(depth);
    if (myBackdrop)
        myBackdrop->SetZ(depth + 1);
}

int CTextSprite::Draw(CSprite* target, const CRect& /*area*/)
{
    return Render(target);
}

int CTextSprite::Render(CSprite* target)
{
    // Nothing is drawn without target, font or drawn image, or at zero alpha, yet the call still
    // answers 1.
    if (!target || !myFont || !myFont->GetDrawnImage() || GetAlpha() == 0)
        return 1;
    // Relative to the target's origin, like every other kind.
    const CRect origin = target->GetRect();
    const int x = GetX() - origin.x;
    const int y = GetY() - origin.y;
    // For a sprite at (100, 50) on a target whose rectangle starts at (80, 40), x and y are 20 and
    // 10, and a font rectangle (5, 5, 200, 30) is drawn in (25, 15, 200, 30).
    const CRect rect(myFontRect.x + x, myFontRect.y + y, myFontRect.w, myFontRect.h);
    myFont->SetAlpha(GetAlpha());
    // The point DrawLaidOut answers is shifted back by the target's origin before it is kept.
    myEndPosition = Moved(myFont->DrawLaidOut(target->GetImage(), myText, rect, Moved(myStartPosition, x, y)),
                          origin.x, origin.y);
    // The sprite's alpha applies only while drawing; the font goes back to full alpha afterwards.
    myFont->SetAlpha(255);
    return 1;
}

void CTextSprite::Resize(int width, int height)
{
    const CRect old = GetRect();
    if (width == old.w && height == old.h)
        return;
    MarkDirty();
    if (myBackdrop)
    {
        // The backdrop is put back at the sprite's place before it takes the new size.
        myBackdrop->MoveTo(old.x, old.y);
        myBackdrop->Resize(width, height);
    }
    // Only a side that matched the sprite's follows: old size 100 x 40 with a font rectangle 100 x
    // 30, resized to 200 x 60, gives a font rectangle 200 x 30.
    if (myFontRect.w == old.w)
        myFontRect.w = width;
    if (myFontRect.h == old.h)
        myFontRect.h = height;
    SetRectQuiet(CRect(old.x, old.y, width, height));
}

void CTextSprite::SetScale(float sx, float sy)
{
    // Multiplies the current size, so sizes compound: two calls with 2 turn a width of 100 into
    // 400.
    Resize(int(float(GetRect().w) * sx), int(float(GetRect().h) * sy));
    if (myFont)
        myFont->SetScale(sx);
}

void CTextSprite::SetAlpha(unsigned char alpha)
{
    CSprite::SetAlpha(alpha);
    if (myBackdrop)
        myBackdrop->SetAlpha(alpha);
}

void CTextSprite::MoveTo(int x, int y)
{
    CSprite::MoveTo(x, y);
    if (myBackdrop)
        myBackdrop->MoveTo(x, y);
}

void CTextSprite::PlayAnimation(const std::string& name)
{
    // Only these two names change the highlight, and only with HackAnimation 1; a repeated hover
    // that changes nothing does not mark the sprite dirty.
    if (myHackAnimation == 1 && myFont && (name == "mouse_over" || name == "mouse_out"))
    {
        const bool highlighted = name == "mouse_over";
        if (myFont->IsHighlighted() != highlighted)
            MarkDirty();
        myFont->SetHighlighted(highlighted);
    }
    if (myBackdrop)
        myBackdrop->PlayAnimation(name);
}

void CTextSprite::SetText(const std::string& text)
{
    if (text == myText)
        return;
    MarkDirty();
    myText = text;
}

void CTextSprite::SetSurfaceFlag(bool flag)
{
    CSprite::SetSurfaceFlag(flag);
    // The flag reaches the font's drawn image only when the font has one.
    if (myFont && myFont->GetDrawnImage())
        myFont->GetDrawnImage()->SetParameter(SurfaceFlagParameter, CTypedValue(flag));
    if (myBackdrop)
        myBackdrop->SetSurfaceFlag(flag);
}

void CTextSprite::ApplyDescriptionScale(int scaleX, int scaleY)
{
    CSprite::ApplyDescriptionScale(scaleX, scaleY);
    // The position is converted with the fixed design-to-screen factors while the size uses the
    // given scale, both divided by ScaleUnit in integers.
    myFontRect = CRect(myFontRect.x * DesignToScreenX / ScaleUnit, myFontRect.y * DesignToScreenY / ScaleUnit,
                       myFontRect.w * scaleX / ScaleUnit, myFontRect.h * scaleY / ScaleUnit);
    // The rectangle is final now, so the backdrop that reading only placed also gets its size
    // here.
    PlaceBackdrop();
}

void CTextSprite::InsertText(int position, const std::string& text)
{
    // A position equal to the length appends.
    if (text.empty() || position < 0 || size_t(position) > myText.size())
        return;
    MarkDirty();
    myText.insert(size_t(position), text);
}

void CTextSprite::AppendText(const std::string& text)
{
    if (text.empty())
        return;
    MarkDirty();
    myText += text;
}

void CTextSprite::EraseText(int position, int count)
{
    // The string's erase stops at the end, so a count past it removes only what is left.
    if (position < 0 || size_t(position) > myText.size() || count < 1)
        return;
    MarkDirty();
    myText.erase(size_t(position), size_t(count));
}

void CTextSprite::EraseLastChar()
{
    if (myText.empty())
        return;
    MarkDirty();
    myText.pop_back();
}

void CTextSprite::SetFont(std::unique_ptr<CFont> font)
{
    // Two owners never hold the same font, so this returns early only when both are null.
    if (font == myFont)
        return;
    MarkDirty();
    myFont = std::move(font);
}

void CTextSprite::SetBackdrop(std::unique_ptr<CSprite> backdrop)
{
    if (backdrop == myBackdrop)
        return;
    MarkDirty();
    myBackdrop = std::move(backdrop);
    // A null backdrop is skipped by PlaceBackdrop.
    PlaceBackdrop();
}

void RegisterTextSprite()
{
    RegisterSpriteCreator(SpriteTypeText, [] { return new CTextSprite; });
}
} // namespace tulk
