/*
 * Picks and runs the level map behind ILevelMap. A process-wide factory, empty until UseIslandMap
 * installs the island map, makes the map on OpenMap, and a blank map stands in when there is no
 * factory or it makes no map. The controller owns the caches and star display that the map
 * borrows, and it is registered as star listener for its whole lifetime. Each newly collected star
 * is counted on the display.
 */
#include "skribo_full/map/clevelmapcontroller.h"

#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cskribolevelmap.h"
#include "skribo_full/map/cxmlfilecache.h"
#include "skribo_full/map/ilevelmap.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/clogger.h"

namespace
{
/// The map before the island map is built: shows nothing and picks nothing.
class CBlankLevelMap : public ILevelMap
{
public:
    void Load(const std::string&, const std::string& levelToShow) override
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] No island map in this build; map at " + levelToShow);
    }
    void Update() override {}
    void SetPenEnabled(bool enabled) override { myPenEnabled = enabled; }
    bool IsPenEnabled() const override { return myPenEnabled; }

private:
    bool myPenEnabled = true;
};

/// The island map through the controller's interface.
class CIslandLevelMap : public ILevelMap
{
public:
    explicit CIslandLevelMap(const CLevelMapParts& parts)
        : myMap(parts.owner, parts.xmlFiles, parts.drawingFiles)
    {
    }
    void Load(const std::string& mapDataFile, const std::string& levelToShow) override
    {
        myMap.Open(mapDataFile, levelToShow);
    }
    void Update() override { myMap.Update(); }
    void SetPenEnabled(bool enabled) override { myMap.SetPenEnabled(enabled); }
    bool IsPenEnabled() const override { return myMap.IsPenEnabled(); }

private:
    CSkriboLevelMap myMap;
};

LevelMapFactory& Factory()
{
    // A function-local static is made on first use, so the factory can be set before any map
    // exists, whatever the order of static initialisation.
    static LevelMapFactory factory;
    return factory;
}
} // namespace

void SetLevelMapFactory(LevelMapFactory factory)
{
    Factory() = std::move(factory);
}

const LevelMapFactory& GetLevelMapFactory()
{
    return Factory();
}

void UseIslandMap()
{
    SetLevelMapFactory([](const CLevelMapParts& parts) { return std::make_unique<CIslandLevelMap>(parts); });
}

CLevelMapController::CLevelMapController()
    : myStarDisplay(std::make_unique<CStarDisplay>()), myXmlFileCache(std::make_unique<CXmlFileCache>()),
      myDrawingFileCache(std::make_unique<CDrawingFileCache>())
{
    SetStarListener(this);
}

CLevelMapController::~CLevelMapController()
{
    // The map is destroyed first because it borrows the caches and star display that are destroyed
    // below.
    myMap.reset();
    SetStarListener(nullptr);
    myDrawingFileCache.reset();
    myXmlFileCache.reset();
    myStarDisplay.reset();
}

void CLevelMapController::OpenMap()
{
    // A map that is already open is kept, and the level to show stays pending.
    if (myMap)
        return;
    const CLevelMapParts parts{myOwner, myXmlFileCache.get(), myDrawingFileCache.get()};
    const LevelMapFactory& factory = GetLevelMapFactory();
    myMap = factory ? factory(parts) : nullptr;
    if (!myMap)
        myMap = std::make_unique<CBlankLevelMap>();
    // The pending level is taken and cleared before Load, so it is shown only once.
    const std::string levelToShow = myLevelToShow;
    myLevelToShow.clear();
    myMap->Load(MapDataFile, levelToShow);
}

void CLevelMapController::OnStarCollected(int index, const tulk::CVector2& screenPoint)
{
    CStarManager& stars = GetLevelList().GetStarManager();
    // A star collected before only shows the big star; the count and the small display change only
    // for a new star.
    if (stars.IsCollected(myCurrentLevel, index))
    {
        myStarDisplay->ShowBigStar(screenPoint.x, screenPoint.y);
        myStarDisplay->Create();
        return;
    }
    stars.SetCollected(myCurrentLevel, index);
    myStarDisplay->ShowBigStar(screenPoint.x, screenPoint.y);
    myStarDisplay->myCount += 1;
    // The count display refreshes CountDelayMs from now.
    myStarDisplay->myCountRefreshTime = myStarDisplay->GetTime() + CStarDisplay::CountDelayMs;
    myStarDisplay->CreateSmallDisplay();
    myStarDisplay->Create();
}
