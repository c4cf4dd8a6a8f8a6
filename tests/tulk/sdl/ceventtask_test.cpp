/*
 * Drives CEventTask with hand-made SDL events and checks which dispatcher calls each event
 * becomes, and in what order, through a CJournal listening on the input dispatcher. Each test
 * pushes events onto the SDL queue with Push, runs one or more Update calls of the task and
 * compares the journal with a list of formatted calls. The fixture drains the SDL queue and inits
 * the task before each test, and exits it and restores the landscape panel afterwards. Further
 * tests cover button masks, the portrait panel's turn of coordinates, stopping all kernel tasks on
 * a quit or SIGTERM, and cursor shapes.
 */
#include "tulk/sdl/ceventtask.h"

#include "tulk/kernel/ckernel.h"
#include "tulk/platform/cdisplaypanel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using Calls = std::vector<std::string>;

/// Writes every dispatcher call it hears into a journal.
class CJournal : public IKeyListener, public IMouseListener, public IWindowListener
{
public:
    // Registers itself for key, mouse and window calls for its whole lifetime; the destructor
    // takes back each of the three registrations.
    CJournal()
    {
        GetInputDispatcher().AddKeyListener(this);
        GetInputDispatcher().AddMouseListener(this);
        GetInputDispatcher().AddListener(this);
    }
    ~CJournal() override
    {
        GetInputDispatcher().RemoveKeyListener(this);
        GetInputDispatcher().RemoveMouseListener(this);
        GetInputDispatcher().RemoveListener(this);
    }
    // Key calls also record GetChar(), the character the dispatcher holds for the event, so a test
    // can see how the event's unicode value was passed on.
    void OnKeyDown(int key) override { Log("down", key, GetChar()); }
    void OnKeyUp(int key) override { Log("up", key, GetChar()); }
    void OnMouseMove(int x, int y) override { Log("move", x, y); }
    void OnMouseMoveRel(int dx, int dy) override { Log("rel", dx, dy); }
    void OnButtonDown(int mask) override { Log("press", mask); }
    void OnButtonUp(int mask) override { Log("release", mask); }
    void OnResize(int width, int height) override { Log("resize", width, height); }
    void OnFocusChange(bool active) override { Log(active ? "active" : "inactive"); }

    // Each entry is a call name with its arguments in brackets, e.g. "press(4)" or "rel(3,-4)"; a
    // focus change is a bare "active" or "inactive".
    Calls calls;

private:
    void Log(const std::string& name) { calls.push_back(name); }
    void Log(const std::string& name, int a) { calls.push_back(name + "(" + std::to_string(a) + ")"); }
    void Log(const std::string& name, int a, int b)
    {
        calls.push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
};

/// Counts updates; stopping it is what a stop-all does.
class CCountingTask : public CTask
{
public:
    void Update() override { ++updates; }
    void Exit() override { exited = true; }
    int updates = 0;
    bool exited = false;
};

// The helpers start from a zeroed event, so every field they leave unset reads as 0, such as the
// relative motion of a button event.
SDL_Event KeyEvent(Uint8 type, SDLKey key, Uint16 unicode)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = unicode;
    return event;
}

SDL_Event ButtonEvent(Uint8 type, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MotionEvent(Uint16 x, Uint16 y, Sint16 dx, Sint16 dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

SDL_Event ActiveEvent(Uint8 state, Uint8 gain)
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain;
    return event;
}

class EventTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empties the SDL queue first so events left by an earlier test or by video setup do not
        // show up in this test's journal.
        SDL_Event drained;
        while (SDL_PollEvent(&drained))
        {
        }
        myTask.Init();
    }
    void TearDown() override
    {
        // Restores the landscape panel mode in case a test switched to portrait and failed before
        // switching back.
        myTask.Exit();
        GetDisplayPanel().SetMode(PanelMode::Landscape);
    }
    void Push(std::initializer_list<SDL_Event> events)
    {
        // An ASSERT here ends only this helper, not the calling test; SDL_PushEvent returns 0 on
        // success.
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // myJournal is declared before myTask, so it is built first and destroyed last, and it is
    // already registered when SetUp inits the task.
    CJournal myJournal;
    CEventTask myTask;
};

TEST_F(EventTaskTest, InputReachesTheDispatcherAsTheHandsetGaveIt)
{
    Push({KeyEvent(SDL_KEYDOWN, SDLK_a, 'a'), KeyEvent(SDL_KEYUP, SDLK_a, 'a'),
          KeyEvent(SDL_KEYDOWN, SDLK_e, 233), MotionEvent(10, 20, 3, -4),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, 3, 100, 200), ButtonEvent(SDL_MOUSEBUTTONUP, 5, 101, 201),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, 6, 0, 0)});
    myTask.Update();
    // A button event first reports its position as a move with zero relative motion, then the
    // button as a mask: button 3 gives 4, button 5 gives 16, button 6 gives 0. The key with
    // unicode 233 arrives with character 0, while 'a' keeps 97.
    const Calls expected = {"down(97,97)", "up(97,97)",     "down(101,0)", "move(10,20)",
                            "rel(3,-4)",   "move(100,200)", "rel(0,0)",    "press(4)",
                            "release(16)", "move(0,0)",     "rel(0,0)",    "press(0)"};
    EXPECT_EQ(myJournal.calls, expected);
}

TEST_F(EventTaskTest, ButtonMasksOfTheFiveButtons)
{
    // Indexed by SDL button number: buttons 1 to 5 each give the bit 1 << (button - 1), while 0, 6
    // and 7 give no bit.
    const int expected[] = {0, 1, 2, 4, 8, 16, 0, 0};
    for (Uint8 button = 0; button < 8; ++button)
        EXPECT_EQ(CEventTask::ButtonMask(button), expected[button]) << int(button);
}

TEST_F(EventTaskTest, AnActivationChangeEndsTheUpdate)
{
    // Losing input focus reports "inactive" and ends the update, so the key pushed behind it is
    // delivered only by the next Update.
    Push({ActiveEvent(SDL_APPINPUTFOCUS, 0), KeyEvent(SDL_KEYDOWN, SDLK_b, 'b')});
    myTask.Update();
    EXPECT_EQ(myJournal.calls, Calls{"inactive"});
    myTask.Update();
    EXPECT_EQ(myJournal.calls, (Calls{"inactive", "down(98,98)"}));

    myJournal.calls.clear();
    Push({ActiveEvent(SDL_APPMOUSEFOCUS, 1), KeyEvent(SDL_KEYDOWN, SDLK_c, 'c')});
    myTask.Update();
    EXPECT_TRUE(myJournal.calls.empty()) << "mouse focus alone changes nothing, but still ends the update";
    // The key 'c' is still queued; the first Update delivers it, then the activation, and the
    // second Update finds an empty queue.
    Push({ActiveEvent(SDL_APPINPUTFOCUS | SDL_APPACTIVE, 1)});
    myTask.Update();
    myTask.Update();
    EXPECT_EQ(myJournal.calls, (Calls{"down(99,99)", "active"}));
}

TEST_F(EventTaskTest, WindowResizeGoesThroughTheDispatcher)
{
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 1024;
    resize.resize.h = 600;
    Push({resize});
    myTask.Update();
    EXPECT_EQ(myJournal.calls, Calls{"resize(1024,600)"});
}

TEST_F(EventTaskTest, PortraitPanelTurnsPointerAndWindowSizeBack)
{
    CDisplayPanel& panel = GetDisplayPanel();
    panel.SetMode(PanelMode::Portrait);
    ASSERT_TRUE(panel.SetVideoMode(800, 480, 32, 0));
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 480;
    resize.resize.h = 800;
    Push({ButtonEvent(SDL_MOUSEBUTTONDOWN, 1, 479, 0), MotionEvent(0, 799, 2, 5), resize});
    myTask.Update();
    // With the portrait panel on an 800x480 mode, a point (x, y) becomes (y, 479 - x) and a
    // relative move (dx, dy) becomes (dy, -dx): the press at (479, 0) turns into (0, 0), the
    // motion at (0, 799) into (799, 479) with rel (5, -2), and the 480x800 resize into 800x480.
    const Calls expected = {"move(0,0)",     "rel(0,0)",  "press(1)",
                            "move(799,479)", "rel(5,-2)", "resize(800,480)"};
    EXPECT_EQ(myJournal.calls, expected);
    // Puts the panel and the video mode back so later tests run on landscape.
    panel.SetMode(PanelMode::Landscape);
    ASSERT_TRUE(panel.SetVideoMode(800, 480, 32, 0));
}

TEST_F(EventTaskTest, CloseRequestAndTerminationStopEveryTask)
{
    for (const bool bySignal : {false, true})
    {
        CCountingTask other;
        GetKernel().AddTask(&other);
        if (bySignal)
        {
            // SDL must have replaced the default SIGTERM handler, whose action is to end the
            // process.
            struct sigaction current = {};
            sigaction(SIGTERM, nullptr, &current);
            ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL turns the signal into a close request";
            std::raise(SIGTERM);
        }
        else
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push({quit});
        }
        // The task turns the quit into a stop-all request, and the kernel's RunPass then exits
        // every task, including other.
        myTask.Update();
        GetKernel().RunPass();
        EXPECT_TRUE(other.exited) << (bySignal ? "SIGTERM" : "close request");
        // Deleting the kernel before other leaves scope lets the next pass start with a fresh
        // kernel that holds no pointer to a destroyed task.
        CKernel::DeleteSingleton();
    }
}

TEST_F(EventTaskTest, CursorHandlerShapesThePointer)
{
    // Init makes the task the dispatcher's cursor handler; Exit clears it again.
    EXPECT_EQ(GetInputDispatcher().GetCursorHandler(), &myTask);
    myTask.SetCursor(4);
    SDL_Cursor* hand = SDL_GetCursor();
    myTask.SetCursor(4);
    EXPECT_EQ(SDL_GetCursor(), hand) << "the same id builds no new cursor";
    // Ids without a picture, here 0 and 42, leave the current cursor as it is; only a new known
    // id, 2, builds a different cursor.
    myTask.SetCursor(0);
    EXPECT_EQ(SDL_GetCursor(), hand) << "0 keeps the picture";
    myTask.SetCursor(42);
    EXPECT_EQ(SDL_GetCursor(), hand);
    myTask.SetCursor(2);
    EXPECT_NE(SDL_GetCursor(), hand);
    myTask.Exit();
    EXPECT_EQ(GetInputDispatcher().GetCursorHandler(), nullptr);
}
} // namespace
} // namespace tulk
