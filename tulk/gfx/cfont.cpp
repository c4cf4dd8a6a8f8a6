#include "tulk/gfx/cfont.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/util/stringutils.h"

namespace tulk
{
namespace
{
constexpr int TabSpaces = 4;
/// What a character the font cannot draw shows as.
constexpr char Missing = '?';

/// Codes the drawing takes as commands (a tab, a newline) or that have no picture: never a
/// glyph of a line, whatever the glyph table holds for them.
bool IsControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

int Trunc(float value)
{
    return static_cast<int>(value);
}

/// Another user of the same pixels; the null image without a factory.
CGfxSurface* ShareImage(CGfxSurface* image)
{
    if (!image)
        return nullptr;
    CGfxFactory* factory = Gfx::GetFactory();
    return factory ? factory->WrapSurface(image) : GetNullImage();
}

/// The null image is never freed, so there is nothing to hand back (and no warning to log
/// when the factory is gone).
void FreeOwnedImage(CGfxSurface* image)
{
    if (image && !image->IsStatic())
        Gfx::FreeImage(image);
}
} // namespace

CFont::CFont() = default;

CFont::~CFont()
{
    ReleaseImages();
}

std::unique_ptr<CFont> CFont::Clone() const
{
    auto copy = std::make_unique<CFont>();
    copy->myBaseImage = ShareImage(myBaseImage);
    copy->myDrawnImage = copy->myBaseImage;
    if (myAlphaCopy && myAlphaCopy != myBaseImage)
    {
        copy->myAlphaCopy = ShareImage(myAlphaCopy);
        copy->myAlphaCopyValue = myAlphaCopyValue;
        if (myDrawnImage == myAlphaCopy)
            copy->myDrawnImage = copy->myAlphaCopy;
    }
    copy->myGlyphs = myGlyphs;
    copy->myLineHeight = myLineHeight;
    copy->mySpacing = mySpacing;
    copy->mySpaceWidth = mySpaceWidth;
    copy->myScale = myScale;
    copy->myHighlighted = myHighlighted;
    copy->myName = myName;
    if (myLayout)
        copy->SetLayout(myLayout->GetAlignment());
    return copy;
}

CPoint CFont::DrawLaidOut(CGfxSurface* target, const std::string& text, const CRect& rect, CPoint start)
{
    if (myLayout)
        return myLayout->Layout(*this, target, text, rect);
    return DrawAt(target, text, start.x, start.y);
}

CPoint CFont::DrawInRect(CGfxSurface* target, const std::string& text, const CRect& rect)
{
    return DrawLaidOut(target, text, rect, CPoint(rect.x, rect.y));
}

CPoint CFont::DrawAt(CGfxSurface* target, const std::string& text, int x, int y)
{
    if (text.empty())
        return CPoint(0, 0);
    int pen = 0;
    int lineY = y;
    for (const char c : text)
    {
        switch (c)
        {
        case '\t':
            pen += Trunc(TabSpaces * mySpaceWidth * myScale);
            break;
        case '\n':
            lineY += Trunc(myLineHeight * myScale);
            pen = 0;
            break;
        case ' ':
            pen += Trunc(mySpaceWidth * myScale);
            break;
        default:
            pen += DrawGlyph(target, static_cast<unsigned char>(c), x + pen, lineY);
        }
    }
    return CPoint(x + pen, lineY);
}

CPoint CFont::Draw(CGfxSurface* target, const std::string& text)
{
    return DrawAt(target, text, 0, 0);
}

void CFont::SetAlpha(int alpha)
{
    if (!myBaseImage)
        return;
    if (alpha == 255)
    {
        myDrawnImage = myBaseImage;
        return;
    }
    // Text sprites set their alpha before every draw and 255 after it: the faded copy is kept
    // for as long as the same alpha comes back.
    if (myAlphaCopy == nullptr || myAlphaCopyValue != alpha)
    {
        FreeOwnedImage(myAlphaCopy);
        myAlphaCopy = myBaseImage->AlphaCopy(alpha);
        myAlphaCopyValue = alpha;
    }
    myDrawnImage = myAlphaCopy;
}

void CFont::SetLayout(int alignment)
{
    myLayout = NewTextLayout(alignment);
}

int CFont::DrawGlyph(CGfxSurface* target, unsigned char character, int x, int y)
{
    const CRect& glyph = myGlyphs[character];
    if (glyph.w == 0 && glyph.h == 0)
        return 0;
    const int width = Trunc(glyph.w * myScale);
    const int height = Trunc(glyph.h * myScale);
    // Glyphs of different heights stand on one base line at the bottom of the text line.
    const int down = Trunc((myLineHeight - glyph.h) * myScale);
    if (myDrawnImage && !myDrawnImage->IsNull() && target)
        myDrawnImage->Blit(target, glyph, CRect(x, y + down, width, height));
    const float advance = float(width + Trunc(mySpacing * myScale)) * GetImageScale().x;
    return Trunc(advance + 0.5f);
}

int CFont::GetTextWidth(const std::string& text) const
{
    int width = 0;
    for (const char c : text)
    {
        const CRect& glyph = myGlyphs[static_cast<unsigned char>(c)];
        if (c == ' ')
            width += Trunc(mySpaceWidth * myScale);
        else if (glyph.w != 0 || glyph.h != 0)
            width += Trunc(glyph.w * myScale + mySpacing);
    }
    return Trunc(width * GetImageScale().x + 0.5f);
}

std::string CFont::ToDrawable(const std::string& utf8) const
{
    const std::u32string characters = DecodeUtf8(utf8);
    std::string drawable(characters.size(), Missing);
    for (size_t i = 0; i < characters.size(); ++i)
        drawable[i] = ToDrawable(characters[i]);
    return drawable;
}

char CFont::ToDrawable(char32_t character) const
{
    if (character == ' ')
        return ' ';
    if (character >= myGlyphs.size() || IsControl(character))
        return Missing;
    const CRect& glyph = myGlyphs[character];
    return glyph.w == 0 && glyph.h == 0 ? Missing : static_cast<char>(character);
}

void CFont::SetImage(CGfxSurface* image)
{
    ReleaseImages();
    myBaseImage = image;
    myDrawnImage = image;
}

CVector2 CFont::GetImageScale() const
{
    return myDrawnImage ? myDrawnImage->GetScale() : CVector2(1.0f, 1.0f);
}

void CFont::ReleaseImages()
{
    if (myAlphaCopy != myBaseImage)
        FreeOwnedImage(myAlphaCopy);
    FreeOwnedImage(myBaseImage);
    myAlphaCopy = nullptr;
    myBaseImage = nullptr;
    myDrawnImage = nullptr;
}
} // namespace tulk
