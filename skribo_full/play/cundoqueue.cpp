/*
 * Keeps two stacks of level states. Push adds a current state and clears redo; Undo and Redo move
 * the top state between the stacks.
 */
#include "skribo_full/play/cundoqueue.h"

#include "tulk/util/clogger.h"

void CUndoQueue::Push(const CState& state)
{
    if (!myEnabled)
        return;
    myUndo.push_back(state);
    tulk::LogLine(tulk::LogNormal, "UndoQueue size: " + std::to_string(myUndo.size()));
    myRedo.clear();
}

CUndoQueue::CState CUndoQueue::Undo()
{
    if (!myEnabled || myUndo.empty())
        return CState();
    myRedo.push_back(myUndo.back());
    myUndo.pop_back();
    // Answers the state below the undone one. With states A and B, undoing B answers A, and
    // undoing A answers empty.
    return myUndo.empty() ? CState() : myUndo.back();
}

CUndoQueue::CState CUndoQueue::Redo()
{
    if (!myEnabled || myRedo.empty())
        return CState();
    myUndo.push_back(myRedo.back());
    myRedo.pop_back();
    return myUndo.back();
}

void CUndoQueue::Clear()
{
    myUndo.clear();
    myRedo.clear();
}
