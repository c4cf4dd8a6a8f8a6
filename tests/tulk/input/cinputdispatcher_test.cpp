/*
 * Tests how the CInputDispatcher singleton hands key, mouse and window events to its registered
 * listeners. A journal listener implements all three listener interfaces and appends
 * "name:call(args)" to a shared vector, so each test checks the order of calls by comparing whole
 * journals. Hooks in the listeners change the registrations while a walk is under way. TearDown
 * deletes the singleton, so each test begins with a new dispatcher.
 */
#include "tulk/input/cinputdispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using Calls = std::vector<std::string>;

/// Listens to everything and writes each call as "name:call(args)" into a shared journal.
class CJournalListener : public IKeyListener, public IMouseListener, public IWindowListener
{
public:
    // Holds a reference to the journal, which must outlive the listener.
    CJournalListener(std::string name, Calls& journal) : myName(std::move(name)), myJournal(journal) {}

    // The order of the Register calls decides the order in which listeners are told.
    void Register()
    {
        GetInputDispatcher().AddKeyListener(this);
        GetInputDispatcher().AddMouseListener(this);
        GetInputDispatcher().AddListener(this);
    }

    void SetChar(signed char character) override
    {
        Log("char(" + std::to_string(character) + ")");
        // Passes the character on to the base class, so GetChar in the following OnKeyDown or
        // OnKeyUp returns it.
        IKeyListener::SetChar(character);
    }
    void OnKeyDown(int key) override
    {
        Log("down(" + std::to_string(key) + "," + std::to_string(GetChar()) + ")");
    }
    void OnKeyUp(int key) override
    {
        Log("up(" + std::to_string(key) + "," + std::to_string(GetChar()) + ")");
    }
    void OnMouseMove(int x, int y) override
    {
        Log("move(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void OnMouseMoveRel(int dx, int dy) override
    {
        Log("rel(" + std::to_string(dx) + "," + std::to_string(dy) + ")");
    }
    void OnButtonDown(int mask) override { Log("press(" + std::to_string(mask) + ")"); }
    void OnButtonUp(int mask) override
    {
        Log("release(" + std::to_string(mask) + ")");
        // Optional hook that runs after the log entry and is used to add or remove listeners in
        // the middle of a walk.
        if (myOnButtonUp)
            myOnButtonUp();
    }
    void OnResize(int width, int height) override
    {
        Log("resize(" + std::to_string(width) + "," + std::to_string(height) + ")");
    }
    void OnFocusChange(bool active) override { Log(active ? "active" : "inactive"); }

    std::function<void()> myOnButtonUp;

private:
    void Log(const std::string& call) { myJournal.push_back(myName + ":" + call); }

    std::string myName;
    Calls& myJournal;
};

class InputDispatcherTest : public ::testing::Test
{
protected:
    void TearDown() override { CInputDispatcher::DeleteSingleton(); }
    Calls myJournal;
};

TEST_F(InputDispatcherTest, ListenersHearEventsInRegistrationOrderWithTheCharacterFirst)
{
    CJournalListener second("B", myJournal);
    CJournalListener first("A", myJournal);
    second.Register();
    first.Register();

    // Each listener gets a whole event, character first and then the key call, before the next
    // listener is told. A move and its relative part (-3, 4) go out the same way, and KeyUp with
    // character 0 resets the stored character.
    GetInputDispatcher().KeyDown(97, 97);
    GetInputDispatcher().KeyUp(13, 0);
    GetInputDispatcher().MouseMove(10, 20, -3, 4);
    GetInputDispatcher().MouseButtonDown(1);
    GetInputDispatcher().Activate(false);
    EXPECT_EQ(myJournal,
              (Calls{"B:char(97)", "B:down(97,97)", "A:char(97)", "A:down(97,97)", "B:char(0)", "B:up(13,0)",
                     "A:char(0)", "A:up(13,0)", "B:move(10,20)", "B:rel(-3,4)", "A:move(10,20)",
                     "A:rel(-3,4)", "B:press(1)", "A:press(1)", "B:inactive", "A:inactive"}));
}

TEST_F(InputDispatcherTest, WindowListenerAddedTwiceHearsEachResizeTwiceUntilRemoved)
{
    // The size is set before any listener exists, and setting the same size again later is still
    // reported.
    GetInputDispatcher().SetScreenSize(800, 480);
    CJournalListener listener("A", myJournal);
    CJournalListener stranger("S", myJournal);
    GetInputDispatcher().AddListener(&listener);
    // A window listener added twice keeps two entries and hears each event twice, and removing a
    // listener that was never added has no effect.
    GetInputDispatcher().AddListener(&listener);
    GetInputDispatcher().RemoveListener(&stranger);

    GetInputDispatcher().SetScreenSize(800, 480);
    GetInputDispatcher().Activate(true);
    EXPECT_EQ(myJournal, (Calls{"A:resize(800,480)", "A:resize(800,480)", "A:active"}));

    myJournal.clear();
    // One RemoveListener takes out both entries, so neither the resize nor the focus change
    // reaches the listener afterwards.
    GetInputDispatcher().RemoveListener(&listener);
    GetInputDispatcher().SetScreenSize(480, 800);
    GetInputDispatcher().Activate(true);
    EXPECT_TRUE(myJournal.empty());
}

TEST_F(InputDispatcherTest, ButtonUpWalkSurvivesListenersLeavingAndJoining)
{
    CJournalListener a("A", myJournal);
    CJournalListener b("B", myJournal);
    CJournalListener c("C", myJournal);
    CJournalListener late("L", myJournal);
    for (CJournalListener* listener : {&a, &b, &c})
        GetInputDispatcher().AddMouseListener(listener);

    // A leaves and lets a newcomer in; B removes C, which has not had its turn yet.
    a.myOnButtonUp = [&]
    {
        GetInputDispatcher().RemoveMouseListener(&a);
        GetInputDispatcher().AddMouseListener(&late);
    };
    b.myOnButtonUp = [&] { GetInputDispatcher().RemoveMouseListener(&c); };
    GetInputDispatcher().MouseButtonUp(4);
    // C was removed before its turn and is skipped, and L, added during the walk, waits for the
    // next release.
    EXPECT_EQ(myJournal, (Calls{"A:release(4)", "B:release(4)"}));

    myJournal.clear();
    b.myOnButtonUp = nullptr;
    GetInputDispatcher().MouseButtonUp(4);
    EXPECT_EQ(myJournal, (Calls{"B:release(4)", "L:release(4)"}));
}

/// Deletes itself from inside its move call, as a closing pop-up might.
class CSelfDeletingListener : public IMouseListener
{
public:
    explicit CSelfDeletingListener(std::unique_ptr<CSelfDeletingListener>* owner, int* relCalls)
        : myOwner(owner), myRelCalls(relCalls)
    {
        GetInputDispatcher().AddMouseListener(this);
    }
    // Resetting the owning unique_ptr deletes this object while the dispatcher is still calling
    // it.
    void OnMouseMove(int, int) override { myOwner->reset(); }
    void OnMouseMoveRel(int, int) override { ++*myRelCalls; }
    void OnButtonDown(int) override {}
    void OnButtonUp(int) override {}

private:
    std::unique_ptr<CSelfDeletingListener>* myOwner;
    int* myRelCalls;
};

TEST_F(InputDispatcherTest, ListenerDeletedInsideItsMoveCallGetsNoRelativeMove)
{
    int relCalls = 0;
    std::unique_ptr<CSelfDeletingListener> doomed;
    doomed = std::make_unique<CSelfDeletingListener>(&doomed, &relCalls);
    CJournalListener other("O", myJournal);
    GetInputDispatcher().AddMouseListener(&other);

    GetInputDispatcher().MouseMove(1, 2, 3, 4);
    EXPECT_EQ(doomed, nullptr);
    // The listener that deleted itself in OnMouseMove gets no relative move for the same event,
    // while the other listener still gets both calls.
    EXPECT_EQ(relCalls, 0);
    EXPECT_EQ(myJournal, (Calls{"O:move(1,2)", "O:rel(3,4)"}));
}

/// Counts its deletions; may remove its own key's handlers while it is called.
class CCountingResizeHandler : public IResizeHandler
{
public:
    CCountingResizeHandler(int* deletions, int* calls, const void* owner)
        : myDeletions(deletions), myCalls(calls), myOwner(owner)
    {
    }
    ~CCountingResizeHandler() override { ++*myDeletions; }
    void OnResize(int, int) override
    {
        ++*myCalls;
        // Removes every handler under the owner's key, this one included, in the middle of the
        // dispatcher's walk.
        GetInputDispatcher().RemoveKeyedListener(myOwner);
    }

private:
    int* myDeletions;
    int* myCalls;
    const void* myOwner;
};

TEST_F(InputDispatcherTest, KeyedResizeHandlersAreOwnedAndMayRemoveThemselves)
{
    int deletions = 0;
    int calls = 0;
    const int owner = 0;
    // The key is built from the owner's address, and IsListenerKey matches it only against that
    // same address.
    const std::string key = CInputDispatcher::MakeListenerKey(&owner);
    EXPECT_TRUE(CInputDispatcher::IsListenerKey(key, &owner));
    EXPECT_FALSE(CInputDispatcher::IsListenerKey(key, &calls));

    // The dispatcher owns the handlers passed to it and deletes them on removal, as the deletion
    // counter shows.
    GetInputDispatcher().AddResizeHandler(key, new CCountingResizeHandler(&deletions, &calls, &owner));
    GetInputDispatcher().AddResizeHandler(key, new CCountingResizeHandler(&deletions, &calls, &owner));
    GetInputDispatcher().SetScreenSize(800, 480);
    // The first call removed both entries; the second handler was not called.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deletions, 2);

    // This handler is left registered, so DeleteSingleton deletes it and brings the deletions to
    // 3.
    GetInputDispatcher().AddResizeHandler(key, new CCountingResizeHandler(&deletions, &calls, &owner));
    CInputDispatcher::DeleteSingleton();
    EXPECT_EQ(deletions, 3);
}

TEST_F(InputDispatcherTest, ListenersOutlivingTheDispatcherDoNotBuildANewOne)
{
    {
        CJournalListener listener("A", myJournal);
        listener.Register();
        // The listener is destroyed after the dispatcher, and its destruction must not create a
        // new dispatcher.
        CInputDispatcher::DeleteSingleton();
    }
    EXPECT_FALSE(CInputDispatcher::SingletonExists());
}
} // namespace
} // namespace tulk
