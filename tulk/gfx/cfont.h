#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <array>
#include <memory>
#include <string>

namespace tulk
{
class CGfxSurface;
class CTextLayout;

/// A bitmap font: one image holding the glyphs, the rectangle of each character in it, the
/// metrics, and an optional layout that places whole texts in rectangles. Filled by a font
/// loader (COgfFontLoader, CSystemFontLoader). Owns its images (freed through the graphics
/// factory) and its layout.
class CFont
{
public:
    CFont();
    virtual ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    /// A new font sharing this one's pixels (another user of the same images), with a layout
    /// of the same alignment. Owned by the caller.
    virtual std::unique_ptr<CFont> Clone() const;
    /// Through the layout when there is one (placed in the rectangle), else from `start`.
    virtual CPoint DrawLaidOut(CGfxSurface* target, const std::string& text, const CRect& rect, CPoint start);
    virtual CPoint DrawInRect(CGfxSurface* target, const std::string& text, const CRect& rect);
    /// Draws one text without layout: a newline goes back to x one line lower, a tab advances
    /// four spaces. Answers the pen position after the last character. A null target only
    /// measures.
    virtual CPoint DrawAt(CGfxSurface* target, const std::string& text, int x, int y);
    virtual CPoint Draw(CGfxSurface* target, const std::string& text);
    /// Opacity 0..255 of what is drawn from now on.
    virtual void SetAlpha(int alpha);
    /// 0 left, 1 center, 2 right, 3 justify; any other id leaves the font without layout.
    virtual void SetLayout(int alignment);
    /// Owned by the font; null without layout.
    virtual CTextLayout* GetLayout() const { return myLayout.get(); }
    /// Draws one glyph with its bottom on the line's bottom; answers the advance (0 for a
    /// character without glyph).
    virtual int DrawGlyph(CGfxSurface* target, unsigned char character, int x, int y);
    /// Width of one line of text, pixels.
    virtual int GetTextWidth(const std::string& text) const;

    /// Takes the image (owned from now on) as the one drawn from; frees the old ones.
    void SetImage(CGfxSurface* image);
    /// The rectangle of a character in the image; width and height 0 mean no glyph.
    void SetGlyph(unsigned char character, const CRect& rect) { myGlyphs[character] = rect; }
    const CRect& GetGlyph(unsigned char character) const { return myGlyphs[character]; }
    /// One line of UTF-8 text (a file name, a message that names one) as this font draws it,
    /// one byte for each character of the text, so cutting the result anywhere keeps whole
    /// characters. A font's bytes are the codes 0 to 255 (Latin-1, ASCII as itself): a
    /// character whose code has a glyph is that byte, a space stays a space, and anything else
    /// (a letter the font lacks, a control character such as a newline in a file name, each
    /// byte that is not UTF-8) is one '?'. A letter past 255 (Cyrillic, Greek) is always a '?';
    /// the generated fonts hold ASCII and Latin-1, so an accented letter stays itself.
    std::string ToDrawable(const std::string& utf8) const;
    /// One character (a Unicode code point) as the line form above gives it.
    char ToDrawable(char32_t character) const;

    /// The image drawn from (the loaded image, or its alpha copy); may be null.
    CGfxSurface* GetDrawnImage() const { return myDrawnImage; }
    CGfxSurface* GetBaseImage() const { return myBaseImage; }
    /// The drawn image's scale; (1, 1) without image.
    CVector2 GetImageScale() const;

    /// Pixels from one line to the next, before scaling.
    int GetLineHeight() const { return myLineHeight; }
    void SetLineHeight(int height) { myLineHeight = height; }
    /// Extra pixels after every glyph.
    int GetSpacing() const { return mySpacing; }
    void SetSpacing(int spacing) { mySpacing = spacing; }
    int GetSpaceWidth() const { return mySpaceWidth; }
    void SetSpaceWidth(int width) { mySpaceWidth = width; }
    /// Multiplies glyph sizes and advances.
    float GetScale() const { return myScale; }
    void SetScale(float scale) { myScale = scale; }
    /// Set while the pointer is over a text sprite; drawing does not depend on it.
    bool IsHighlighted() const { return myHighlighted; }
    void SetHighlighted(bool highlighted) { myHighlighted = highlighted; }
    /// The description file last given to a loader.
    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }

private:
    void ReleaseImages();

    /// The base image or the alpha copy.
    CGfxSurface* myDrawnImage = nullptr;
    CGfxSurface* myBaseImage = nullptr;
    /// The base image faded by the last alpha below 255 asked for; kept while drawing at 255.
    CGfxSurface* myAlphaCopy = nullptr;
    int myAlphaCopyValue = 255;
    std::array<CRect, 256> myGlyphs{};
    std::unique_ptr<CTextLayout> myLayout;
    int myLineHeight = 0;
    int mySpacing = 0;
    int mySpaceWidth = 0;
    float myScale = 1.0f;
    bool myHighlighted = false;
    std::string myName;
};
} // namespace tulk
