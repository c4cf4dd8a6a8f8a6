/*
 * Tests how CMouseListenerRegistry passes pointer events from the dispatcher to global listeners
 * and to rectangle listeners under the pointer. Global listeners hear everything, relative moves
 * included, before the rectangle listeners do. A blocking rectangle listener stops the walk and
 * becomes the hover listener, the listener that took a press hears its release wherever it
 * happens, and presses can be held by nested callers. A journal listener records each call, and
 * its one-shot action lets a test remove or destroy listeners in the middle of a walk.
 */
#include "tests/tulk/input/inputtestsupport.h"
#include "tulk/input/cmouselistenerregistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tulk
{
namespace
{
/// Writes "name:call(args)" into a journal; its rectangle and blocking are set by the test,
/// and an action may run inside any call.
class CJournalMouseListener : public CMouseListener
{
public:
    CJournalMouseListener(std::string name, Calls& journal, CRect rect = CRect(), bool blocks = false)
        : myName(std::move(name)), myJournal(journal), myRect(rect), myBlocks(blocks)
    {
    }

    void OnMouseMove(int x, int y) override { Note("move", x, y); }
    void OnMouseMoveRel(int dx, int dy) override { Note("rel", dx, dy); }
    void OnMouseOut(int x, int y) override { Note("out", x, y); }
    void OnButtonDown(int mask) override { Note("down", mask); }
    void OnButtonUp(int mask) override { Note("up", mask); }
    bool BlocksOthers() const override { return myBlocks; }
    CRect GetRect() const override { return myRect; }

    /// Runs once, inside the next call.
    std::function<void()> myAction;

private:
    void Note(const char* call, int a, int b = -1)
    {
        // A second value of -1 marks a one-argument call, which is printed with a single value.
        myJournal.push_back(myName + ":" + call + "(" + std::to_string(a) +
                            (b == -1 ? "" : "," + std::to_string(b)) + ")");
        if (myAction)
            std::exchange(myAction, nullptr)();
    }

    std::string myName;
    Calls& myJournal;
    CRect myRect;
    bool myBlocks;
};

class MouseListenerRegistryTest : public InputServicesTest
{
protected:
    static CMouseListenerRegistry& Registry() { return GetMouseListenerRegistry(); }
    // Every move carries a relative part of (1, 2), which only global listeners hear.
    static void Move(int x, int y) { GetInputDispatcher().MouseMove(x, y, 1, 2); }
    static void Down(int mask) { GetInputDispatcher().MouseButtonDown(mask); }
    static void Up(int mask) { GetInputDispatcher().MouseButtonUp(mask); }

    std::unique_ptr<CJournalMouseListener> MakeRect(const std::string& name, CRect rect, bool blocks)
    {
        auto listener = std::make_unique<CJournalMouseListener>(name, myJournal, rect, blocks);
        Registry().AddRectListener(listener.get());
        return listener;
    }

    Calls myJournal;
};

TEST_F(MouseListenerRegistryTest, GlobalListenersHearEverythingRectangleListenersOnlyInside)
{
    CJournalMouseListener global("G", myJournal);
    Registry().AddGlobalListener(&global);
    // A global listener added twice still hears each event once.
    Registry().AddGlobalListener(&global);
    // The rectangle (10, 10, 5, 5) covers x and y from 10 through 14.
    auto box = MakeRect("R", CRect(10, 10, 5, 5), false);

    Move(14, 14);
    Down(1);
    Up(1);
    Move(15, 14); // the right edge is outside
    EXPECT_EQ(myJournal, (Calls{"G:move(14,14)", "R:move(14,14)", "G:rel(1,2)", "G:down(1)", "R:down(1)",
                                "G:up(1)", "R:up(1)", "G:move(15,14)", "G:rel(1,2)"}));
    EXPECT_EQ(Registry().GetLastX(), 15);
    EXPECT_EQ(Registry().GetLastY(), 14);
}

TEST_F(MouseListenerRegistryTest, BlockingListenerStopsTheWalkAndBecomesHoverUntilThePointerLeaves)
{
    auto open = MakeRect("open", CRect(0, 0, 100, 100), false);
    auto first = MakeRect("A", CRect(0, 0, 50, 50), true);
    auto second = MakeRect("B", CRect(0, 0, 50, 50), true);

    Move(5, 5);
    // The non-blocking "open" is told and the walk goes on, but A blocks, so B is never reached.
    EXPECT_EQ(myJournal, (Calls{"open:move(5,5)", "A:move(5,5)"}));
    EXPECT_EQ(Registry().GetHoverListener(), first.get());
    myJournal.clear();

    Move(70, 70);
    // Leaving A's rectangle gives A an out call at the new position and clears the hover.
    EXPECT_EQ(myJournal, (Calls{"open:move(70,70)", "A:out(70,70)"}));
    EXPECT_EQ(Registry().GetHoverListener(), nullptr);
}

TEST_F(MouseListenerRegistryTest, PressedListenerHearsItsReleaseOnceWhereverItHappens)
{
    auto button = MakeRect("A", CRect(0, 0, 50, 50), true);
    Move(5, 5);
    Down(1);
    EXPECT_EQ(Registry().GetPressedListener(), button.get());
    Move(80, 80);
    myJournal.clear();
    Up(1);
    // The release at (80, 80) reaches A alone, because A took the press.
    EXPECT_EQ(myJournal, Calls{"A:up(1)"});
    EXPECT_EQ(Registry().GetPressedListener(), nullptr);

    // Released inside, the press is over too: a later release elsewhere does not reach it.
    Move(5, 5);
    Down(1);
    Up(1);
    Move(80, 80);
    myJournal.clear();
    Down(4);
    Up(4);
    EXPECT_TRUE(myJournal.empty());
}

TEST_F(MouseListenerRegistryTest, HeldPressesReachNoListenerWhileMovesAndReleasesStillDo)
{
    CJournalMouseListener global("G", myJournal);
    Registry().AddGlobalListener(&global);
    auto button = MakeRect("A", CRect(0, 0, 50, 50), true);
    Move(5, 5);
    Down(1);
    myJournal.clear();
    // Two modal windows hold them, one over the other.
    Registry().HoldPresses();
    Registry().HoldPresses();
    // The press made before ends; a new one, the wheel included, reaches nobody.
    Up(1);
    Down(1);
    Down(8);
    Up(8);
    Move(6, 6);
    // Releases, including the one for the wheel press that reached nobody, and moves still arrive.
    // The first release clears the pressed listener.
    EXPECT_EQ(myJournal, (Calls{"G:up(1)", "A:up(1)", "G:up(8)", "A:up(8)", "G:move(6,6)", "A:move(6,6)",
                                "G:rel(1,2)"}));
    EXPECT_EQ(Registry().GetPressedListener(), nullptr);
    // The first to go lets nothing through while the other still holds them.
    Registry().ReleasePresses();
    // Holds are counted, so one ReleasePresses out of two leaves presses held.
    EXPECT_TRUE(Registry().ArePressesHeld());
    myJournal.clear();
    Down(1);
    Up(1);
    EXPECT_EQ(myJournal, (Calls{"G:up(1)", "A:up(1)"}));
    Registry().ReleasePresses();
    EXPECT_FALSE(Registry().ArePressesHeld());
    myJournal.clear();
    Down(1);
    EXPECT_EQ(myJournal, (Calls{"G:down(1)", "A:down(1)"}));
}

TEST_F(MouseListenerRegistryTest, ListenerDestroyedInItsOwnPressTakesThePress)
{
    auto doomed = MakeRect("A", CRect(0, 0, 50, 50), false);
    auto below = MakeRect("B", CRect(0, 0, 50, 50), true);
    Move(5, 5);
    myJournal.clear();
    doomed->myAction = [&doomed] { doomed.reset(); };
    Down(1);
    EXPECT_EQ(myJournal, Calls{"A:down(1)"});
    // A was destroyed in its own press, so the blocking B below it gets nothing from that press
    // and no listener is left pressed.
    EXPECT_EQ(Registry().GetPressedListener(), nullptr);
    myJournal.clear();
    Down(1);
    // The next press reaches B, now the first listener under the pointer.
    EXPECT_EQ(myJournal, Calls{"B:down(1)"});
}

TEST_F(MouseListenerRegistryTest, WalksSurviveListenersLeavingAndDestroyingOthers)
{
    CJournalMouseListener first("G1", myJournal);
    auto second = std::make_unique<CJournalMouseListener>("G2", myJournal);
    CJournalMouseListener third("G3", myJournal);
    Registry().AddGlobalListener(&first);
    Registry().AddGlobalListener(second.get());
    Registry().AddGlobalListener(&third);
    auto hover = MakeRect("R", CRect(0, 0, 10, 10), true);

    Move(1, 1);
    EXPECT_EQ(Registry().GetHoverListener(), hover.get());
    myJournal.clear();
    first.myAction = [&] { Registry().RemoveGlobal(&first); };
    Up(1);
    // G1 removes itself during its up, and the rest of the walk goes on as before.
    EXPECT_EQ(myJournal, (Calls{"G1:up(1)", "G2:up(1)", "G3:up(1)", "R:up(1)"}));

    myJournal.clear();
    second->myAction = [&]
    {
        second.reset();
        hover.reset();
    };
    Move(2, 2);
    // G2 destroys itself and the hover listener R inside its move. The walk continues with G3, R
    // is not called, and the hover is cleared.
    EXPECT_EQ(myJournal, (Calls{"G2:move(2,2)", "G3:move(2,2)", "G3:rel(1,2)"}));
    EXPECT_EQ(Registry().GetHoverListener(), nullptr);

    myJournal.clear();
    auto selfDestroying = MakeRect("S", CRect(0, 0, 10, 10), true);
    selfDestroying->myAction = [&selfDestroying] { selfDestroying.reset(); };
    Move(3, 3);
    // S is hovered and destroyed in its own move, so no hover is left, and G3 still gets its
    // relative move afterwards.
    EXPECT_EQ(myJournal, (Calls{"G3:move(3,3)", "S:move(3,3)", "G3:rel(1,2)"}));
    EXPECT_EQ(Registry().GetHoverListener(), nullptr);
}
} // namespace
} // namespace tulk
