#pragma once

/// What the editor's windows ask of the editor core: drop a new object under the stylus
/// (the position comes from the core's mouse tool; x and y are not used) and start or stop the
/// test run.
class ILevelEditorActions
{
public:
    virtual ~ILevelEditorActions() = default;
    virtual void DropBall(int x, int y) = 0;
    virtual void DropCollectable(int x, int y) = 0;
    virtual void DropWallPin(int x, int y, int spriteNumber) = 0;
    virtual void StartSimulation() = 0;
    virtual void StopSimulation() = 0;
};
