/*
 * Tests the event signals that connect a signal to member functions of receivers. CJournalReceiver
 * notes every call in a shared journal and can run an action from inside a call, so that a test
 * can change connections or destroy the signal while an emit is running. The tests cover call
 * order and duplicates, arity matching, disconnection from either side, changes made during an
 * emit, and how the typed functors compare and invoke.
 */
#include "tulk/kernel/ceventsignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using Calls = std::vector<std::string>;

/// Journals every call of its members; OnClick may run an action.
class CJournalReceiver : public CEventReceiver
{
public:
    CJournalReceiver(std::string name, Calls& journal) : myName(std::move(name)), myJournal(journal) {}

    void OnClick()
    {
        myJournal.push_back(myName + ":click");
        if (myAction)
            myAction();
    }
    void OnValue(int value)
    {
        myJournal.push_back(myName + ":value(" + std::to_string(value) + ")");
        if (myAction)
            myAction();
    }
    void OnPair(int a, int b)
    {
        myJournal.push_back(myName + ":pair(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    void OnTriple(int a, int b, int c)
    {
        myJournal.push_back(myName + ":triple(" + std::to_string(a + b + c) + ")");
    }

    std::function<void()> myAction;

private:
    std::string myName;
    Calls& myJournal;
};

class SignalTest : public ::testing::Test
{
protected:
    Calls myJournal;
    CJournalReceiver myA{"A", myJournal};
    CJournalReceiver myB{"B", myJournal};
};

TEST_F(SignalTest, SignalWithValuesCallsEveryConnectionInOrder)
{
    CEventSignal<int> changed;
    // An emit with no connections does nothing.
    changed.Emit(1);
    // B is connected twice and is called twice, in connection order.
    Connect(changed, &myB, &CJournalReceiver::OnValue);
    Connect(changed, &myA, &CJournalReceiver::OnValue);
    Connect(changed, &myB, &CJournalReceiver::OnValue);
    // A member of another arity is bound, but the one-value emit does not reach it.
    Connect(changed, &myA, &CJournalReceiver::OnPair);
    changed.Emit(7);
    EXPECT_EQ(myJournal, (Calls{"B:value(7)", "A:value(7)", "B:value(7)"}));

    myJournal.clear();
    CEventSignal<bool> toggled;
    // The bool value reaches the int member as 1.
    Connect(toggled, &myA, &CJournalReceiver::OnValue);
    toggled.Emit(true);
    CEventSignal<int, int, int> moved;
    Connect(moved, &myB, &CJournalReceiver::OnTriple);
    moved.Emit(1, 2, 3);
    EXPECT_EQ(myJournal, (Calls{"A:value(1)", "B:triple(6)"}));
}

TEST_F(SignalTest, SignalWithoutValuesCallsOnlyItsFirstConnection)
{
    CEventSignal<> clicked;
    // An emit with no connections does nothing, and after that only the first of the two
    // connections is called.
    clicked.Emit();
    Connect(clicked, &myA, &CJournalReceiver::OnClick);
    Connect(clicked, &myB, &CJournalReceiver::OnClick);
    clicked.Emit();
    EXPECT_EQ(myJournal, (Calls{"A:click"}));
}

TEST_F(SignalTest, DisconnectAllAndDestroySignalCutBothSides)
{
    CEventSignal<int> first;
    auto second = std::make_unique<CEventSignal<int>>();
    Connect(first, &myA, &CJournalReceiver::OnValue);
    Connect(first, &myB, &CJournalReceiver::OnValue);
    Connect(first, &myA, &CJournalReceiver::OnValue);
    Connect(*second, &myA, &CJournalReceiver::OnValue);
    // DisconnectAll removes every connection of A, on each signal and both duplicates included.
    DisconnectAll(myA);
    first.Emit(1);
    second->Emit(2);
    EXPECT_EQ(myJournal, (Calls{"B:value(1)"}));

    Connect(*second, &myB, &CJournalReceiver::OnValue);
    second.reset();
    // Destroying a signal also drops it from the receiver's side, so disconnecting B afterwards
    // touches only the first signal.
    DisconnectAll(myB);
    EXPECT_TRUE(first.IsEmpty());
    {
        // A receiver that dies first leaves no connection behind.
        CJournalReceiver shortLived("S", myJournal);
        Connect(first, &shortLived, &CJournalReceiver::OnValue);
    }
    EXPECT_TRUE(first.IsEmpty());
}

TEST_F(SignalTest, EmitSurvivesChangesMadeByTheCalledMembers)
{
    CEventSignal<int> changed;
    CJournalReceiver late("L", myJournal);
    Connect(changed, &myA, &CJournalReceiver::OnValue);
    Connect(changed, &myB, &CJournalReceiver::OnValue);
    // While A handles the first emit, it removes B and adds L, and then clears itself so that it
    // runs only once. B is not called for 1, and L, connected during that emit, is first called
    // for 2.
    myA.myAction = [&]
    {
        DisconnectAll(myB);
        Connect(changed, &late, &CJournalReceiver::OnValue);
        myA.myAction = nullptr;
    };
    changed.Emit(1);
    changed.Emit(2);
    EXPECT_EQ(myJournal, (Calls{"A:value(1)", "A:value(2)", "L:value(2)"}));

    // A member that destroys the signal it is called by, as a closing window does.
    myJournal.clear();
    auto doomed = std::make_unique<CEventSignal<int>>();
    Connect(*doomed, &myA, &CJournalReceiver::OnValue);
    Connect(*doomed, &myB, &CJournalReceiver::OnValue);
    // Destroying the signal from inside A's call ends the emit, so B is never reached.
    myA.myAction = [&] { doomed.reset(); };
    doomed->Emit(3);
    EXPECT_EQ(myJournal, (Calls{"A:value(3)"}));

    auto clicked = std::make_unique<CEventSignal<>>();
    Connect(*clicked, &myA, &CJournalReceiver::OnClick);
    myA.myAction = [&] { clicked.reset(); };
    clicked->Emit();
    EXPECT_EQ(clicked, nullptr);
}

TEST_F(SignalTest, FunctorsCompareByTypeAndMemberNotReceiver)
{
    const CGenericEvent1<CJournalReceiver> a(&myA, &CJournalReceiver::OnValue);
    const CGenericEvent1<CJournalReceiver> b(&myB, &CJournalReceiver::OnValue);
    const CGenericEvent0<CJournalReceiver> click(&myA, &CJournalReceiver::OnClick);
    CGenericEvent2<CJournalReceiver> pair(&myA, &CJournalReceiver::OnPair);
    // Two functors on the same member but different receivers are equal, and a different functor
    // type is not.
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(click));
    EXPECT_EQ(a.GetObject(), &myA);
    // Invoke with too few values does nothing, and the text "6" is converted to the int 6.
    pair.Invoke(CTypedValue(5));
    EXPECT_TRUE(myJournal.empty());
    pair.Invoke(CTypedValue(5), CTypedValue("6"));
    EXPECT_EQ(myJournal, (Calls{"A:pair(5,6)"}));
}
} // namespace
} // namespace tulk
