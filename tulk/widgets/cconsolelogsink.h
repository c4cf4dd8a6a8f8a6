#pragma once

#include "tulk/util/clogger.h"
#include "tulk/util/crect.h"

#include <deque>
#include <string>
#include <vector>

namespace tulk
{
class CFont;
class CGfxSurface;

/// What the developer console's text area shows: a column of text lines, measured in pixels
/// from the top of the column.
class IConsoleTextSource
{
public:
    virtual ~IConsoleTextSource() = default;
    /// The height of every line together, pixels.
    virtual int GetTextHeight() const = 0;
    /// Draws the lines that start inside the view (column pixels) onto the surface, whose
    /// corner shows the view's top edge; none only measures. False, drawing nothing, when
    /// nothing changed since the last drawing of the same view and `force` is off.
    virtual bool DrawLines(CGfxSurface* surface, const CRect& view, bool force) = 0;
};

/// One stored log line: where it starts in the column, how high it is, its level and its
/// text without the line end.
struct CConsoleLogLine
{
    int y = 0;
    int height = 0;
    int level = 0;
    std::string text;
};

/// Keeps the log lines of the whole run for the developer console and draws them. Lines are
/// measured with the console's font at the width of the last view (so a line that wraps takes
/// several text lines); only the newest MaxLines lines are kept. The font is not owned: the
/// console widget that owns it sets it and takes it back.
class CConsoleLogSink : public ILogListener, public IConsoleTextSource
{
public:
    /// Enough for many screens of scrolling back; the oldest TrimLines go at once when full,
    /// so the positions are renumbered only now and then.
    static constexpr size_t MaxLines = 1000;
    static constexpr size_t TrimLines = 250;
    /// The height of the rectangle a line is laid out in, pixels: a longer line is cut.
    static constexpr int LayoutHeight = 200;

    /// Negative levels are control lines of other listeners; they are not shown.
    void OnLogLine(const std::string& line, int level) override;
    /// Measures every line again with the font (none measures each line 1 pixel high).
    void SetFont(CFont* font);
    CFont* GetFont() const { return myFont; }
    int GetTextHeight() const override { return myTotalHeight; }
    bool DrawLines(CGfxSurface* surface, const CRect& view, bool force) override;

    const std::deque<CConsoleLogLine>& GetLines() const { return myLines; }
    bool IsRedrawPending() const { return myRedrawPending; }

private:
    /// The line's height with the font, at the view's width; with `surface` it is drawn too.
    int DrawLine(CGfxSurface* surface, const CConsoleLogLine& line, const CRect& rect) const;
    void Append(const std::string& line, int level);
    void Relayout();
    void UpdatePositions();
    /// Stores the lines that arrived while the lines were being walked.
    void TakeDeferredLines();

    bool myRedrawPending = true;
    /// The last view drawn; its width is the width lines are measured at.
    CRect myView;
    CFont* myFont = nullptr;
    std::deque<CConsoleLogLine> myLines;
    int myTotalHeight = 0;
    /// Set while the lines are walked: a font that logs while drawing must not change them.
    bool myWalking = false;
    /// Lines not stored yet, oldest first.
    std::vector<std::pair<std::string, int>> myDeferred;
};

/// Creates the sink and attaches it to the logger (creating the logger when needed); an
/// existing sink is only attached again to a logger made anew since.
void InstallConsoleLogSink();
/// Detaches the sink from the logger, when there still is one, and deletes it.
void RemoveConsoleLogSink();
/// None before InstallConsoleLogSink and after RemoveConsoleLogSink.
CConsoleLogSink* GetConsoleLogSink();
} // namespace tulk
