#pragma once

#include "skribo_full/flow/cmenueffect.h"
#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/map/cmapbutton.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CSprite;
}
class CDrawingFileCache;
class CIslandCameras;
class CMapBall;
class CSkriboDrawingData;
class CSkriboDrawingGroup;
class CXmlFileCache;

/// The island view of the level map: one island's levels as buttons that look completed,
/// open, not yet open or like a harbour, the paths between them, the player's drawing on the
/// island and the ball. A click on a level sends the ball there and records the pick, which
/// the level map acts on once the ball has arrived. Owned by the level map.
class CLevelMapWidget
{
public:
    static constexpr const char* CompletedLook = "data/gfx/ui/map_select_empty.xml";
    static constexpr const char* OpenLook = "data/gfx/ui/map_select_filled.xml";
    static constexpr const char* ClosedLook = "data/gfx/ui/map_select_unreachable.xml";
    static constexpr const char* SeaLook = "data/gfx/ui/map_select_seastuff.xml";
    static constexpr const char* SeaMapTarget = "?open_seamap?";
    static constexpr const char* SeaExitTarget = "?open_seamap_exit?";
    static constexpr int PathDepth = 57;
    static constexpr int IslandDrawingDepth = 60;
    static constexpr uint32_t EffectStepMs = 16;

    /// Takes input at once; the caches are borrowed and must outlive the widget.
    CLevelMapWidget(CXmlFileCache* documents, CDrawingFileCache* drawings);
    ~CLevelMapWidget();
    CLevelMapWidget(const CLevelMapWidget&) = delete;
    CLevelMapWidget& operator=(const CLevelMapWidget&) = delete;

    /// The island's drawing file: "data/map/island0" + island + "_drawing.xml".
    static std::string IslandDrawingFile(int island);

    /// Copies the lists and makes a button for every entry of the shown island (every entry
    /// for island -1), in entry order.
    void BuildLevelButtons(const std::vector<CLevelMapEntry>& entries,
                           const std::vector<CLevelMapConnection>& connections);
    /// One drawn path for every connection of the shown island, in one sprite.
    void BuildPaths();
    /// The player's drawing of the shown island, when the island has a drawing file.
    void LoadIslandDrawing();
    void OnLevelButtonClicked(int level);
    /// Switches to the island, with fresh buttons and paths; puts the ball on its harbour.
    void ShowIsland(int island, bool placeBall);
    /// Makes the cameras on first use, else glides them to the shown island.
    void LoadIslandCameras();
    void Update();
    void Deactivate();
    void Activate();
    /// Buttons and edge scrolling stay off while the player draws.
    void SetDrawingMode(bool drawing);
    /// Paints the island's picture anew from its drawing (after an erase stroke changed it).
    void RefreshIslandDrawing();
    /// Marks the island's drawing changed, so the drawing cache writes it.
    void SaveIslandDrawing();
    /// The sprites of the view that fade with it: paths, drawings and level buttons.
    std::vector<tulk::CSprite*> GetViewSprites() const;

    bool myInactive = false;
    bool myLevelChosen = false;
    uint32_t myChosenTime = 0;
    tulk::CTimer myTimer;
    uint32_t myLastEffectsTime = 0;
    std::string myPickedLevel;
    int myIsland = -1;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myMapDrawings;
    std::vector<CLevelMapEntry> myEntries;
    std::vector<CLevelMapConnection> myConnections;
    tulk::CSharedPtr<tulk::CSprite> myPathSprite;
    /// The drawing cache's drawing of the shown island; null when it has no drawing file.
    CSkriboDrawingData* myIslandDrawing = nullptr;
    std::unique_ptr<CSkriboDrawingGroup> myPaths;
    std::string myLevelToShow;
    std::shared_ptr<CMapBall> myBall;
    CMapButtonList myButtons;
    std::unique_ptr<CMapButtonInput> myInput;
    std::shared_ptr<CIslandCameras> myCameras;
    CMenuEffectList myEffects;
    CXmlFileCache* myDocumentCache;
    CDrawingFileCache* myDrawingCache;
};
