/*
 * Tests how the CKeyboardState held by the CKeyboard singleton turns queued key events into calls
 * on key bindings and shared handlers. Events from the dispatcher wait until ProcessKeyDowns and
 * ProcessKeyUps run, which the fixture's Process does in that order. Each key's bindings and the
 * shared handlers are then asked in ascending priority, with a shared handler ahead of a binding
 * of equal priority. A consuming entry ends the walk, and actions may add bindings or remove
 * handlers while the walk is under way.
 */
#include "tulk/input/ckeyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using Calls = std::vector<std::string>;

/// Writes "name:down(key)" or "name:up(key)" into a journal; may consume and run an action.
class CJournalBinding : public CKeyBinding
{
public:
    CJournalBinding(std::string name, Calls& journal, bool consumes = false, bool firesOnUp = false)
        : myName(std::move(name)), myJournal(journal), myConsumes(consumes), myFiresOnUp(firesOnUp)
    {
    }
    bool Execute(int) override { return true; }
    void OnKeyDown(int key) override { Note("down", key); }
    void OnKeyUp(int key) override { Note("up", key); }
    bool FiresOnUp() const override { return myFiresOnUp; }
    bool Consumes() const override { return myConsumes; }

    std::function<void()> myAction;

private:
    void Note(const char* what, int key)
    {
        myJournal.push_back(myName + ":" + what + "(" + std::to_string(key) + ")");
        // The action runs inside the key call, so a test can bind or unbind during the walk.
        if (myAction)
            myAction();
    }

    std::string myName;
    Calls& myJournal;
    bool myConsumes;
    bool myFiresOnUp;
};

class KeyboardStateTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CKeyboard::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
    }

    CJournalBinding* Bind(int key, const std::string& name, int priority, bool consumes = false,
                          bool onUp = false)
    {
        // The keyboard receives the binding in a CSharedPtr, and the raw pointer is returned for
        // comparisons and for setting actions.
        auto* binding = new CJournalBinding(name, myJournal, consumes, onUp);
        GetKeyboard().AddBinding(key, CSharedPtr<CKeyBinding>(binding), priority);
        return binding;
    }

    void Process()
    {
        // Downs run before ups in each pass, whatever order the events arrived in.
        State().ProcessKeyDowns();
        State().ProcessKeyUps();
    }

    static CKeyboardState& State() { return *GetKeyboard().GetKeyboardState(); }

    Calls myJournal;
};

TEST_F(KeyboardStateTest, BindingsAndSharedHandlersAreAskedInPriorityOrderHandlersFirstAmongEquals)
{
    Bind(97, "twenty", 20);
    Bind(97, "ten", 10);
    CJournalBinding handlerFive("handler5", myJournal);
    handlerFive.SetPriority(5);
    CJournalBinding handlerTen("handler10", myJournal);
    handlerTen.SetPriority(10);
    CJournalBinding handlerThirty("handler30", myJournal);
    handlerThirty.SetPriority(30);
    // Shared handlers are held by address, so each test removes its stack-held handlers before
    // they go out of scope.
    State().AddSharedHandler(&handlerThirty);
    State().AddSharedHandler(&handlerTen);
    State().AddSharedHandler(&handlerFive);

    GetInputDispatcher().KeyDown(97, 'a');
    EXPECT_TRUE(myJournal.empty()) << "keys wait for the keyboard task's pass";
    Process();
    // Ascending priority gives 5 first, then 10 with the handler before the binding "ten", then
    // the binding at 20, then the handler at 30.
    EXPECT_EQ(myJournal, (Calls{"handler5:down(97)", "handler10:down(97)", "ten:down(97)", "twenty:down(97)",
                                "handler30:down(97)"}));
    EXPECT_TRUE(State().IsKeyDown(97));
    State().RemoveSharedHandler(&handlerFive);
    State().RemoveSharedHandler(&handlerTen);
    State().RemoveSharedHandler(&handlerThirty);
}

TEST_F(KeyboardStateTest, NewestBindingComesFirstAmongEqualPriorities)
{
    CJournalBinding* twenty = Bind(13, "twenty", 20);
    CJournalBinding* firstTen = Bind(13, "firstTen", 10);
    CJournalBinding* lastTen = Bind(13, "lastTen", 10);
    // Priorities 20, 10 and 10 come back as lastTen, firstTen, twenty: lowest first, and the later
    // of two equal bindings first.
    EXPECT_EQ(State().GetBindings(13), (std::vector<CKeyBinding*>{lastTen, firstTen, twenty}));
}

TEST_F(KeyboardStateTest, ConsumingStopsTheKeyThere)
{
    CJournalBinding guard("guard", myJournal, true);
    guard.SetPriority(5);
    Bind(27, "binding", 10);
    State().AddSharedHandler(&guard);
    GetInputDispatcher().KeyDown(27, 27);
    Process();
    // The guard at 5 consumes Escape, so the binding at 10 is never told.
    EXPECT_EQ(myJournal, Calls{"guard:down(27)"});
    State().RemoveSharedHandler(&guard);

    myJournal.clear();
    CJournalBinding late("late", myJournal);
    late.SetPriority(50);
    State().AddSharedHandler(&late);
    Bind(28, "consumer", 10, true);
    GetInputDispatcher().KeyDown(28, 0);
    Process();
    // A consuming binding at 10 ends the walk before the shared handler at 50 is reached.
    EXPECT_EQ(myJournal, Calls{"consumer:down(28)"});
    State().RemoveSharedHandler(&late);
}

TEST_F(KeyboardStateTest, KeyWithoutBindingsOnlyChangesItsFlag)
{
    CJournalBinding handler("handler", myJournal);
    State().AddSharedHandler(&handler);
    GetInputDispatcher().KeyDown(98, 'b');
    Process();
    // A key with no binding does not reach even the shared handler; only its held flag changes.
    EXPECT_TRUE(myJournal.empty());
    EXPECT_TRUE(State().IsKeyDown(98));
    GetInputDispatcher().KeyUp(98, 'b');
    Process();
    EXPECT_FALSE(State().IsKeyDown(98));
    State().RemoveSharedHandler(&handler);
}

TEST_F(KeyboardStateTest, DownAndUpInOnePassRunInThatOrderAndLeaveTheKeyUp)
{
    Bind(32, "both", 10, false, true);
    // The up is queued before the down, but the pass runs the down first and the key ends
    // released.
    GetInputDispatcher().KeyUp(32, ' ');
    GetInputDispatcher().KeyDown(32, ' ');
    Process();
    EXPECT_EQ(myJournal, (Calls{"both:down(32)", "both:up(32)"}));
    EXPECT_FALSE(State().IsKeyDown(32));
}

TEST_F(KeyboardStateTest, FocusLossReleasesEveryHeldKeyWithoutFiringUps)
{
    Bind(306, "ctrl", 10, false, true);
    GetInputDispatcher().KeyDown(306, 0);
    GetInputDispatcher().KeyDown(308, 0);
    Process();
    // Losing focus clears every held key, and the ctrl binding, which fires on up, gets no up.
    GetInputDispatcher().Activate(false);
    Process();
    EXPECT_FALSE(State().IsKeyDown(306));
    EXPECT_FALSE(State().IsKeyDown(308));
    EXPECT_EQ(myJournal, Calls{"ctrl:down(306)"});
}

TEST_F(KeyboardStateTest, ActionsMayBindAndHandlersMayLeaveDuringTheWalk)
{
    CJournalBinding handler("handler", myJournal);
    handler.SetPriority(20);
    State().AddSharedHandler(&handler);
    CJournalBinding* first = Bind(65, "first", 10);
    first->myAction = [this, &handler]
    {
        Bind(65, "added", 1);
        State().RemoveSharedHandler(&handler);
    };
    GetInputDispatcher().KeyDown(65, 'A');
    Process();
    // In this pass the binding added at priority 1 is not called, and the handler at 20, removed
    // before its turn, is skipped. The next pass puts "added" ahead of "first".
    EXPECT_EQ(myJournal, Calls{"first:down(65)"});
    first->myAction = nullptr;
    myJournal.clear();
    GetInputDispatcher().KeyDown(65, 'A');
    Process();
    EXPECT_EQ(myJournal, (Calls{"added:down(65)", "first:down(65)"}));
}

TEST_F(KeyboardStateTest, KeyCodesOutsideTheTableAreNeverHeld)
{
    Bind(400, "far", 10);
    GetInputDispatcher().KeyDown(400, 0);
    GetInputDispatcher().KeyDown(-5, 0);
    Process();
    // Code 400 still reaches its binding, but neither 400 nor -5 is ever reported as held.
    EXPECT_EQ(myJournal, Calls{"far:down(400)"});
    EXPECT_FALSE(State().IsKeyDown(400));
    EXPECT_FALSE(State().IsKeyDown(-5));
}
} // namespace
} // namespace tulk
