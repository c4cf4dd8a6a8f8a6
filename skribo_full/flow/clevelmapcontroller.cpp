#include "skribo_full/flow/clevelmapcontroller.h"

#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/flow/ilevelmap.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <vector>

namespace
{
/// Every controller alive, so one that goes can hand its place in the chain of listeners on.
std::vector<CLevelMapController*>& LiveControllers()
{
    static std::vector<CLevelMapController*> controllers;
    return controllers;
}

LevelMapFactory& Factory()
{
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

CLevelMapController::CLevelMapController()
    : myStarDisplay(std::make_unique<CStarDisplay>()), myPreviousListener(GetStarListener())
{
    if (const LevelMapFactory& factory = GetLevelMapFactory())
        myMapMaker = factory();
    LiveControllers().push_back(this);
    SetStarListener(this);
}

CLevelMapController::~CLevelMapController()
{
    myMap.reset();
    // A later controller that installed itself keeps the place; clearing it would leave the
    // world telling no one, and a dangling listener would be worse.
    if (GetStarListener() == this)
        SetStarListener(myPreviousListener);
    std::vector<CLevelMapController*>& live = LiveControllers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (CLevelMapController* other : live)
        if (other->myPreviousListener == this)
            other->myPreviousListener = myPreviousListener;
    myMapMaker.reset();
    myStarDisplay.reset();
}

void CLevelMapController::OpenMap()
{
    if (myMap)
        return;
    if (myMapMaker)
        myMap = myMapMaker->MakeMap(myOwner);
    if (!myMap)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] no island map to open at " + myLevelToShow);
        return;
    }
    const std::string levelToShow = myLevelToShow;
    myLevelToShow.clear();
    myMap->Load(MapDataFile, levelToShow);
}

void CLevelMapController::OnStarCollected(int index, const tulk::CVector2& screenPoint)
{
    CStarManager& stars = GetLevelList().GetStarManager();
    // A star of the editor's test play rises as one taken before: the count stays.
    if (stars.IsCollected(myCurrentLevel, index) || !CSkriboLevelList::KeepsProgressOf(myCurrentLevel))
    {
        myStarDisplay->ShowBigStar(screenPoint.x, screenPoint.y);
        myStarDisplay->Create();
        return;
    }
    stars.SetCollected(myCurrentLevel, index);
    myStarDisplay->ShowBigStar(screenPoint.x, screenPoint.y);
    // Counted afresh as the display and the locks count: a star of a level outside the list
    // (a level of the player's own) is recorded but adds nothing.
    myStarDisplay->myCount = GetLevelList().CountListedStars();
    myStarDisplay->myCountRefreshTime = myStarDisplay->GetTime() + CStarDisplay::CountDelayMs;
    myStarDisplay->CreateSmallDisplay();
    myStarDisplay->Create();
}
