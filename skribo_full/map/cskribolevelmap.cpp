/*
 * Runs the island map. Load reads the map data file into entries and connections. Build makes from
 * them the background, the level widget with its buttons, paths and island drawing, the island
 * selector for the sea view, and the ball that starts at the level to show. Each Update steps
 * these parts: it turns an island picked on the sea view into that island's widget, turns the
 * ball's arrival into a chosen level, and hands a chosen level to the owner. Pointer events drive
 * the pen: the left button paints, the right erases the shown view's drawing, and the middle
 * button and wheel change the colour.
 */
#include "skribo_full/map/cskribolevelmap.h"

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/map/cislandcameras.h"
#include "skribo_full/map/cislandselector.h"
#include "skribo_full/map/clevelmapwidget.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cmapball.h"
#include "skribo_full/map/cxmlfilecache.h"
#include "skribo_full/flow/ilevelmapowner.h"
#include "skribo_full/map/mapgeometry.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/geometry.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <sstream>

using tulk::CVector2;

namespace
{
// Masks are compared by equality, so a mask with two buttons down, such as 5, matches none and is
// ignored.
constexpr int MaskLeft = 1;
constexpr int MaskMiddle = 2;
constexpr int MaskRight = 4;
constexpr int MaskWheelUp = 8;
constexpr int MaskWheelDown = 16;
/// The sea view's picture is erased in its own, smaller scale.
constexpr float SeaEraseScale = 0.2925f;

bool IsSeaTarget(const std::string& target)
{
    return target == CLevelMapWidget::SeaMapTarget || target == CLevelMapWidget::SeaExitTarget;
}

} // namespace

CSkriboLevelMap::CSkriboLevelMap(ILevelMapOwner* owner, CXmlFileCache* documents, CDrawingFileCache* drawings)
    : myOwner(owner), myXmlFileCache(documents), myDrawingFileCache(drawings)
{
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
    if (tulk::CSprite* canvas = myPen.myBrush->GetCanvas())
    {
        // The pen paints into the map: its canvas moves with the view.
        canvas->SetZ(PenDepth);
        canvas->SetFollowsView(true);
    }
    // Without a file cache, or with an invalid colour file, the colours keep their defaults.
    if (myXmlFileCache != nullptr)
    {
        const CXmlFileEntry& colors = myXmlFileCache->GetFile(CColorCollection::FileName);
        if (colors.myDocument.IsValid())
            tulk::XmlReadNode(colors.myDocument.Get(), myColors);
    }
    // Pushed here and popped in the destructor, so each map leaves the cursor stack as it found
    // it.
    GetCursorManager().PushCursor(CCursorManager::Draw);
    SetPenColor(myColors.GetCurrentColor());
}

CSkriboLevelMap::~CSkriboLevelMap()
{
    // The cursor manager may already be gone at shutdown; then nothing is popped.
    if (CCursorManager::SingletonExists())
        GetCursorManager().PopCursor();
    tulk::GetMouseListenerRegistry().RemoveGlobal(this);
    // Parts are released in this order: ball, star display, selector, widget. The widget keeps its
    // own share of the ball until it goes.
    myBall.reset();
    myStarDisplay.reset();
    myIslandSelector.reset();
    myWidget.reset();
}

void CSkriboLevelMap::Load(const std::string& mapDataFile, const std::string& levelToShow)
{
    myLevelToShow = levelToShow;
    LoadMapData(mapDataFile);
    // Each load rewrites the camera dump file from the entries just read.
    DumpCameraStuff();
}

void CSkriboLevelMap::LoadMapData(const std::string& filename)
{
    if (myLevelToShow.empty())
        myLevelToShow = DefaultLevel;
    myMapDataFile = filename;
    myStarDisplay = std::make_unique<CStarDisplay>();
    // Over the map's pictures, under the widgets; the count stays nearer than its icon's
    // plate, which would otherwise dim it.
    if (tulk::CSprite* icon = myStarDisplay->GetStarIcon())
        icon->SetZ(StarIconDepth);
    if (tulk::CSprite* count = myStarDisplay->GetCountText())
        count->SetZ(StarIconDepth - 1);
    // Reading goes through Serialize, which fills myEntries and myConnections; Build then works
    // from them.
    tulk::LoadXmlFile(*this, filename);
    Build(myEntries, myConnections);
}

void CSkriboLevelMap::Serialize(tulk::CXmlSerializer& serializer)
{
    // Only reading is handled; writing does nothing here.
    if (serializer.IsWriting())
        return;
    CLevelMapData data;
    data.Serialize(serializer);
    // Ids become the entries' places in the file: the third entry gets id 2, whatever the file
    // held.
    for (size_t i = 0; i < data.myEntries.size(); ++i)
        data.myEntries[i].myId = static_cast<int>(i);
    myEntries = std::move(data.myEntries);
    myConnections = std::move(data.myConnections);
}

void CSkriboLevelMap::Build(const std::vector<CLevelMapEntry>& entries,
                            const std::vector<CLevelMapConnection>& connections)
{
    // The level to show, else the default level, else the first level of the map: a map that
    // opens without a ball could not be left.
    int start = -1;
    // An empty name matches nothing. Example: with entries [sea exit, level "a", level "b"] and
    // level to show "b", start is 2. An unknown level to show falls back to the default level,
    // then to "a" at 1.
    for (const std::string& wanted : {myLevelToShow, std::string(DefaultLevel)})
    {
        for (size_t i = 0; i < entries.size() && start == -1; ++i)
            if (!wanted.empty() && entries[i].myLevelFile == wanted)
                start = static_cast<int>(i);
        if (start != -1)
            break;
    }
    // Only TypeLevel entries with a level file qualify, and the first one wins because the loop
    // stops once start is set.
    for (size_t i = 0; i < entries.size() && start == -1; ++i)
        if (entries[i].myType == CLevelMapEntry::TypeLevel && !entries[i].myLevelFile.empty())
            start = static_cast<int>(i);
    // With no start at all, the map builds on island 0 and gets no ball.
    const int island = start == -1 ? 0 : entries[static_cast<size_t>(start)].myIslandId;

    myBackground = tulk::CSharedPtr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(BackgroundFile));
    if (myBackground.IsValid())
    {
        const tulk::CRect rect = myBackground->GetRect();
        // Grows the picture by the margin on every side and moves it back by the same margin, so
        // its centre stays put.
        myBackground->Resize(rect.w + 2 * BackgroundMargin, rect.h + 2 * BackgroundMargin);
        myBackground->MoveTo(rect.x - BackgroundMargin, rect.y - BackgroundMargin);
        myBackground->SetFollowsView(true);
    }
    myWidget = std::make_unique<CLevelMapWidget>(myXmlFileCache, myDrawingFileCache);
    myWidget->myIsland = island;
    tulk::Gfx::UpdateLoadingProgress(60);
    myWidget->myLevelToShow = myLevelToShow;
    // Each step paints for a good part of a second on a slow machine: a program asked to end
    // meanwhile leaves the rest unbuilt, and the map is never shown.
    myWidget->BuildLevelButtons(entries, connections);
    if (tulk::IsWorkStopRequested())
        return;
    myWidget->BuildPaths();
    if (tulk::IsWorkStopRequested())
        return;
    myWidget->LoadIslandDrawing();
    tulk::Gfx::UpdateLoadingProgress(80);
    if (tulk::IsWorkStopRequested())
        return;
    myIslandSelector = std::make_unique<CIslandSelector>(myXmlFileCache, myDrawingFileCache);
    myIslandSelector->LoadIslandData(CIslandSelector::FileName);
    // The ball gets its own copies of the entries and connections, so changes to the widget's
    // lists must be made to both.
    if (start != -1 && !tulk::IsWorkStopRequested())
    {
        myBall = std::make_shared<CMapBall>();
        myBall->myEntries = entries;
        myBall->myConnections = connections;
        myBall->SetLevel(start);
        myWidget->myBall = myBall;
        myWidget->LoadIslandCameras();
    }
    // The selector shares the widget's camera object, so switching islands from either side moves
    // the same cameras.
    myIslandSelector->myCameras = myWidget->myCameras;
    const CVector2 view = GetCamera().GetPosition();
    std::ostringstream line;
    line << "Map: island " << island << ", view at " << view.x << ", " << view.y;
    tulk::LogLine(tulk::LogNormal, line.str());
}

std::string CSkriboLevelMap::GetCurrentLevel() const
{
    // Empty with no ball, with a ball index outside the entries, or with the ball on an entry that
    // is not a level, such as a sea target.
    if (!myBall || myBall->myLevel < 0 || size_t(myBall->myLevel) >= myEntries.size())
        return std::string();
    const CLevelMapEntry& entry = myEntries[size_t(myBall->myLevel)];
    return entry.myType == CLevelMapEntry::TypeLevel ? entry.myLevelFile : std::string();
}

void CSkriboLevelMap::Update()
{
    if (myStarDisplay)
        myStarDisplay->Update();
    // A full redraw asked for by erasing marks the background dirty once and clears the flag.
    if (myRedrawAll && myBackground.IsValid())
    {
        myRedrawAll = false;
        myBackground->MarkDirty();
    }
    UpdateIslandSelector();
    UpdateWidgetAndBall();
    // Needs a chosen level, an owner still set and live input. The sea branch resets the input, so
    // it runs only once.
    if (!myWidget || !myWidget->myLevelChosen || myOwner == nullptr || !myWidget->myInput)
        return;
    const std::string picked = myWidget->myPickedLevel;
    if (IsSeaTarget(picked))
    {
        myWidget->myInput.reset();
        return;
    }
    ILevelMapOwner* owner = myOwner;
    // Cleared before the call, so a later Update cannot hand the level over twice.
    myOwner = nullptr;
    // The owner normally deletes this map here: nothing of it is touched afterwards.
    owner->PlayLevelFromMap(picked);
}

void CSkriboLevelMap::UpdateIslandSelector()
{
    if (!myIslandSelector)
        return;
    myIslandSelector->Update();
    // -1 means nothing was picked. The pick is cleared before use, so it is acted on once.
    if (myIslandSelector->myPickedIsland == -1)
        return;
    const int island = myIslandSelector->myPickedIsland;
    myIslandSelector->myPickedIsland = -1;
    if (myWidget)
    {
        myWidget->ShowIsland(island, true);
        myWidget->Activate();
    }
    myIslandSelector->Hide();
    if (myBall)
        myBall->SetLevel(myBall->myLevel);
}

void CSkriboLevelMap::UpdateWidgetAndBall()
{
    if (!myWidget)
        return;
    myWidget->Update();
    if (!myBall)
        return;
    myBall->Update();
    // Arrival counts once, because myLevelChosen stays set after the first arrival.
    if (!myBall->myArrived || myWidget->myLevelChosen)
        return;
    myWidget->myLevelChosen = true;
    // The choice time is taken from the widget's own timer.
    myWidget->myChosenTime = myWidget->myTimer.GetTime();
    tulk::LogLine(tulk::LogNormal, "Map: picked \"" + myWidget->myPickedLevel + "\"");
    // Only a sea target with island cameras switches to the sea view here. A sea target without
    // cameras is left to Update, which drops the input when an owner is set.
    if (!IsSeaTarget(myWidget->myPickedLevel) || !myWidget->myCameras)
        return;
    // From the island to the sea view.
    myWidget->myCameras->SwitchIsland(0, CIslandCameras::SwitchMs);
    myWidget->myInput.reset();
    myWidget->Deactivate();
    myBall->PlaceOnSeaMap();
    if (myIslandSelector)
        myIslandSelector->Show();
}

void CSkriboLevelMap::DumpCameraStuff() const
{
    struct Island
    {
        CVector2 cameraMin{100000.0f, 100000.0f};
        CVector2 cameraMax{-100000.0f, -100000.0f};
        CVector2 backgroundMin{100000.0f, 100000.0f};
        CVector2 backgroundMax{-100000.0f, -100000.0f};
    };
    // Nine islands, ids 0 to 8; entries with other ids are skipped. An island without entries
    // keeps its starting extremes and prints them.
    Island islands[9];
    for (const CLevelMapEntry& entry : myEntries)
    {
        if (entry.myIslandId < 0 || entry.myIslandId > 8)
            continue;
        Island& r = islands[entry.myIslandId];
        const float x = static_cast<float>(entry.myPosition.x);
        const float y = static_cast<float>(entry.myPosition.y);
        // Background box: 200 to the left and right and 150 above and below each entry.
        r.backgroundMin =
            CVector2(std::min(r.backgroundMin.x, x - 200), std::min(r.backgroundMin.y, y - 150));
        r.backgroundMax =
            CVector2(std::max(r.backgroundMax.x, x + 200), std::max(r.backgroundMax.y, y + 150));
        // Camera offset that puts the entry at the centre of a 1024 by 768 screen. Example: an
        // entry at (600, 400) gives (-88, -16), for a camera range of -238 to 62 in x and -131 to
        // 99 in y.
        const float cx = 512 - x;
        const float cy = 384 - y;
        r.cameraMin = CVector2(std::min(r.cameraMin.x, cx - 150), std::min(r.cameraMin.y, cy - 115));
        r.cameraMax = CVector2(std::max(r.cameraMax.x, cx + 150), std::max(r.cameraMax.y, cy + 115));
        // The box is clamped to fixed camera limits after every entry.
        r.cameraMin = CVector2(std::max(r.cameraMin.x, -2488.0f), std::max(r.cameraMin.y, -1865.0f));
        r.cameraMax = CVector2(std::min(r.cameraMax.x, 2510.0f), std::min(r.cameraMax.y, 1884.0f));
    }
    std::ostringstream out;
    for (int i = 0; i < 9; ++i)
    {
        const Island& r = islands[i];
        out << "island: " << i << "\n";
        // The minimum is written shifted by the screen size; the maximum is written as it is.
        out << "camera_offset_min: x=\"" << r.cameraMin.x + 1024 << "\" y=\"" << r.cameraMin.y + 768
            << "\"\n";
        out << "camera_offset_max: x=\"" << r.cameraMax.x << "\" y=\"" << r.cameraMax.y << "\"\n";
        out << "background_pos_min: x=\"" << r.backgroundMin.x << "\" y=\"" << r.backgroundMin.y << "\"\n";
        // Sizes are the box's extent plus one screen, truncated to whole pixels.
        out << "background_pos_max: size_x=\""
            << static_cast<int>(r.backgroundMax.x - r.backgroundMin.x) + 1024 << "\" size_y=\""
            << static_cast<int>(r.backgroundMax.y - r.backgroundMin.y) + 768 << "\"\n";
    }
    const std::string path = tulk::ResolveProgramPath(CameraDumpFile);
    std::string error;
    // A failure to make the folder or write the file is logged as a warning, and the map goes on.
    if (!tulk::CreateParentFolders(path, error) || !tulk::WriteFileReplacing(path, out.str(), error))
        tulk::LogLine(tulk::LogWarning,
                      std::string("[WARNING] map: cannot write ") + CameraDumpFile + ": " + error);
}

void CSkriboLevelMap::RemovePathAtMousePos()
{
    // Works only while the widget takes input.
    if (!myWidget || !myWidget->myInput)
        return;
    // The map's own pointer: the button input's has been consumed by its frame step.
    const CVector2 pointer = ScreenToMap(myPointer);
    const std::vector<CLevelMapEntry>& entries = myWidget->myEntries;
    std::vector<CLevelMapConnection>& connections = myWidget->myConnections;
    // Entry ids outside the widget's entries give the origin. When the widget's island is -1, each
    // entry is placed by its own island.
    const auto screenPosition = [&entries, this](int id)
    {
        if (id < 0 || id >= static_cast<int>(entries.size()))
            return CVector2();
        const CLevelMapEntry& entry = entries[static_cast<size_t>(id)];
        const int island = myWidget->myIsland == -1 ? entry.myIslandId : myWidget->myIsland;
        const tulk::CPoint q = IslandScreenPosition(entries, island, entry.myPosition);
        return CVector2(static_cast<float>(q.x), static_cast<float>(q.y));
    };
    size_t winner = connections.size();
    // Squared distances avoid a root. Only paths nearer than RemovePathDistance count, and the
    // strict comparison keeps the earlier of two equally near paths; with a distance of 10 the
    // limit is 100.
    float best = RemovePathDistance * RemovePathDistance;
    for (size_t i = 0; i < connections.size(); ++i)
    {
        const float d = tulk::SquaredDistancePointToSegment(
            screenPosition(connections[i].myFirstId), screenPosition(connections[i].mySecondId), pointer);
        if (d < best)
        {
            best = d;
            winner = i;
        }
    }
    if (winner == connections.size())
        return;
    const CLevelMapConnection removed = connections[winner];
    // Swap with the last and pop, so the connections' order is not kept.
    connections[winner] = connections.back();
    connections.pop_back();
    if (myBall)
    {
        std::vector<CLevelMapConnection>& routes = myBall->myConnections;
        // The ball's copy matches only in the same direction, first id to first id, and only the
        // first match is removed.
        for (size_t i = 0; i < routes.size(); ++i)
            if (routes[i].myFirstId == removed.myFirstId && routes[i].mySecondId == removed.mySecondId)
            {
                routes.erase(routes.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    // Rebuilt so the removed path disappears from the view.
    myWidget->BuildPaths();
}

bool CSkriboLevelMap::WidgetShown() const
{
    return myWidget && !myWidget->myInactive;
}

bool CSkriboLevelMap::SelectorShown() const
{
    return myIslandSelector && !myIslandSelector->myInactive;
}

void CSkriboLevelMap::OnMouseMove(int x, int y)
{
    // Kept in screen pixels as well, so presses and RemovePathAtMousePos can map it again after
    // the view moves.
    myPointer = tulk::CPoint(x, y);
    myPointerF = ScreenToMap(myPointer);
    // Brush pixels and path points both use map coordinates, so strokes stay on the map as the
    // view moves.
    if (myDrawing && myPen.myEnabled && myPen.myPainting)
    {
        myPen.myBrush->PaintAt(MapPixel(myPointerF));
        myPen.myPath.AddPoint(myPointerF, GetPathTolerances());
    }
    if (myErasing && myPen.myEnabled && myPen.myErasing)
    {
        myPen.myEraser.EraseTo(myPointerF);
        // The eraser rubs out of the live pictures; the next Update marks the background dirty for
        // a full redraw.
        myRedrawAll = true;
    }
}

bool CSkriboLevelMap::MayStartStroke()
{
    bool allowed = false;
    if (WidgetShown())
    {
        // Hover is brought up to date first, so a button under a still pointer blocks the stroke.
        myWidget->myButtons.UpdateHover(myPointerF);
        allowed = myWidget->myButtons.myHovered == nullptr;
    }
    if (SelectorShown())
    {
        myIslandSelector->myButtons.UpdateHover(myPointerF);
        // Drawing on the sea view also needs the gameplay option. With neither view shown, no
        // stroke starts.
        allowed = allowed || (myIslandSelector->myButtons.myHovered == nullptr &&
                              GetGameOptions().GetGameplay().mapCanWeDrawOnZoomOut);
    }
    return allowed;
}

void CSkriboLevelMap::SetViewDrawing(bool drawing)
{
    // The widget wins when both views are shown.
    if (WidgetShown())
        myWidget->SetDrawingMode(drawing);
    else if (SelectorShown())
        myIslandSelector->SetDrawingActive(drawing);
}

void CSkriboLevelMap::OnButtonDown(int buttonMask)
{
    if (buttonMask == MaskMiddle || buttonMask == MaskWheelUp)
    {
        SetPenColor(myColors.NextColor());
        return;
    }
    if (buttonMask == MaskWheelDown)
    {
        SetPenColor(myColors.PreviousColor());
        return;
    }
    // Only a lone left or right button starts a stroke, and only one stroke, painting or erasing,
    // runs at a time.
    if ((buttonMask != MaskLeft && buttonMask != MaskRight) || myDrawing || myErasing)
        return;
    // The view may have scrolled under a pointer that stood still.
    myPointerF = ScreenToMap(myPointer);
    if (!MayStartStroke())
        return;
    if (buttonMask == MaskLeft)
    {
        // Set even with the pen off, so the release still ends drawing mode; the brush stays
        // untouched then.
        myDrawing = true;
        SetViewDrawing(true);
        if (myPen.myEnabled && !myPen.myPainting)
        {
            myPen.myPainting = true;
            myPen.myPath.AddPoint(myPointerF, GetPathTolerances());
            myPen.myBrush->BeginPaint(MapPixel(myPointerF));
        }
        return;
    }
    // Erasing targets the shown view: the island's pictures and drawing at scale 1, or the sea's
    // at the smaller sea scale.
    myErasing = true;
    if (WidgetShown())
    {
        myWidget->SetDrawingMode(true);
        if (myPen.myEnabled)
        {
            myPen.myEraser.SetTargets(myWidget->myMapDrawings);
            myPen.myEraser.SetTargetDrawing(myWidget->myIslandDrawing);
            myPen.myEraser.SetScale(1.0f);
        }
    }
    else if (SelectorShown())
    {
        myIslandSelector->SetDrawingActive(true);
        if (myPen.myEnabled)
        {
            myPen.myEraser.SetTargets(myIslandSelector->mySeaSprites);
            myPen.myEraser.SetTargetDrawing(myIslandSelector->mySeaDrawing);
            myPen.myEraser.SetScale(SeaEraseScale);
        }
    }
    // With the pen off this starts nothing, but the view stays in drawing mode until release.
    myPen.BeginErase(myPointerF);
}

void CSkriboLevelMap::OnButtonUp(int buttonMask)
{
    // A left release during erasing falls through to the check below and is ignored.
    if (buttonMask == MaskLeft && myDrawing)
    {
        myDrawing = false;
        // The stroke shows only while it is drawn.
        myPen.EndStroke();
        SetViewDrawing(false);
        return;
    }
    if (buttonMask != MaskRight || !myErasing)
        return;
    myErasing = false;
    if (myPen.myEnabled && myPen.myErasing)
    {
        myPen.myErasing = false;
        // Erasure reaches the drawings only on release; during the stroke only the live pictures
        // change.
        myPen.myEraser.ApplyToDrawings();
        // The pictures are the view's; holding them on would keep them on the screen.
        myPen.myEraser.ClearTargets();
    }
    if (WidgetShown())
    {
        // The picture is painted again from the erased drawing: what the eraser rubbed out
        // of the live picture does not always show the map beneath.
        myWidget->RefreshIslandDrawing();
        myRedrawAll = true;
        // The island drawing is saved after every erasing stroke.
        myWidget->SaveIslandDrawing();
        myWidget->SetDrawingMode(false);
    }
    else if (SelectorShown())
    {
        // The sea drawing is only marked as changed here.
        myIslandSelector->MarkSeaDrawingModified();
        myIslandSelector->SetDrawingActive(false);
    }
}

void CSkriboLevelMap::SetPenEnabled(bool enabled)
{
    myPen.myEnabled = enabled;
    // Changing the pen also drops the presses both inputs have not acted on, so a press that spans
    // the change ends without a click.
    DropButtonPresses();
}

void CSkriboLevelMap::DropButtonPresses()
{
    if (myWidget && myWidget->myInput)
        myWidget->myInput->DropPresses();
    if (myIslandSelector && myIslandSelector->myInput)
        myIslandSelector->myInput->DropPresses();
}

void CSkriboLevelMap::SetPenColor(const tulk::CColor& color)
{
    if (myPen.myBrush)
    {
        tulk::CColor brushColor = color;
        // A colour with alpha 0 paints opaque: (r, g, b, 0) becomes (r, g, b, 255) for the brush,
        // while the cursor gets the colour unchanged.
        if (brushColor.a == 0)
            brushColor.a = 255;
        myPen.myBrush->SetColor(brushColor);
    }
    GetCursorManager().SetColor(color);
}

namespace
{
/// Makes the island maps of one level map controller over the file caches they share.
class CIslandMapMaker : public ILevelMapMaker
{
public:
    std::unique_ptr<ILevelMap> MakeMap(ILevelMapOwner* owner) override
    {
        // Every map made shares the maker's two caches, so the maker must outlive its maps.
        return std::make_unique<CSkriboLevelMap>(owner, &myXmlFiles, &myDrawingFiles);
    }

private:
    // The drawings go first, then the documents, each writing what changed.
    CXmlFileCache myXmlFiles;
    CDrawingFileCache myDrawingFiles;
};
} // namespace

void RegisterIslandMap()
{
    // Each call of the factory gives a new maker with caches of its own.
    SetLevelMapFactory([] { return std::make_unique<CIslandMapMaker>(); });
}
