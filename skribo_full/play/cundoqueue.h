#pragma once

#include "tulk/util/csharedptr.h"
#include "tulk/xml/cxmlnode.h"

#include <vector>

/// The history of level states for undo and redo. Each state is a saved level document that
/// the physics facade pushes after every change; the last state of the undo list is the
/// current one. Made and owned by the level editor. A state lives while any handle to it
/// lives: the caller of Undo or Redo may keep the one it got after the queue has dropped it.
class CUndoQueue
{
public:
    using CState = tulk::CSharedPtr<tulk::CXmlNode>;

    /// Disabled queues answer every call with an empty handle and change nothing.
    explicit CUndoQueue(bool enabled = true) : myEnabled(enabled) {}
    ~CUndoQueue() { Clear(); }
    CUndoQueue(const CUndoQueue&) = delete;
    CUndoQueue& operator=(const CUndoQueue&) = delete;

    /// Appends the state as the current one (logged with the new size) and forgets the redo
    /// history.
    void Push(const CState& state);
    /// Moves the current state to the redo list; answers the state that is current now, or an
    /// empty handle when none is left.
    CState Undo();
    /// Makes the last undone state current again and answers it; empty when there is none.
    CState Redo();
    /// Releases every state of both lists.
    void Clear();

    bool IsEnabled() const { return myEnabled; }
    void SetEnabled(bool enabled) { myEnabled = enabled; }
    /// The current state; empty when there is none.
    CState GetCurrent() const { return myUndo.empty() ? CState() : myUndo.back(); }
    size_t GetUndoCount() const { return myUndo.size(); }
    size_t GetRedoCount() const { return myRedo.size(); }

private:
    /// In the order pushed; the last is the current state.
    std::vector<CState> myUndo;
    /// In the order undone; the last is the next redo.
    std::vector<CState> myRedo;
    bool myEnabled;
};
