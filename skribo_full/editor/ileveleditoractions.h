#pragma once

/// What the editor's windows ask of the level editor: drop a ball, a star or a wall pin under
/// the pointer and start dragging it, or start and stop the test run. The positions the
/// buttons report are not used: the new object always appears where the editor's pointer is.
class ILevelEditorActions
{
public:
    virtual ~ILevelEditorActions() = default;
    virtual void DropBall(int x, int y) = 0;
    virtual void DropCollectable(int x, int y) = 0;
    /// The sprite number picks the pin's picture (2 to 5).
    virtual void DropWallPin(int x, int y, int spriteNumber) = 0;
    virtual void StartSimulation() = 0;
    virtual void StopSimulation() = 0;
};
