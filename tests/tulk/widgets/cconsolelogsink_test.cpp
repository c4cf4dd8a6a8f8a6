/*
 * Tests two things: the console log sink, which keeps the logged lines together with the vertical
 * position and height each takes in the console's font, and the console text area, which asks such
 * a source to draw the part of the text its fixed-size image shows. CNotingFont gives simple
 * metrics, 10 x 20 glyphs with a 5-pixel space, and notes what it draws and where. CFakeSource
 * answers with a set height and notes each draw request, and CMarkCountingTextArea counts
 * MarkDirty calls, so the area's view arithmetic and its redraw marking are checked without a real
 * sink.
 */
#include "tulk/widgets/cconsolelogsink.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/widgets/cconsoletextarea.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tulk
{
// Compares all four fields so EXPECT_EQ can match whole lists of lines. It and PrintTo sit in
// namespace tulk, beside CConsoleLogLine, where gtest looks them up.
bool operator==(const CConsoleLogLine& a, const CConsoleLogLine& b)
{
    return a.y == b.y && a.height == b.height && a.level == b.level && a.text == b.text;
}

void PrintTo(const CConsoleLogLine& line, std::ostream* out)
{
    *out << "{y " << line.y << ", h " << line.height << ", level " << line.level << ", '" << line.text
         << "'}";
}
} // namespace tulk

namespace tulk::test
{
namespace
{
/// A font without image whose glyphs are 10 pixels wide (space 5, lines 20 apart), noting
/// every piece of text drawn and where; it may run a hook each time it draws.
class CNotingFont : public CFont
{
public:
    explicit CNotingFont(bool laidOut)
    {
        // Printable ASCII from 33 to 126 gets a 10 x 20 glyph, and the space takes its width from
        // SetSpaceWidth. With laidOut the font has a layout, which makes the sink wrap lines at
        // the view width.
        for (int c = 33; c < 127; ++c)
            SetGlyph(static_cast<unsigned char>(c), CRect(0, 0, 10, 20));
        SetSpaceWidth(5);
        SetLineHeight(20);
        if (laidOut)
            SetLayout(AlignLeft);
    }
    CPoint DrawAt(CGfxSurface* target, const std::string& text, int x, int y) override
    {
        // Only calls with a surface are noted, but onDraw runs on every call, measuring included;
        // the logging test relies on this.
        if (target != nullptr)
            drawn.push_back(text + " @" + std::to_string(x) + "," + std::to_string(y));
        if (onDraw)
            onDraw();
        return CFont::DrawAt(target, text, x, y);
    }

    /// What was drawn onto a surface (measuring is not noted).
    std::vector<std::string> drawn;
    std::function<void()> onDraw;
};

class ConsoleLogSinkTest : public CSpriteTest
{
protected:
    void Log(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            sink.OnLogLine(line + "\n", LogNormal);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CConsoleLogLine& line : sink.GetLines())
            texts.push_back(line.text);
        return texts;
    }
    /// Every line starts where the one before it ends, and the total is their sum.
    void ExpectPacked() const
    {
        int running = 0;
        for (const CConsoleLogLine& line : sink.GetLines())
        {
            EXPECT_EQ(line.y, running) << line.text;
            EXPECT_GT(line.height, 0) << line.text;
            running += line.height;
        }
        EXPECT_EQ(sink.GetTextHeight(), running);
    }
    CGfxSurface* NewSurface(int width, int height) { return factory.NewClearBuffer(width, height); }

    CConsoleLogSink sink;
};

TEST_F(ConsoleLogSinkTest, KeepsShownLinesInArrivalOrderWithoutControlLines)
{
    sink.OnLogLine("first\n", LogNormal);
    // Level -1 marks a control line, which the sink drops. A trailing \n or \r\n is cut off, and a
    // last line without one is kept as it is.
    sink.OnLogLine("a control line\n", -1);
    sink.OnLogLine("second\r\n", LogError);
    sink.OnLogLine("third", LogSuccess);
    // Without a font every line is one pixel high.
    EXPECT_EQ(sink.GetLines(),
              std::deque<CConsoleLogLine>(
                  {{0, 1, LogNormal, "first"}, {1, 1, LogError, "second"}, {2, 1, LogSuccess, "third"}}));
    EXPECT_EQ(sink.GetTextHeight(), 3);
}

TEST_F(ConsoleLogSinkTest, WithTheBuiltInFontEveryTextLineTakesTheFontsLineStep)
{
    CFont font;
    CSystemFontLoader().Load(font);
    ASSERT_EQ(font.GetLayout(), nullptr);
    // This line is logged before the font is set, yet it is measured again with the font and gets
    // a full step like the later lines. 'two\nrows' takes two steps and the empty line one, so 1 +
    // 1 + 2 + 1 = 5 steps.
    Log({"before the font"});
    sink.SetFont(&font);
    Log({"after it", "two\nrows", ""});
    const int step = font.GetLineHeight();
    ASSERT_GT(step, 0);
    EXPECT_EQ(sink.GetLines(), std::deque<CConsoleLogLine>({{0, step, LogNormal, "before the font"},
                                                            {step, step, LogNormal, "after it"},
                                                            {2 * step, 2 * step, LogNormal, "two\nrows"},
                                                            {4 * step, step, LogNormal, ""}}));
    // Drawing measures the same: nothing moves.
    std::unique_ptr<CGfxSurface> surface(NewSurface(200, 100));
    EXPECT_TRUE(sink.DrawLines(surface.get(), CRect(0, 0, 200, 100), false));
    EXPECT_EQ(sink.GetTextHeight(), 5 * step);
    ExpectPacked();
    // Without the font, each of the four lines is one pixel high again, so the height falls to 4.
    sink.SetFont(nullptr);
    EXPECT_EQ(sink.GetTextHeight(), 4);
}

TEST_F(ConsoleLogSinkTest, LaidOutLinesWrapAtTheViewWidthAndAreMeasuredAgainWhenItChanges)
{
    CNotingFont font(true);
    sink.SetFont(&font);
    // Words are 30 wide and the space 5, so 'aaa bbb' needs 65. A 40-wide view therefore fits one
    // word per row: 'aaa bbb ccc' takes three rows of 20, which is 60, and 'dd' takes one.
    Log({"aaa bbb ccc", "dd"});
    // No view yet: one text line each.
    EXPECT_EQ(sink.GetTextHeight(), 40);

    EXPECT_TRUE(sink.DrawLines(nullptr, CRect(0, 0, 40, 200), false));
    EXPECT_EQ(sink.GetLines(),
              std::deque<CConsoleLogLine>({{0, 60, LogNormal, "aaa bbb ccc"}, {60, 20, LogNormal, "dd"}}));
    // A line logged once the view width is known is measured at that width straight away: 'eee
    // fff' takes two rows and starts at 60 + 20 = 80.
    sink.OnLogLine("eee fff\n", LogWarning);
    EXPECT_EQ(sink.GetLines().back(), (CConsoleLogLine{80, 40, LogWarning, "eee fff"}));

    // At 400 wide each line fits in one row, 3 x 20 = 60, and DrawLines reports the change even
    // with no surface.
    EXPECT_TRUE(sink.DrawLines(nullptr, CRect(0, 0, 400, 200), false));
    EXPECT_EQ(sink.GetTextHeight(), 60);
    ExpectPacked();
}

TEST_F(ConsoleLogSinkTest, DrawsTheLinesStartingInTheViewOnlyWhenSomethingChanged)
{
    CNotingFont font(false);
    sink.SetFont(&font);
    Log({"a", "b", "c", "d", "e"});
    std::unique_ptr<CGfxSurface> surface(NewSurface(100, 40));
    // Lines are 20 high, so a to e start at 0, 20, 40, 60 and 80, and the view covers 30 up to 70.
    // Each line drawn goes at the view's x and at its own y less 30: c at 10 and d at 30.
    const CRect view(5, 30, 100, 40);
    // "b" starts above the view and is left out; "e" starts below it.
    EXPECT_TRUE(sink.DrawLines(surface.get(), view, false));
    EXPECT_EQ(font.drawn, std::vector<std::string>({"c @5,10", "d @5,30"}));
    EXPECT_FALSE(sink.IsRedrawPending());

    font.drawn.clear();
    // With nothing changed, DrawLines draws nothing and returns false. A new line below the view
    // changes nothing that is shown, and force redraws c and d anyway.
    EXPECT_FALSE(sink.DrawLines(surface.get(), view, false));
    Log({"f"}); // below the view
    EXPECT_FALSE(sink.DrawLines(surface.get(), view, false));
    EXPECT_TRUE(font.drawn.empty());
    EXPECT_TRUE(sink.DrawLines(surface.get(), view, true));
    EXPECT_EQ(font.drawn.size(), 2u);
    // Moving the view to 80..120 counts as a change, and f, which starts at 100, is drawn at 20.
    EXPECT_TRUE(sink.DrawLines(surface.get(), CRect(5, 80, 100, 40), false));
    EXPECT_EQ(font.drawn.back(), "f @5,20");
}

TEST_F(ConsoleLogSinkTest, KeepsOnlyTheNewestLinesNumberedFromTheTop)
{
    for (size_t i = 0; i <= CConsoleLogSink::MaxLines; ++i)
        sink.OnLogLine("line " + std::to_string(i) + "\n", LogNormal);
    const size_t kept = CConsoleLogSink::MaxLines + 1 - CConsoleLogSink::TrimLines;
    ASSERT_EQ(sink.GetLines().size(), kept);
    EXPECT_EQ(sink.GetLines().front(), (CConsoleLogLine{0, 1, LogNormal, "line 250"}));
    EXPECT_EQ(sink.GetLines().back().text, "line " + std::to_string(CConsoleLogSink::MaxLines));
    ExpectPacked();
}

TEST_F(ConsoleLogSinkTest, LinesLoggedWhileItMeasuresOrDrawsFollowTheOthers)
{
    // The sink listens to the logger, so a line the font logs while the sink is drawing comes back
    // into the same sink in the middle of the pass.
    GetLogger().AddListener(&sink);
    CNotingFont font(false);
    sink.SetFont(&font);
    Log({"a", "b"});
    int logged = 0;
    int limit = 2;
    // The hook logs at most limit lines. The two logged during the forced draw land after a and b
    // and are measured and placed like the others.
    font.onDraw = [&]
    {
        if (logged < limit)
            GetLogger() << "drawing " << ++logged << Write;
    };
    std::unique_ptr<CGfxSurface> surface(NewSurface(100, 200));
    EXPECT_TRUE(sink.DrawLines(surface.get(), CRect(0, 0, 100, 200), true));
    EXPECT_EQ(Texts(), std::vector<std::string>({"a", "b", "drawing 1", "drawing 2"}));
    ExpectPacked();

    // A font that logs every time it draws, even while the lines it logged are measured,
    // must not keep the sink busy for ever.
    limit = 1000000;
    sink.OnLogLine("c\n", LogNormal);
    // DrawLines has to return with fewer than 100 lines logged. c keeps its place after the four
    // earlier lines, and anything logged in the meantime comes after it.
    EXPECT_TRUE(sink.DrawLines(surface.get(), CRect(0, 20, 100, 200), false));
    EXPECT_LT(logged, 100);
    const std::vector<std::string> texts = Texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[4], "c");
    ExpectPacked();
    font.onDraw = nullptr;
    // The sink is detached and the logger deleted before the sink and font go out of scope, so the
    // logger holds on to neither.
    GetLogger().RemoveListener(&sink);
    CLogger::DeleteSingleton();
}

/// A text column of a given height that notes what it was asked to draw.
class CFakeSource : public IConsoleTextSource
{
public:
    int GetTextHeight() const override { return height; }
    // Notes its arguments and returns answer, which the area takes as a report that something was
    // drawn.
    bool DrawLines(CGfxSurface* surface, const CRect& view, bool force) override
    {
        calls.push_back({surface, view, force});
        return answer;
    }

    struct CCall
    {
        CGfxSurface* surface;
        CRect view;
        bool force;
    };
    int height = 0;
    bool answer = false;
    std::vector<CCall> calls;
};

class CMarkCountingTextArea : public CConsoleTextArea
{
public:
    // Counts each call and still passes it on to the area.
    void MarkDirty() override
    {
        ++marks;
        CConsoleTextArea::MarkDirty();
    }
    int marks = 0;
};

using ConsoleTextAreaTest = CSpriteTest;

TEST_F(ConsoleTextAreaTest, TheViewShowsTheEndOfTheLogOrPutsAShortLogAtTheBottom)
{
    // The default image is 400 x 180. A text at least 180 high scrolls by the factor over its
    // excess: 500 gives an excess of 320, so y is 320 x 1.0 = 320, 320 x 0.5 = 160, or 0. A
    // shorter text puts y at its height less 180 whatever the factor, so 100 gives -80 and its
    // text sits at the bottom of the image.
    const struct
    {
        int textHeight;
        float scrollFactor;
        int y;
    } cases[] = {
        {100, 1.0f, -80}, {180, 1.0f, 0}, {500, 1.0f, 320}, {500, 0.5f, 160}, {500, 0.0f, 0}, {0, 0.5f, -180},
    };
    CFakeSource source;
    CConsoleTextArea area;
    ASSERT_EQ(area.GetImage()->GetWidth(), 400);
    ASSERT_EQ(area.GetImage()->GetHeight(), 180);
    // With no source the view is placed as if the text height were 0.
    EXPECT_EQ(area.GetVisibleRect(), CRect(0, -180, 400, 180)) << "no source";
    area.SetSource(&source);
    for (const auto& c : cases)
    {
        source.height = c.textHeight;
        area.SetScrollFactor(c.scrollFactor);
        EXPECT_EQ(area.GetVisibleRect(), CRect(0, c.y, 400, 180)) << c.textHeight << " x " << c.scrollFactor;
    }
}

TEST_F(ConsoleTextAreaTest, TheTimerMarksTheSpriteOnlyWhenTheSourceDrew)
{
    CFakeSource source;
    source.height = 1000;
    CMarkCountingTextArea area;
    // Without a source, OnTimer asks nothing and marks nothing, so only two calls reach the
    // source.
    area.OnTimer();
    EXPECT_EQ(area.marks, 0) << "no source";
    area.SetSource(&source);
    area.OnTimer();
    EXPECT_EQ(area.marks, 0);
    source.answer = true;
    area.OnTimer();
    EXPECT_EQ(area.marks, 1);
    ASSERT_EQ(source.calls.size(), 2u);
    EXPECT_EQ(source.calls[1].surface, area.GetImage());
    // A height of 1000 puts the view at 1000 - 180 = 820, and the timer's draw is not forced.
    EXPECT_EQ(source.calls[1].view, CRect(0, 820, 400, 180));
    EXPECT_FALSE(source.calls[1].force);
}

TEST_F(ConsoleTextAreaTest, ResizingMakesANewImageAndDrawsItAtOnce)
{
    CFakeSource source;
    source.height = 50;
    CMarkCountingTextArea area;
    area.SetSource(&source);
    CGfxSurface* const first = area.GetImage();
    // Resizing to the current 400 x 180 keeps the image and neither draws nor marks.
    area.Resize(400, 180);
    EXPECT_EQ(area.GetImage(), first);
    EXPECT_EQ(area.marks, 0);
    EXPECT_TRUE(source.calls.empty());

    // A new size makes a new image of that size and draws it at once with force. Here 50 - 105
    // puts the 50-pixel text at y -55, so the text sits at the bottom of the view.
    area.Resize(312, 105);
    EXPECT_EQ(area.GetImage()->GetWidth(), 312);
    EXPECT_EQ(area.GetImage()->GetHeight(), 105);
    EXPECT_EQ(area.GetRect().w, 312);
    EXPECT_EQ(area.GetRect().h, 105);
    EXPECT_GE(area.marks, 1);
    ASSERT_EQ(source.calls.size(), 1u);
    EXPECT_EQ(source.calls[0].surface, area.GetImage());
    EXPECT_EQ(source.calls[0].view, CRect(0, -55, 312, 105));
    EXPECT_TRUE(source.calls[0].force);
}
} // namespace
} // namespace tulk::test
