#include "tulk/widgets/cconsolelogsink.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/util/registrationjournal.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// Lines below this level are the control lines of other listeners.
constexpr int MinimumLevel = LogSuccess;

CConsoleLogSink* theSink = nullptr;

/// Pixels from one text line to the next, as the font steps them: a layout rounds with the
/// image's scale, plain drawing truncates with the font's own scale. Never below 1, so every
/// stored line takes room.
int LineStep(const CFont& font)
{
    const int step = font.GetLayout() != nullptr
                         ? static_cast<int>(float(font.GetLineHeight()) * font.GetImageScale().y + 0.5f)
                         : static_cast<int>(float(font.GetLineHeight()) * font.GetScale());
    return std::max(step, 1);
}

std::string WithoutLineEnd(const std::string& line)
{
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    return line.substr(0, end);
}
} // namespace

void CConsoleLogSink::OnLogLine(const std::string& line, int level)
{
    if (level < MinimumLevel)
        return;
    // Queued behind the lines still waiting, so the order of arrival is kept.
    myDeferred.emplace_back(WithoutLineEnd(line), level);
    if (!myWalking)
        TakeDeferredLines();
}

void CConsoleLogSink::Append(const std::string& text, int level)
{
    CConsoleLogLine line;
    line.y = myTotalHeight;
    line.level = level;
    line.text = text;
    myWalking = true;
    line.height = DrawLine(nullptr, line, CRect(0, 0, myView.w, LayoutHeight));
    myWalking = false;
    myLines.push_back(line);
    myTotalHeight += line.height;
    if (line.y < myView.y + myView.h && line.y + line.height > myView.y)
        myRedrawPending = true;
    if (myLines.size() > MaxLines)
    {
        myLines.erase(myLines.begin(), myLines.begin() + TrimLines);
        UpdatePositions();
        myRedrawPending = true;
    }
}

// Plain drawing answers where the pen stands, at the top of the last text line, and a layout
// answers the top of the line below its last one, or its first line's top for a single
// word; the height counts the last line in either case, so no two stored lines overlap.
int CConsoleLogSink::DrawLine(CGfxSurface* surface, const CConsoleLogLine& line, const CRect& rect) const
{
    if (myFont == nullptr)
        return 1;
    const int step = LineStep(*myFont);
    // Nothing to draw; a layout without width would step down the whole rectangle.
    if (line.text.empty() || (rect.w <= 0 && myFont->GetLayout() != nullptr))
        return step;
    const CPoint end = myFont->DrawInRect(surface, line.text, rect);
    int height = end.y - rect.y;
    if (myFont->GetLayout() == nullptr)
        height += step;
    return std::max(height, step);
}

void CConsoleLogSink::SetFont(CFont* font)
{
    myFont = font;
    Relayout();
    TakeDeferredLines();
}

void CConsoleLogSink::Relayout()
{
    myWalking = true;
    for (CConsoleLogLine& line : myLines)
        line.height = DrawLine(nullptr, line, CRect(0, 0, myView.w, LayoutHeight));
    myWalking = false;
    UpdatePositions();
    myRedrawPending = true;
}

void CConsoleLogSink::UpdatePositions()
{
    int running = 0;
    for (CConsoleLogLine& line : myLines)
    {
        line.y = running;
        running += line.height;
    }
    myTotalHeight = running;
}

bool CConsoleLogSink::DrawLines(CGfxSurface* surface, const CRect& view, bool force)
{
    if (view.w != myView.w)
    {
        myView.w = view.w;
        Relayout();
    }
    if (!myRedrawPending && view == myView && !force)
        return false;
    if (surface != nullptr)
        surface->FillRect(CRect(0, 0, surface->GetWidth(), surface->GetHeight()));
    myView = view;
    // A line that starts above the view is left out rather than drawn cut.
    auto line = std::lower_bound(myLines.begin(), myLines.end(), view.y,
                                 [](const CConsoleLogLine& entry, int y) { return entry.y < y; });
    bool relayout = false;
    myWalking = true;
    for (; myFont != nullptr && line != myLines.end() && line->y < view.y + view.h; ++line)
    {
        const int height = DrawLine(surface, *line, CRect(view.x, line->y - view.y, view.w, LayoutHeight));
        if (height != line->height)
        {
            line->height = height;
            relayout = true;
        }
    }
    myWalking = false;
    myRedrawPending = false;
    if (relayout)
        Relayout();
    TakeDeferredLines();
    return true;
}

// One round only: the lines that measuring these logs in turn wait for the next line or
// drawing, so a font that logs whenever it draws cannot keep the sink busy for ever.
void CConsoleLogSink::TakeDeferredLines()
{
    std::vector<std::pair<std::string, int>> deferred;
    deferred.swap(myDeferred);
    for (const auto& [text, level] : deferred)
        Append(text, level);
}

void InstallConsoleLogSink()
{
    if (theSink == nullptr)
    {
        theSink = new CConsoleLogSink;
        NoteRegistration("console log sink");
    }
    if (!GetLogger().HasListener(theSink))
        GetLogger().AddListener(theSink);
}

void RemoveConsoleLogSink()
{
    if (theSink == nullptr)
        return;
    if (CLogger::SingletonExists())
        GetLogger().RemoveListener(theSink);
    delete theSink;
    theSink = nullptr;
}

CConsoleLogSink* GetConsoleLogSink()
{
    return theSink;
}
} // namespace tulk
