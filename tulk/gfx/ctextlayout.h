#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"

#include <memory>
#include <string>

namespace tulk
{
class CFont;
class CGfxSurface;

/// Alignment ids of the layouts; text sprites store them by name.
enum TextAlignment : int
{
    AlignLeft = 0,
    AlignCenter = 1,
    AlignRight = 2,
    AlignJustify = 3,
};

/// Places a text inside a rectangle: breaks it into lines at spaces and newlines, positions
/// each line by the alignment and draws it with the font. Owned by its font.
class CTextLayout
{
public:
    virtual ~CTextLayout() = default;

    /// Draws the text and answers where it ended (the alignment says which point). Tabs
    /// count as four spaces. Lines are drawn while the height used so far is less than the
    /// rectangle's; the last one may reach below it.
    virtual CPoint Layout(CFont& font, CGfxSurface* target, const std::string& text, const CRect& rect);
    virtual int GetAlignment() const = 0;
    /// Measures the line that starts at `start`: answers its length in characters (a newline
    /// that ends it included; 0 when its first word is wider than the rectangle) and sets
    /// the line width and the paragraph flag.
    virtual int SplitWords(const CFont& font, const std::string& text, const CRect& rect, size_t start);

    /// Width of the line just measured, pixels; includes the space after its last word when
    /// the line was broken before a word that did not fit.
    int GetLineWidth() const { return myLineWidth; }
    /// True when the line just measured ends at a newline or at the end of the text.
    bool EndsParagraph() const { return myEndsParagraph; }

protected:
    /// Called before the first line of each text.
    virtual void BeginText() {}
    /// Draws one line (as measured just before) at the line's top y.
    virtual void DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                          int y) = 0;
    /// The answer of Layout once the lines are done; y lies below the last line.
    virtual CPoint EndPoint(const CRect& rect, int y) const { return CPoint(rect.x, y); }

private:
    int myLineWidth = 0;
    bool myEndsParagraph = false;
};

class CTextLayoutLeft : public CTextLayout
{
public:
    /// A text without spaces is one word: when too wide it shows its end, cut at the front.
    CPoint Layout(CFont& font, CGfxSurface* target, const std::string& text, const CRect& rect) override;
    int GetAlignment() const override { return AlignLeft; }

protected:
    void DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                  int y) override;
};

class CTextLayoutCenter : public CTextLayout
{
public:
    int GetAlignment() const override { return AlignCenter; }

protected:
    void DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                  int y) override;
};

class CTextLayoutRight : public CTextLayout
{
public:
    int GetAlignment() const override { return AlignRight; }

protected:
    void DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                  int y) override;
};

/// Spreads the words of every full line over the rectangle's width; the last line of a
/// paragraph is drawn left-aligned. Answers the pen after the last justified word.
class CTextLayoutJustify : public CTextLayout
{
public:
    int GetAlignment() const override { return AlignJustify; }

protected:
    void BeginText() override;
    void DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                  int y) override;
    CPoint EndPoint(const CRect& rect, int y) const override;

private:
    /// Extra pixels per gap; a line without gaps keeps the previous line's.
    float myExtra = 0.0f;
    float myPen = 0.0f;
    bool myJustified = false;
};

/// A new layout of the alignment, owned by the caller; null for an unknown id.
std::unique_ptr<CTextLayout> NewTextLayout(int alignment);
} // namespace tulk
