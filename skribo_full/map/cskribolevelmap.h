#pragma once

#include "skribo_full/map/ccolorcollection.h"
#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/map/cmappen.h"
#include "skribo_full/flow/ilevelmap.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CSprite;
class CXmlSerializer;
} // namespace tulk
class CDrawingFileCache;
class CIslandSelector;
class CLevelMapWidget;
class CMapBall;
class CStarDisplay;
class CXmlFileCache;
class ILevelMapOwner;

/// The island map on the screen: the background, the island view with its level buttons and
/// paths, the sea view with its islands, the ball, and the pen with which the player draws
/// and erases on the map. It reads the map data, runs its parts every frame and tells its
/// owner once about the level the player picks. Made and deleted by the level map controller;
/// the caches are its map maker's and outlive the map.
class CSkriboLevelMap : public ILevelMap, public tulk::CMouseListener
{
public:
    static constexpr const char* DefaultLevel = "data/levels/tutorial_draw_a_box.xml";
    static constexpr const char* BackgroundFile = "data/gfx/ui/skribo_map_background.xml";
    /// The background reaches this far past the screen on every side, pixels, so a scrolled
    /// view never shows its edge.
    static constexpr int BackgroundMargin = 160;
    static constexpr const char* CameraDumpFile = "temp/map_camerastuff.txt";
    /// The pen paints at this depth and hands out strokes at the next.
    static constexpr int PenDepth = 57;
    /// The star counter's plate (its number one nearer): in front of every picture of the map
    /// (the ball at 40 is the nearest), behind every widget, whose depths count down from the
    /// desktop's 25, so the pop-ups' veil and the menus lie over it.
    static constexpr int StarIconDepth = 31;
    /// The farthest a path may be from the pointer to be removed, pixels.
    static constexpr float RemovePathDistance = 500.0f;

    CSkriboLevelMap(ILevelMapOwner* owner, CXmlFileCache* documents, CDrawingFileCache* drawings);
    ~CSkriboLevelMap() override;
    CSkriboLevelMap(const CSkriboLevelMap&) = delete;
    CSkriboLevelMap& operator=(const CSkriboLevelMap&) = delete;

    /// Opens the map at the level (empty: the default level), reads the map data file, builds
    /// every part and writes the camera debug file.
    void Load(const std::string& mapDataFile, const std::string& levelToShow) override;
    /// Reads the map data file and builds every part.
    void LoadMapData(const std::string& filename);
    /// Builds the background, the island view, the sea view, the ball and the cameras.
    void Build(const std::vector<CLevelMapEntry>& entries,
               const std::vector<CLevelMapConnection>& connections);
    /// Reads a `MapData` document: entries by id (renumbered by place), connections in order.
    void Serialize(tulk::CXmlSerializer& serializer);
    void Update() override;
    /// Writes the camera rectangles of islands 0 to 8 into "temp/map_camerastuff.txt" in the
    /// program folder; a failure is logged.
    void DumpCameraStuff() const;
    /// Removes the path nearest the pointer (nearer than 500 pixels) from the island view and
    /// from the ball's routes; the map data file is not written.
    void RemovePathAtMousePos();

    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;
    /// Sets the pen's colour and the cursor's.
    void SetPenColor(const tulk::CColor& color);
    /// The pen goes off while a menu lies over the map and on when it has gone. Either way
    /// the map's buttons drop the presses they have not acted on (see DropButtonPresses).
    void SetPenEnabled(bool enabled) override;
    bool IsPenEnabled() const override { return myPen.myEnabled; }
    /// The level entry the ball stands on; empty without a ball or on a sea gate.
    std::string GetCurrentLevel() const override;

    std::unique_ptr<CLevelMapWidget> myWidget;
    std::unique_ptr<CIslandSelector> myIslandSelector;
    /// The map's own star counter, made when the map data is read.
    std::unique_ptr<CStarDisplay> myStarDisplay;
    std::shared_ptr<CMapBall> myBall;
    ILevelMapOwner* myOwner;
    std::string myLevelToShow;
    tulk::CSharedPtr<tulk::CSprite> myBackground;
    std::string myMapDataFile;
    std::vector<CLevelMapEntry> myEntries;
    std::vector<CLevelMapConnection> myConnections;
    CMapPen myPen;
    /// The last pointer position, screen pixels (the edge zones and path removal use it).
    tulk::CPoint myPointer;
    /// The same position taken into the map through the view, as the view stood when it came.
    tulk::CVector2 myPointerF;
    bool myDrawing = false;
    bool myErasing = false;
    CColorCollection myColors;
    CXmlFileCache* myXmlFileCache;
    CDrawingFileCache* myDrawingFileCache;

private:
    void UpdateIslandSelector();
    void UpdateWidgetAndBall();
    bool WidgetShown() const;
    bool SelectorShown() const;
    /// Whether a stroke may start here: a shown view with no button under the pointer.
    bool MayStartStroke();
    void SetViewDrawing(bool drawing);
    /// The map runs no frame under a menu, so its buttons keep what they heard meanwhile (a
    /// tap beside the menu, the tap that opened it) and would act on it in the map's next
    /// frame: that is dropped here.
    void DropButtonPresses();

    /// Redraw the whole map at the next frame: erasing opens holes in pictures, and what the
    /// screen shows through them must be the map as it stands now.
    bool myRedrawAll = true;
};

/// Lets the level map controllers make this island map, each over caches of its own.
void RegisterIslandMap();
