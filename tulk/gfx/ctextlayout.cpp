/*
 * Lays text out in a rectangle line by line. Layout asks SplitWords for the longest run of whole
 * words that fits the width; SplitWords records that run's width and whether it ends a paragraph.
 * Each run goes to the alignment's DrawLine, and y advances by the font's scaled line height until
 * the text or the rectangle's height runs out. EndPoint then answers where writing stopped.
 * NewTextLayout picks the subclass, and justify keeps per-text state that BeginText resets.
 */
#include "tulk/gfx/ctextlayout.h"

#include "tulk/gfx/cfont.h"
#include "tulk/util/stringutils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tulk
{
namespace
{
int Nearest(float value)
{
    // Rounds halves up only for non-negative values; -0.7 gives 0.
    return static_cast<int>(value + 0.5f);
}

int LineStep(const CFont& font)
{
    // Example: a line height of 20 at vertical image scale 1.5 steps 30 pixels.
    return Nearest(font.GetLineHeight() * font.GetImageScale().y);
}

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

CPoint CTextLayout::Layout(CFont& font, CGfxSurface* target, const std::string& text, const CRect& rect)
{
    // Tabs become four spaces, and the text is laid out again without them.
    if (text.find('\t') != std::string::npos)
        return Layout(font, target, ReplaceAll("\t", "    ", text), rect);
    BeginText();
    const int step = LineStep(font);
    int y = rect.y;
    int used = 0;
    size_t start = 0;
    // A line starting inside the height is drawn even if it runs below. Example: height 50, step
    // 20 draws lines at offsets 0, 20 and 40.
    while (start < text.size() && used < rect.h)
    {
        const int length = SplitWords(font, text, rect, start);
        if (length == 0)
        {
            // The line's first word never fits, so every further line would be empty: step
            // down the rest of the height at once (and not at all when lines do not advance).
            if (step > 0)
                y = ClampToInt(y + int64_t(rect.h - used + step - 1) / step * step);
            break;
        }
        DrawLine(font, target, text.substr(start, size_t(length)), rect, y);
        start += size_t(length);
        y += step;
        used += step;
    }
    return EndPoint(rect, y);
}

// Greedy: adds words until the next one would pass rect.w, and answers 0 when the first word is
// already too wide.
int CTextLayout::SplitWords(const CFont& font, const std::string& text, const CRect& rect, size_t start)
{
    myLineWidth = 0;
    myEndsParagraph = false;
    const size_t newline = text.find('\n', start);
    const size_t stop = newline == std::string::npos ? text.size() : newline;
    int width = 0;
    size_t position = start;
    do
    {
        // Only spaces and newlines end a word; a paragraph stops at the next newline.
        size_t wordEnd = text.find_first_of(" \n", position);
        if (wordEnd == std::string::npos)
            wordEnd = text.size();
        const int widthWithWord = width + font.GetTextWidth(text.substr(position, wordEnd - position));
        if (widthWithWord > rect.w)
        {
            myLineWidth = width;
            return int(position - start);
        }
        width = widthWithWord;
        // Skipping the separator puts the trailing space or newline into the line's length.
        position = wordEnd + 1;
        // The space is counted before the next word is known to fit, so a broken line's width
        // includes its trailing space.
        if (wordEnd < text.size() && text[wordEnd] == ' ')
            width += font.GetSpaceWidth();
    } while (position < stop);
    myEndsParagraph = true;
    myLineWidth = width;
    // After a last word that ends the text, position lies one past the end. Example: "ab" gives
    // wordEnd 2, position 3 and length 2.
    return int(std::min(text.size(), position) - start);
}

CPoint CTextLayoutLeft::Layout(CFont& font, CGfxSurface* target, const std::string& text, const CRect& rect)
{
    // Text without spaces or tabs drops leading characters until the rest is narrower than rect.w,
    // so an overlong word shows its end. If not even the last character fits, nothing is drawn.
    if (text.find('\t') != std::string::npos || text.find(' ') != std::string::npos)
        return CTextLayout::Layout(font, target, text, rect);
    for (size_t start = 0; start < text.size(); ++start)
    {
        const std::string tail = text.substr(start);
        if (font.GetTextWidth(tail) < rect.w)
        {
            font.DrawAt(target, tail, rect.x, rect.y);
            break;
        }
    }
    return CPoint(rect.x, rect.y);
}

void CTextLayoutLeft::DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                               int y)
{
    font.DrawAt(target, line, rect.x, y);
}

void CTextLayoutCenter::DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                                 int y)
{
    // Example: width 100 and a line of 40 start at rect.x + 29.
    font.DrawAt(target, line, rect.x + (rect.w - GetLineWidth() - 1) / 2, y);
}

void CTextLayoutRight::DrawLine(CFont& font, CGfxSurface* target, const std::string& line, const CRect& rect,
                                int y)
{
    font.DrawAt(target, line, rect.x + rect.w - GetLineWidth(), y);
}

void CTextLayoutJustify::BeginText()
{
    myExtra = 0.0f;
    myPen = 0.0f;
    myJustified = false;
}

void CTextLayoutJustify::DrawLine(CFont& font, CGfxSurface* target, const std::string& line,
                                  const CRect& rect, int y)
{
    // A paragraph's last line is drawn flush left, unstretched.
    if (EndsParagraph())
    {
        font.DrawAt(target, line, rect.x, y);
        return;
    }
    std::string words = line;
    int lineWidth = GetLineWidth();
    // The trailing space counted by SplitWords is not stretched.
    if (!words.empty() && words.back() == ' ')
    {
        words.pop_back();
        lineWidth -= font.GetSpaceWidth();
    }
    // A leading space is not a gap between two words.
    const auto gaps = words.empty() ? 0 : std::count(words.begin() + 1, words.end(), ' ');
    if (gaps > 0)
        myExtra = float(rect.w - lineWidth) / float(gaps);
    float pen = float(rect.x);
    while (!words.empty())
    {
        const size_t space = words.find(' ');
        const std::string word = words.substr(0, space);
        const int x = Nearest(pen);
        // The advance comes from the pen position DrawAt answers. An empty word, from two spaces
        // in a row, advances 0 but still adds a space and the extra.
        const int advance = word.empty() ? 0 : font.DrawAt(target, word, x, y).x - x;
        words.erase(0, space == std::string::npos ? std::string::npos : space + 1);
        pen = pen + float(advance) + float(font.GetSpaceWidth()) + myExtra;
    }
    myPen = pen;
    myJustified = true;
}

CPoint CTextLayoutJustify::EndPoint(const CRect& rect, int y) const
{
    // After a justified line the end point is where its pen stopped; otherwise it is the
    // rectangle's left edge.
    return CPoint(myJustified ? Nearest(myPen) : rect.x, y);
}

std::unique_ptr<CTextLayout> NewTextLayout(int alignment)
{
    switch (alignment)
    {
    case AlignLeft:
        return std::make_unique<CTextLayoutLeft>();
    case AlignCenter:
        return std::make_unique<CTextLayoutCenter>();
    case AlignRight:
        return std::make_unique<CTextLayoutRight>();
    case AlignJustify:
        return std::make_unique<CTextLayoutJustify>();
    default:
        // An unknown alignment gives no layout.
        return nullptr;
    }
}
} // namespace tulk
