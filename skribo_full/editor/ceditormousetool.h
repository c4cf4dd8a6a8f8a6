#pragma once

#include "skribo_full/drawing/ceraser.h"
#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/idrawingworld.h"
#include "tulk/util/cpoint.h"

#include <memory>

class CBackgroundHandler;
class CPhysicsTask;
class CPhysicsTaskFacade;
class IDraggable;

/// Holds the drawing world the editor's tool hands its drawing base, made before that base.
struct CEditorToolWorld
{
    explicit CEditorToolWorld(CPhysicsTaskFacade* facade);
    /// None without a facade.
    std::unique_ptr<CFacadeDrawingWorld> myToolWorld;
};

/// The level editor's stylus tool: the game's drawing tool with editing added. A press on a
/// level object (wall pin, rocket, star, the ball, or any body on request) drags it; the second
/// button erases the object under the stylus; the wheel turns the dragged object; strokes may
/// be painted onto the background or onto a body instead of becoming bodies, and the second
/// button then rubs paint out; the pin gesture fixes a body to the background with a wall pin.
/// Bodies drawn here are not tagged "removeable".
///
/// Owned by the editor core, which makes a new one after every test run. The facade and the
/// background are not owned and must outlive the tool. Pointer positions are screen pixels.
class CEditorMouseTool : private CEditorToolWorld, public CMouseDrawer
{
public:
    /// Turns per wheel step, radians.
    static constexpr float WheelTurn = 0.1f;

    explicit CEditorMouseTool(CPhysicsTaskFacade* facade, CBackgroundHandler* background = nullptr);
    ~CEditorMouseTool() override;

    /// Masks: 1 main button, 4 second button; others go to the drawing tool.
    void OnMouseButtonDown(int buttonMask) override;
    void OnMouseButtonUp(int buttonMask) override;
    void OnMouseMove(float x, float y) override;
    bool IgnoresBall() const override { return true; }
    /// A wall pin (sprite 2) fixing the body under the world point; false with no body there.
    bool AddGamePin(const tulk::CVector2& worldPoint) override;

    /// A stroke is drawn or an object dragged.
    bool IsBusy() const;
    /// While dragging: turns the object about the pointer and pushes one undo state.
    void RotateDragged(float angle);

    /// Off also drops a background stroke still pending.
    void SetDrawToBackground(bool on);
    bool GetDrawToBackground() const { return myDrawToBackground; }
    void SetDragEverybody(bool on) { myDragEverybody = on; }
    bool GetDragEverybody() const { return myDragEverybody; }
    /// Where background strokes go; none: they are dropped.
    void SetBackground(CBackgroundHandler* background) { myBackground = background; }

    bool IsDragging() const { return myDragging; }
    /// The object being dragged, or none; owned by the tool.
    IDraggable* GetDragged() const { return myDragged.get(); }
    const tulk::CPoint& GetGrabOffset() const { return myGrabOffset; }
    bool IsBackgroundStroke() const { return myBackgroundStroke; }
    bool IsBackgroundErase() const { return myBackgroundErase; }
    CEraser& GetEraser() { return myEraser; }

    /// What a press at the world point drags: a wall pin, else a rocket, else a star, else the
    /// first body tagged "da_ball" (with `anyBody`, the first body at all), else a rocket whose
    /// shown arrow covers the point; none when nothing.
    static std::unique_ptr<IDraggable> FindDraggableAt(CPhysicsTask& task, const tulk::CVector2& world,
                                                       bool anyBody);

private:
    /// The pointer (truncated) and its world point.
    tulk::CPoint GetPointer() const;
    tulk::CVector2 GetPointerWorld() const;
    void PushUndoState();
    void BeginBackgroundErase();
    void EndBackgroundStroke();

    CPhysicsTaskFacade* myFacade;
    CBackgroundHandler* myBackground;
    bool myDrawToBackground = false;
    bool myBackgroundStroke = false;
    bool myDragEverybody = false;
    bool myBackgroundErase = false;
    bool myDragging = false;
    std::unique_ptr<IDraggable> myDragged;
    tulk::CPoint myGrabOffset;
    CEraser myEraser;
};
