/*
 * Routes the editor's mouse events between three modes: dragging a level object found under a
 * press, painting or rubbing out strokes on the background or on bodies, and the game's drawing
 * base for everything else. A main-button press first asks FindDraggableAt for an object; when one
 * is found and nothing else is in progress, the tool holds it with a grab offset until the
 * main-button release ends the drag and pushes an undo state. With background drawing on, a
 * main-button stroke becomes, on release, a drawing on the body under its first point or on the
 * background, and the second button gathers sprites and drawings as eraser targets and applies the
 * erase on release.
 */
#include "skribo_full/editor/ceditormousetool.h"

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/cdraggables.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cwallpin.h"
#include "tulk/gfx/csprite.h"

#include <box2d/b2_body.h>

#include <algorithm>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
// Button masks as OnMouseButtonDown and OnMouseButtonUp receive them; any other mask goes straight
// to the drawing base.
constexpr int MainButton = 1;
constexpr int SecondButton = 4;
/// The sprite of the wall pin the pin gesture places.
constexpr int GesturePinSprite = 2;

/// Holds the sprite when there is one.
void AddTarget(std::vector<tulk::CSharedPtr<tulk::CSprite>>& targets, tulk::CSprite* sprite)
{
    if (sprite != nullptr)
        targets.emplace_back(sprite);
}
} // namespace

// Without a facade there is no drawing world, and the drawing base is handed null.
CEditorToolWorld::CEditorToolWorld(CPhysicsTaskFacade* facade)
    : myToolWorld(facade != nullptr ? std::make_unique<CFacadeDrawingWorld>(*facade) : nullptr)
{
}

// CEditorToolWorld is listed first among the bases, so myToolWorld exists before CMouseDrawer is
// built from it.
CEditorMouseTool::CEditorMouseTool(CPhysicsTaskFacade* facade, CBackgroundHandler* background)
    : CEditorToolWorld(facade), CMouseDrawer(myToolWorld.get()), myFacade(facade), myBackground(background)
{
    // Bodies drawn in the editor belong to the level: the player may not erase them.
    SetGameFlag(false);
}

CEditorMouseTool::~CEditorMouseTool() = default;

bool CEditorMouseTool::IsBusy() const
{
    return IsDrawing() || myDragging;
}

void CEditorMouseTool::SetDrawToBackground(bool on)
{
    myDrawToBackground = on;
    // Dropping the pending flag sends the coming main-button release to the drawing base instead
    // of EndBackgroundStroke.
    if (!on)
        myBackgroundStroke = false;
}

CPoint CEditorMouseTool::GetPointer() const
{
    // Truncates toward zero: a position of (12.7, 40.2) gives the pixel (12, 40).
    return CPoint(static_cast<int>(GetPosition().x), static_cast<int>(GetPosition().y));
}

CVector2 CEditorMouseTool::GetPointerWorld() const
{
    return GetCamera().ScreenToWorld(GetPointer());
}

void CEditorMouseTool::PushUndoState()
{
    if (myFacade != nullptr)
        myFacade->UpdateUndoState();
}

std::unique_ptr<IDraggable> CEditorMouseTool::FindDraggableAt(CPhysicsTask& task, const CVector2& world,
                                                              bool anyBody)
{
    // The order of the checks decides what wins where objects overlap: a wall pin on a body drags
    // the pin, not the body.
    if (CWallPin* pin = task.WallPinAt(world, 0.0f))
        return std::make_unique<CDraggableWallPin>(pin);
    if (CForceObject* force = task.ForceObjectAt(world))
        return std::make_unique<CDraggableForceObject>(force);
    const int star = task.CollectableAt(world);
    // A negative index means no star at the point.
    if (star >= 0)
        return std::make_unique<CDraggableCollectable>(task, star);
    for (b2Body* body : task.GetBodiesAt(world, true))
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        // Without anyBody, only a body whose bridge says it is the ball can be dragged; the first
        // match in GetBodiesAt's order wins.
        if (anyBody || (bridge != nullptr && bridge->IsBall()))
            return std::make_unique<CDraggableBody>(task, body);
    }
    // Last, where a press would otherwise draw: the picture of a rocket's arrow.
    for (const std::unique_ptr<CForceObject>& force : task.GetForceObjects())
    {
        if (force->ArrowCovers(world))
            return std::make_unique<CDraggableForceObject>(force.get());
    }
    return nullptr;
}

void CEditorMouseTool::OnMouseButtonDown(int buttonMask)
{
    if (buttonMask == MainButton)
    {
        std::unique_ptr<IDraggable> found;
        if (myFacade != nullptr)
            found = FindDraggableAt(myFacade->GetTask(), GetPointerWorld(), myDragEverybody);
        // An object under the press is ignored while a drag, a stroke or rope drawings are in
        // progress, and the press then draws as usual.
        if (found && !myDragging && !IsDrawing() && !GetRopeDrawings())
        {
            myDragging = true;
            const CPoint at = found->GetScreenPosition();
            const CPoint pointer = GetPointer();
            // Keeps the object's place relative to the pointer: object at (100, 50), pointer at
            // (90, 40) gives (10, 10), which OnMouseMove adds back to each new pointer.
            myGrabOffset = CPoint(at.x - pointer.x, at.y - pointer.y);
            myDragged = std::move(found);
            return;
        }
        // Set before the base starts the stroke, so the matching release goes to
        // EndBackgroundStroke rather than making a body.
        if (myDrawToBackground)
            myBackgroundStroke = true;
        CMouseDrawer::OnMouseButtonDown(buttonMask);
        return;
    }
    if (buttonMask == SecondButton)
    {
        if (myDrawToBackground)
        {
            // A second press while an erase is under way gathers nothing again.
            if (!myBackgroundErase)
                BeginBackgroundErase();
            return;
        }
        // Erasing objects is skipped during a drag, so the dragged object cannot be deleted under
        // the tool.
        if (myDragging || myFacade == nullptr)
            return;
        myFacade->GetTask().EraseAt(GetPointerWorld());
        PushUndoState();
        return;
    }
    CMouseDrawer::OnMouseButtonDown(buttonMask);
}

void CEditorMouseTool::OnMouseMove(float x, float y)
{
    if (myDragging && myDragged)
    {
        const CPoint pointer(static_cast<int>(x), static_cast<int>(y));
        myDragged->DragTo(CPoint(pointer.x + myGrabOffset.x, pointer.y + myGrabOffset.y));
        CMouseDrawer::OnMouseMove(x, y);
        return;
    }
    // The eraser follows the pointer only while no background stroke is pending.
    if (myBackgroundErase && !myBackgroundStroke)
    {
        myEraser.EraseTo(CVector2(x, y));
        return;
    }
    CMouseDrawer::OnMouseMove(x, y);
}

void CEditorMouseTool::OnMouseButtonUp(int buttonMask)
{
    // Releases are handled in order: drag first, then background stroke, then erase.
    if (myDragging && buttonMask == MainButton)
    {
        if (myDragged)
            myDragged->EndDrag();
        myDragged.reset();
        myDragging = false;
        PushUndoState();
        return;
    }
    if (myBackgroundStroke && buttonMask == MainButton)
    {
        EndBackgroundStroke();
        myBackgroundStroke = false;
        return;
    }
    // No mask check here: any release ends a background erase.
    if (myBackgroundErase)
    {
        myBackgroundErase = false;
        myEraser.ApplyToDrawings();
        // Targets are cleared after applying, so the next erase gathers the current sprites
        // afresh.
        myEraser.ClearTargets();
        myEraser.SetTargetDrawing(nullptr);
        return;
    }
    CMouseDrawer::OnMouseButtonUp(buttonMask);
}

void CEditorMouseTool::EndBackgroundStroke()
{
    // The points are taken even when the stroke is then dropped for being empty.
    const std::vector<CVector2> points = TakeStrokePoints();
    CDrawingBrush* brush = GetBrush();
    const tulk::CSharedPtr<tulk::CSprite> picture =
        brush != nullptr ? brush->GetImage() : tulk::CSharedPtr<tulk::CSprite>();
    if (points.empty())
        return;
    CVector2 low = points.front();
    CVector2 high = points.front();
    for (const CVector2& p : points)
    {
        low = CVector2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CVector2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // Centre of the bounding box: points (10, 20) and (30, 60) give the middle (20, 40).
    const CPoint middle(static_cast<int>((low.x + high.x) / 2.0f), static_cast<int>((low.y + high.y) / 2.0f));
    auto drawing = std::make_unique<CSkriboDrawingData>(points, GetBrushColor(), middle);
    if (brush != nullptr)
        drawing->BrushFile = brush->GetBrushFile();
    const CPoint first(static_cast<int>(points.front().x), static_cast<int>(points.front().y));
    // Only the stroke's first point, turned into world coordinates, picks the body it is painted
    // onto.
    b2Body* body = myFacade != nullptr ? myFacade->FindBodyAt(GetCamera().ScreenToWorld(first)) : nullptr;
    if (CSkriboGraphicsBridge* bridge = GetBridge(body))
    {
        // The picture moves with the body from now on.
        bridge->AddDrawing(std::move(drawing));
        if (picture.IsValid())
            bridge->AddSprite(picture);
        return;
    }
    // Without a background the stroke is discarded.
    if (myBackground == nullptr)
        return;
    // Loads the brush here, before the drawing goes to the background.
    drawing->LoadBrushIfNeeded();
    myBackground->AddDrawing(std::move(drawing), picture);
    PushUndoState();
}

void CEditorMouseTool::BeginBackgroundErase()
{
    myBackgroundErase = true;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> targets;
    std::vector<CSkriboDrawingData*> drawings;
    if (myBackground != nullptr)
    {
        // Targets come from the background's own drawing, its stroke sprites and each element's
        // drawing and image, then from every body's bridge sprites.
        AddTarget(targets, myBackground->GetDrawingSprite());
        for (const tulk::CSharedPtr<tulk::CSprite>& sprite : myBackground->GetStrokeSprites())
            targets.push_back(sprite);
        for (const std::unique_ptr<CBackgroundElement>& element : myBackground->GetElements())
        {
            AddTarget(targets, element->GetDrawingSprite());
            AddTarget(targets, element->GetImageSprite());
        }
        if (CSkriboDrawingGroup* picture = myBackground->GetDrawing())
            drawings.push_back(picture);
    }
    if (myFacade != nullptr)
    {
        for (b2Body* body : myFacade->GetAllBodies())
        {
            CSkriboGraphicsBridge* bridge = GetBridge(body);
            if (bridge == nullptr)
                continue;
            for (const tulk::CSharedPtr<tulk::CSprite>& sprite : bridge->GetSprites())
                if (sprite.IsValid())
                    targets.push_back(sprite);
            // Bodies without a drawing group still had their sprites added above.
            CSkriboDrawingGroup* picture = bridge->UpdateDrawingOffset();
            if (picture == nullptr)
                continue;
            // Each stroke carries the body's placement, so screen points reach its own frame.
            for (const std::unique_ptr<CSkriboDrawingData>& stroke : picture->children)
            {
                if (picture->Transform)
                    stroke->Transform = std::make_unique<CDrawingTransform>(*picture->Transform);
                drawings.push_back(stroke.get());
            }
        }
    }
    myEraser.SetTargets(targets);
    myEraser.SetTargetDrawings(std::move(drawings));
}

void CEditorMouseTool::RotateDragged(float angle)
{
    if (!myDragging || !myDragged)
        return;
    myDragged->RotateAbout(GetPointer(), angle);
    const CPoint at = myDragged->GetScreenPosition();
    const CPoint pointer = GetPointer();
    // Recomputed after the turn so the next move keeps the rotated object where it is instead of
    // jumping it by the old offset.
    myGrabOffset = CPoint(at.x - pointer.x, at.y - pointer.y);
    PushUndoState();
}

bool CEditorMouseTool::AddGamePin(const CVector2& worldPoint)
{
    // A pin is placed only where a body lies, so it always fixes something.
    if (myFacade == nullptr || myFacade->FindBodyAt(worldPoint) == nullptr)
        return false;
    // The pin is placed at the world point's screen position.
    myFacade->GetTask().AddWallPin(
        std::make_unique<CWallPin>(GetCamera().WorldToScreen(worldPoint), GesturePinSprite));
    PushUndoState();
    return true;
}
