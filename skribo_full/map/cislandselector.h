#pragma once

#include "skribo_full/flow/cmenueffect.h"
#include "skribo_full/map/cmapbutton.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CSprite;
class CXmlSerializer;
} // namespace tulk
class CDrawingFileCache;
class CIslandCameras;
class CSkriboDrawingData;
class CXmlFileCache;

/// One island of the sea view (element `IslandEntry` of "data/map/island_data.xml").
struct IslandEntry
{
    /// Attributes "island_id", "star_amount"; children `ImageFile`, `GfxPosition` (integers),
    /// `LockPosition` (floats).
    void Serialize(tulk::CXmlSerializer& serializer);

    int myIslandId = -1;
    /// Collected stars needed to open the island.
    int myStarAmount = 0;
    std::string myImageFile;
    /// The picture's top-left corner when its description gives it no place.
    tulk::CPoint myPosition;
    /// The lock's top-left corner relative to the picture's.
    tulk::CVector2 myLockPosition;
};

/// The sea view of the level map: every island as one clickable picture, with a star lock
/// over each island that needs more collected stars than the player has. Locks are drawn when
/// the view is built; a click is judged by the count at that moment. Owned by the level map;
/// starts hidden.
class CIslandSelector
{
public:
    static constexpr const char* FileName = "data/map/island_data.xml";
    static constexpr const char* LockFile = "data/gfx/ui/map_star_lock.xml";
    /// With the star amount and ".xml": a lock that shows its number, used when it exists.
    static constexpr const char* NumberedLockStem = "data/gfx/ui/map_star_lock_";
    static constexpr const char* SeaDrawingFile = "data/map/sea_drawing.xml";
    /// The sea picture is painted at this fraction of its size and shown enlarged.
    static constexpr float SeaDrawingScale = 0.2925f;
    static constexpr int LockDepth = 57;
    static constexpr int PictureDepth = 58;
    /// The sea picture (the surf) lies behind the islands.
    static constexpr int SeaDepth = PictureDepth + 1;
    static constexpr uint32_t EffectStepMs = 16;

    /// The caches are borrowed and must outlive the selector.
    CIslandSelector(CXmlFileCache* documents, CDrawingFileCache* drawings);
    ~CIslandSelector();
    CIslandSelector(const CIslandSelector&) = delete;
    CIslandSelector& operator=(const CIslandSelector&) = delete;

    /// Reads the islands (when the file gives a document), then builds the view.
    void LoadIslandData(const std::string& filename);
    void BuildIslands();
    void OnIslandButtonClicked(int index);
    void Show();
    void Hide();
    void Update();

    /// The sea picture from the sea drawing, painted small and shown enlarged.
    void CreateSeaDrawing();
    /// Marks the sea drawing changed in the drawing cache.
    void MarkSeaDrawingModified();
    /// The view's buttons and the edge scrolling stay off while the player draws.
    void SetDrawingActive(bool on);

    /// The collected stars of the levels in the player's level list (stars of the player's own
    /// levels open no island), counted afresh.
    static int CountStars();

    bool myInactive = true;
    std::vector<IslandEntry> myIslands;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> mySeaSprites;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myIslandSprites;
    /// The island the player picked, read and reset to -1 by the level map.
    int myPickedIsland = -1;
    /// The drawing cache's sea drawing; null when the sea has no drawing file.
    CSkriboDrawingData* mySeaDrawing = nullptr;
    tulk::CTimer myTimer;
    uint32_t myLastEffectsTime = 0;
    CMapButtonList myButtons;
    std::unique_ptr<CMapButtonInput> myInput;
    std::shared_ptr<CIslandCameras> myCameras;
    CMenuEffectList myEffects;
    CXmlFileCache* myDocumentCache;
    CDrawingFileCache* myDrawingCache;

private:
    void SetAlphaOfAll(unsigned char alpha);
};
