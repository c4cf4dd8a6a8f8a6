#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cuipointerstate.h"
#include "tulk/widgets/cwidget.h"
#include "tulk/widgets/cwidgetcontext.h"

#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace tulk::test
{
/// Names a parameterised test after its case's `name`, so test names read well and stay the
/// same from build to build (the bytes of a case hold pointers).
struct CaseName
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

/// What the journals call each event type.
inline std::string EventName(int type)
{
    static const char* const names[] = {"?",  "move",    "out",   "over",   "down",
                                        "up", "keydown", "keyup", "gained", "lost"};
    return type >= 1 && type <= 9 ? names[type] : "?";
}

/// A plain widget that writes "<name> <event>" into a journal for every event it receives.
/// Its rectangle is given in screen pixels (set after construction, so nothing clamps it).
class CRecordingWidget : public CWidget
{
public:
    CRecordingWidget(CWidget* parent, const CRect& screenRect, const std::string& name,
                     std::vector<std::string>& journal, bool takesFocus = false)
        : CWidget(parent, CRect(), false, name, ""), myJournal(journal)
    {
        SetRect(screenRect);
        if (takesFocus)
        {
            SetIgnoresEvent(EventFocusLost, false);
            SetIgnoresEvent(EventFocusGained, false);
        }
    }

    void OnMouseEvent(CInputEvent& event) override
    {
        Record(event);
        lastPointerEvent = event;
    }
    void OnKeyEvent(CInputEvent& event) override { Record(event); }
    void OnFocusEvent(CInputEvent& event) override { Record(event); }
    void SetMode(int mode) { SetResizeMode(mode); }

    CInputEvent lastPointerEvent;

private:
    void Record(const CInputEvent& event) { myJournal.push_back(GetName() + " " + EventName(event.type)); }

    std::vector<std::string>& myJournal;
};

/// A sprite without an image that remembers the animations it was asked to play and the
/// depths it was given.
class CRecordingSprite : public CSprite
{
public:
    void PlayAnimation(const std::string& name) override { animations.push_back(name); }
    void SetZ(int depth) override
    {
        depths.push_back(depth);
        CSprite::SetZ(depth);
    }
    /// Only the rectangle: the null image has nothing to scale.
    void Resize(int width, int height) override
    {
        const CRect rect = GetRect();
        SetRect(CRect(rect.x, rect.y, width, height));
    }

    std::vector<std::string> animations;
    std::vector<int> depths;
};

/// Collects signal values as text: "clicked", "dragged 30 0", "changed 1".
class CSignalJournal : public CEventReceiver
{
public:
    void OnClicked() { entries.push_back("clicked"); }
    void OnDoubleClicked() { entries.push_back("double"); }
    void OnDragEnded() { entries.push_back("dragended"); }
    void OnDragged(int dx, int dy)
    {
        entries.push_back("dragged " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void OnChanged(int checked) { entries.push_back("changed " + std::to_string(checked)); }
    void OnId(int id) { entries.push_back("id " + std::to_string(id)); }

    std::vector<std::string> entries;
};

/// A pointer state that remembers the cursors it was asked for instead of telling the
/// dispatcher's cursor handler.
class CCursorRecorder : public CUiPointerState
{
public:
    void SetCursor(int cursorId) override { cursors.push_back(cursorId); }
    std::vector<int> cursors;
};

/// A fresh widget world for each test: no desktop, no focus, hover or keyboard widget, a
/// fake game clock; everything is deleted again afterwards.
class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        CWidgetContext::DeleteSingleton();
    }

    static void Reset()
    {
        CDesktopWidget::DeleteSingleton();
        SetFocusWidget(nullptr);
        SetHoverWidget(nullptr);
        SetKeyboardWidget(nullptr);
    }

    /// The desktop at its UI size, 1024 x 768.
    static CDesktopWidget& SizedDesktop()
    {
        CDesktopWidget& desktop = GetDesktopWidget();
        desktop.Resize(1024, 768);
        return desktop;
    }

    static CInputEvent Pointer(int type, int x, int y, int buttons, CUiPointerState* state = nullptr)
    {
        return CInputEvent::MakePointer(type, x, y, buttons, state);
    }

    /// Routes a pointer event from the desktop, as the UI task does.
    static void Send(int type, int x, int y, int buttons, CUiPointerState* state = nullptr)
    {
        CInputEvent event = Pointer(type, x, y, buttons, state);
        GetDesktopWidget().HandleEvent(event);
    }
    static void Tap(int x, int y, int button = 1)
    {
        Send(EventMove, x, y, 0);
        Send(EventButtonDown, x, y, button);
        Send(EventButtonUp, x, y, button);
    }
    static void SendKey(int type, int key, signed char character = 0)
    {
        CInputEvent event = CInputEvent::MakeKey(type, key, character);
        GetDesktopWidget().HandleEvent(event);
    }

    CFakeGameClock clock{1000};
    std::vector<std::string> journal;
};
} // namespace tulk::test
