/*
 * Checks CUndoQueue's history of shared XML-node handles. Push adds a state and forgets any redo
 * history. Undo hands the newest state to the redo side and returns the state now on top, and Redo
 * returns those states again in order. Each Push logs the queue size, which CLogCapture collects
 * by listening to the global logger while it exists. A queue built with false ignores every call
 * and logs nothing.
 */
#include "skribo_full/play/cundoqueue.h"

#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// The log lines written while it lives.
class CLogCapture : public tulk::ILogListener
{
public:
    // Registers on construction and unregisters in the destructor, so a capture only hears lines
    // logged during its own scope.
    CLogCapture() { tulk::GetLogger().AddListener(this); }
    ~CLogCapture() override { tulk::GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        // Trailing CR and LF are cut off; a line made only of them becomes empty, because npos + 1
        // wraps to 0.
        lines.push_back(line.substr(0, line.find_last_not_of("\r\n") + 1));
        levels.push_back(level);
    }

    std::vector<std::string> lines;
    std::vector<int> levels;
};

CUndoQueue::CState MakeState(const std::string& name)
{
    // The new node is handed to a CState, whose holders the shared-pointer registry counts.
    return CUndoQueue::CState(new tulk::CXmlNode(name));
}

std::string NameOf(const CUndoQueue::CState& state)
{
    // Undo and Redo return an invalid handle when they have nothing to give, and it prints as
    // none.
    return state.IsValid() ? state->GetName() : std::string("none");
}

TEST(UndoQueue, UndoAndRedoWalkTheHistoryInOrder)
{
    CUndoQueue queue;
    for (const char* name : {"a", "b", "c"})
        queue.Push(MakeState(name));
    EXPECT_EQ(NameOf(queue.Undo()), "b");
    EXPECT_EQ(NameOf(queue.Undo()), "a");
    EXPECT_EQ(NameOf(queue.Undo()), "none") << "the last state went to the redo list";
    EXPECT_EQ(NameOf(queue.Undo()), "none");
    // Three undos move all three states to the redo side; the fourth changes nothing.
    EXPECT_EQ(queue.GetRedoCount(), 3u);
    EXPECT_EQ(NameOf(queue.Redo()), "a");
    EXPECT_EQ(NameOf(queue.Redo()), "b");
    EXPECT_EQ(NameOf(queue.Redo()), "c");
    EXPECT_EQ(NameOf(queue.Redo()), "none");
    EXPECT_EQ(queue.GetUndoCount(), 3u);
}

TEST(UndoQueue, PushAfterUndoForgetsTheRedoHistory)
{
    CUndoQueue queue;
    queue.Push(MakeState("a"));
    queue.Push(MakeState("b"));
    queue.Push(MakeState("c"));
    queue.Undo();
    queue.Undo();
    // Pushing d on top of a drops b and c from the redo side, so undoing from a, d returns a.
    queue.Push(MakeState("d"));
    EXPECT_EQ(NameOf(queue.Redo()), "none");
    EXPECT_EQ(NameOf(queue.Undo()), "a");
}

TEST(UndoQueue, PushLogsTheSize)
{
    CUndoQueue queue;
    CLogCapture log;
    queue.Push(MakeState("a"));
    queue.Push(MakeState("b"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"UndoQueue size: 1", "UndoQueue size: 2"}));
    // Only the first line's level is checked.
    EXPECT_EQ(log.levels[0], tulk::LogNormal);
}

TEST(UndoQueue, DisabledQueueDoesNothing)
{
    CUndoQueue queue(false);
    CLogCapture log;
    queue.Push(MakeState("a"));
    EXPECT_EQ(NameOf(queue.Undo()), "none");
    EXPECT_EQ(NameOf(queue.Redo()), "none");
    EXPECT_EQ(queue.GetUndoCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST(UndoQueue, AStateLivesWhileAnyHandleHoldsIt)
{
    tulk::CXmlNode* node = new tulk::CXmlNode("a");
    CUndoQueue::CState undone;
    {
        CUndoQueue queue;
        queue.Push(CUndoQueue::CState(node));
        queue.Push(MakeState("b"));
        undone = queue.Undo();
        // There are two holders: the handle for a that is still in the queue's history, and
        // undone.
        EXPECT_EQ(tulk::CSharedPtrRegistry<tulk::CXmlNode>::GetSingleton().GetHolderCount(node), 2u);
    }
    EXPECT_EQ(undone.Get(), node) << "the queue let go; the caller's handle keeps the state";
    // Once the queue is destroyed, only undone holds the node, so the node is still alive.
    EXPECT_EQ(tulk::CSharedPtrRegistry<tulk::CXmlNode>::GetSingleton().GetHolderCount(node), 1u);
}
} // namespace
