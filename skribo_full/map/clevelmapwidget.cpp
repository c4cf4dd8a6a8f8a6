/*
 * Shows one island of the level map from its own copies of the entry and connection lists: a
 * button per level, one sprite holding every path, and the player's drawing taken from the drawing
 * cache. ShowIsland is the main entry; it clears the old view, moves the cameras, makes new input,
 * places the ball and then builds buttons, paths and drawing in that order. Clicks come back
 * through OnLevelButtonClicked, which asks the ball for a route and records the pick. myInactive
 * is shared by every builder, so sprites made while the view is faded start hidden too.
 */
#include "skribo_full/map/clevelmapwidget.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cislandcameras.h"
#include "skribo_full/map/cmapball.h"
#include "skribo_full/map/mapgeometry.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"

namespace
{
/// Paths are grey, slightly transparent strokes, shown at half alpha.
const tulk::CColor PathColor(125, 125, 125, 200);
// Only used while the view is active; an inactive view gives the path sprite alpha 0 instead.
constexpr unsigned char PathSpriteAlpha = 128;

// Both sea points get the sea look whether completed or not, and a click on either picks a sea
// target instead of a level file.
bool SeaPoint(int type)
{
    return type == CLevelMapEntry::TypeSeaGate || type == CLevelMapEntry::TypeSeaExit;
}
} // namespace

// myButtons is declared before myInput, so the list already exists when the input takes its
// address.
CLevelMapWidget::CLevelMapWidget(CXmlFileCache* documents, CDrawingFileCache* drawings)
    : myInput(std::make_unique<CMapButtonInput>(&myButtons)), myDocumentCache(documents),
      myDrawingCache(drawings)
{
}

CLevelMapWidget::~CLevelMapWidget()
{
    // The input goes before the buttons it drives.
    myInput.reset();
    // The input's destructor has unregistered it from the mouse registry by now, so no event can
    // reach the cleared list.
    myButtons.Clear();
}

// Island 3 gives "data/map/island03_drawing.xml"; island 12 gives
// "data/map/island012_drawing.xml", since the "0" is always written.
std::string CLevelMapWidget::IslandDrawingFile(int island)
{
    return "data/map/island0" + std::to_string(island) + "_drawing.xml";
}

void CLevelMapWidget::BuildLevelButtons(const std::vector<CLevelMapEntry>& entries,
                                        const std::vector<CLevelMapConnection>& connections)
{
    myEntries = entries;
    myConnections = connections;
    for (size_t n = 0; n < myEntries.size(); ++n)
    {
        const CLevelMapEntry& entry = myEntries[n];
        // An island of -1 shows the entries of every island.
        if (myIsland != -1 && entry.myIslandId != myIsland)
            continue;
        // An ordinary entry without a level file could only load nothing: no button.
        if (entry.myType == CLevelMapEntry::TypeLevel && entry.myLevelFile.empty())
            continue;
        // The entry's index is its id, and that id is what the button reports when clicked.
        const int level = static_cast<int>(n);
        // Checked in this order: a sea point keeps its look even when completed, and a completed
        // level is never tested for reachability.
        const char* look = SeaPoint(entry.myType)                              ? SeaLook
                           : entry.myCompleted                                 ? CompletedLook
                           : IsLevelReachable(level, myEntries, myConnections) ? OpenLook
                                                                               : ClosedLook;
        tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(look));
        // The button is added before the sprite is checked; one with a failed sprite stays in the
        // list, but ContainsPoint is false for it, so it never hovers or clicks.
        CMapButton* button = myButtons.AddButton(sprite);
        if (!sprite.IsValid())
            continue;
        button->myIndex = level;
        sprite->SetFollowsView(true);
        const tulk::CPoint q = IslandScreenPosition(myEntries, entry.myIslandId, entry.myPosition);
        sprite->MoveTo(tulk::CVector2(static_cast<float>(q.x), static_cast<float>(q.y)));
        // A view built while faded hides its new buttons; Activate later raises them to full
        // alpha.
        if (myInactive)
            sprite->SetAlpha(0);
    }
    // Only the buttons present now get the slot, so this must follow the loop that adds them.
    myButtons.ConnectClicked([this](int level) { OnLevelButtonClicked(level); });
}

void CLevelMapWidget::BuildPaths()
{
    // The old sprite is dropped before the group it was drawn from is replaced.
    myPathSprite = tulk::CSharedPtr<tulk::CSprite>();
    myPaths = std::make_unique<CSkriboDrawingGroup>();
    const int count = static_cast<int>(myEntries.size());
    for (const CLevelMapConnection& connection : myConnections)
    {
        const int a = connection.myFirstId;
        const int b = connection.mySecondId;
        // A connection naming an id outside the entry list draws nothing.
        if (a < 0 || a >= count || b < 0 || b >= count)
            continue;
        const CLevelMapEntry& first = myEntries[static_cast<size_t>(a)];
        const CLevelMapEntry& second = myEntries[static_cast<size_t>(b)];
        // A path is drawn only when both ends lie on the shown island.
        if (myIsland != -1 && (first.myIslandId != myIsland || second.myIslandId != myIsland))
            continue;
        tulk::CPoint p = first.myPosition;
        tulk::CPoint r = second.myPosition;
        int islandP = first.myIslandId;
        int islandR = second.myIslandId;
        // A path away from the level just played starts at that level.
        if (!myLevelToShow.empty() && second.myLevelFile == myLevelToShow && !first.myCompleted)
        {
            std::swap(p, r);
            std::swap(islandP, islandR);
        }
        const tulk::CPoint q1 = IslandScreenPosition(myEntries, islandP, p);
        const tulk::CPoint q2 = IslandScreenPosition(myEntries, islandR, r);
        auto stroke = std::make_unique<CSkriboDrawingData>(MakeWobblyPath(q1, q2), PathColor, q1);
        myPaths->children.push_back(std::move(stroke));
    }
    // The group's bounds must be current before it is turned into a sprite.
    myPaths->UpdateBounds();
    myPathSprite = CreateDrawing(myPaths.get());
    if (myPathSprite.IsValid())
    {
        myPathSprite->SetFollowsView(true);
        myPathSprite->SetAlpha(myInactive ? 0 : PathSpriteAlpha);
        myPathSprite->SetZ(PathDepth);
    }
}

void CLevelMapWidget::LoadIslandDrawing()
{
    // Cleared first, so an island without a drawing file shows no drawing of the previous island.
    myMapDrawings.clear();
    myIslandDrawing = nullptr;
    // Island -1 (all islands) has no drawing file of its own.
    if (myDrawingCache == nullptr || myIsland == -1)
        return;
    const std::string file = IslandDrawingFile(myIsland);
    // Without a drawing file there is nothing to show, erase or write back.
    if (!myDrawingCache->GetFile(file).myDocument.IsValid())
        return;
    CDrawingFileEntry& entry = myDrawingCache->GetDrawing(file);
    if (!entry.myDrawing)
        return;
    // Set before the sprite is made, so Refresh and Save still work on it even if the sprite
    // fails.
    myIslandDrawing = entry.myDrawing.get();
    myIslandDrawing->UpdateBounds();
    tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(myIslandDrawing);
    if (!sprite.IsValid())
        return;
    sprite->SetZ(IslandDrawingDepth);
    sprite->SetFollowsView(true);
    if (myInactive)
        sprite->SetAlpha(0);
    myMapDrawings.push_back(sprite);
}

// Rebuilds the one drawing sprite from the same drawing; does nothing when no drawing was loaded.
void CLevelMapWidget::RefreshIslandDrawing()
{
    if (myIslandDrawing == nullptr)
        return;
    myMapDrawings.clear();
    myIslandDrawing->UpdateBounds();
    tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(myIslandDrawing);
    if (!sprite.IsValid())
        return;
    sprite->SetZ(IslandDrawingDepth);
    sprite->SetFollowsView(true);
    if (myInactive)
        sprite->SetAlpha(0);
    myMapDrawings.push_back(sprite);
}

void CLevelMapWidget::OnLevelButtonClicked(int level)
{
    // Fixed points and ids outside the list give no pick; a fixed point does not even move the
    // ball.
    if (level < 0 || level >= static_cast<int>(myEntries.size()))
        return;
    const CLevelMapEntry& entry = myEntries[static_cast<size_t>(level)];
    if (entry.myType == CLevelMapEntry::TypeFixedPoint)
        return;
    // A level the ball finds no way to is not picked: the pick of a ball still on its way
    // must stand, or it would start this level on arrival.
    if (myBall && !myBall->TravelTo(level))
        return;
    // With no ball the pick is recorded at once. For a level not yet completed the ball's arrived
    // flag is raised here, without waiting for the roll to end.
    myPickedLevel = entry.myLevelFile;
    if (myBall && !entry.myCompleted)
        myBall->myArrived = true;
    if (entry.myType == CLevelMapEntry::TypeSeaGate)
        myPickedLevel = SeaMapTarget;
    else if (entry.myType == CLevelMapEntry::TypeSeaExit)
        myPickedLevel = SeaExitTarget;
}

void CLevelMapWidget::ShowIsland(int island, bool placeBall)
{
    // The island number is set before the cameras load, so they switch to or start at the new
    // island.
    myMapDrawings.clear();
    myIslandDrawing = nullptr;
    myIsland = island;
    LoadIslandCameras();
    // The input is destroyed before the buttons and made anew after, so no pending press or
    // pointer move from the old island survives.
    myInput.reset();
    myButtons.Clear();
    myInput = std::make_unique<CMapButtonInput>(&myButtons);
    myPickedLevel.clear();
    myPathSprite = tulk::CSharedPtr<tulk::CSprite>();
    myPaths.reset();
    myLevelChosen = false;
    if (myBall && placeBall)
    {
        // The last sea gate of the island in entry order wins; with none, SetLevel(-1) only sets
        // the level and leaves the sprites where they were.
        int harbour = -1;
        for (size_t n = 0; n < myEntries.size(); ++n)
            if (myEntries[n].myType == CLevelMapEntry::TypeSeaGate && myEntries[n].myIslandId == island)
                harbour = static_cast<int>(n);
        myBall->ResetTravel();
        myBall->SetLevel(harbour);
    }
    // BuildLevelButtons overwrites myEntries and myConnections with its arguments, so it is handed
    // copies rather than the members themselves.
    const std::vector<CLevelMapEntry> entries = myEntries;
    const std::vector<CLevelMapConnection> connections = myConnections;
    BuildLevelButtons(entries, connections);
    // Cleared before BuildPaths, so paths built by ShowIsland are never turned round toward a
    // played level.
    myLevelToShow.clear();
    BuildPaths();
    LoadIslandDrawing();
}

void CLevelMapWidget::LoadIslandCameras()
{
    if (myCameras)
    {
        myCameras->SwitchIsland(myIsland, CIslandCameras::SwitchMs);
        return;
    }
    // The cameras keep the address of myEntries, and get the ball only here, at their creation; a
    // ball set later is not passed on.
    myCameras = std::make_shared<CIslandCameras>(&myEntries);
    if (myDocumentCache != nullptr)
        myCameras->ReadCameraFiles(*myDocumentCache);
    myCameras->myBall = myBall;
    myCameras->StartAtIsland(myIsland);
}

void CLevelMapWidget::Update()
{
    const uint32_t now = myTimer.GetTime();
    // Unsigned subtraction stays right when the timer wraps. At most one 16 ms effect step runs
    // per call, so after a 40 ms frame the effects advance only 16 ms.
    if (now - myLastEffectsTime > EffectStepMs)
    {
        myLastEffectsTime = now;
        myEffects.Update(EffectStepMs);
    }
    if (myInput)
        myInput->Update();
    // The camera moves and follows the ball's level only while edge scrolling is on, which drawing
    // mode turns off.
    if (myCameras && myCameras->myEdgeScroll)
    {
        myCameras->myCamera.Update();
        if (myBall)
            myCameras->FollowLevel(myBall->myLevel);
    }
}

std::vector<tulk::CSprite*> CLevelMapWidget::GetViewSprites() const
{
    // Paths first, then drawings, then buttons; the ball's sprites are not included and do not
    // fade with the view.
    std::vector<tulk::CSprite*> sprites;
    if (myPathSprite.IsValid())
        sprites.push_back(myPathSprite.Get());
    for (const tulk::CSharedPtr<tulk::CSprite>& drawing : myMapDrawings)
        if (drawing.IsValid())
            sprites.push_back(drawing.Get());
    for (const std::unique_ptr<CMapButton>& button : myButtons.GetButtons())
        if (button->myButtonSprite.IsValid())
            sprites.push_back(button->myButtonSprite.Get());
    return sprites;
}

void CLevelMapWidget::Deactivate()
{
    // Repeated calls do nothing, so hover is reset only once per fade.
    if (myInactive)
        return;
    myInactive = true;
    if (myInput)
        myInput->myEnabled = false;
    myButtons.ResetHover();
    for (tulk::CSprite* sprite : GetViewSprites())
        sprite->SetAlpha(0);
}

void CLevelMapWidget::Activate()
{
    if (!myInactive)
        return;
    myInactive = false;
    if (myInput)
        myInput->myEnabled = true;
    // Every view sprite returns at 255, the path sprite included, which BuildPaths had set to
    // PathSpriteAlpha.
    for (tulk::CSprite* sprite : GetViewSprites())
        sprite->SetAlpha(255);
}

void CLevelMapWidget::SetDrawingMode(bool drawing)
{
    if (myInput)
        myInput->myEnabled = !drawing;
    // Hover is dropped when drawing starts, so no button stays lit under the pen.
    if (drawing)
        myButtons.ResetHover();
    if (myCameras)
        myCameras->myEdgeScroll = !drawing;
}

void CLevelMapWidget::SaveIslandDrawing()
{
    // Without a drawing file the island has no drawing: nothing changed, nothing is written.
    if (myDrawingCache == nullptr || myIslandDrawing == nullptr)
        return;
    CDrawingFileEntry& entry = myDrawingCache->GetDrawing(IslandDrawingFile(myIsland));
    // Only marks the cache entry; the cache itself does the writing.
    entry.myModified = true;
}
