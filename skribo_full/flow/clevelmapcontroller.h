#pragma once

#include "skribo_full/world/istarlistener.h"

#include <memory>
#include <string>

class CStarDisplay;
class ILevelMap;
class ILevelMapMaker;
class ILevelMapOwner;

/// The one way to the island map: owns the map while it is shown, the star display of the
/// running game and the island map's maker (with the map's file caches). While it lives it is
/// the process's star listener: each star the ball takes is recorded under myCurrentLevel in
/// the level list's star manager (once per level and index) and celebrated on the display.
///
/// The user fills myOwner, myLevelToShow and myCurrentLevel directly, reads myMap and
/// myStarDisplay, and closes the map by resetting myMap.
class CLevelMapController : public IStarListener
{
public:
    static constexpr const char* MapDataFile = "data/map/map_data.xml";

    /// Makes the display and the map maker and installs itself as the star listener.
    CLevelMapController();
    /// Deletes the map, gives the star listener back to the one it replaced (only while it is
    /// still this controller), then deletes the map maker (whose caches write what changed) and
    /// the display.
    ~CLevelMapController() override;
    CLevelMapController(const CLevelMapController&) = delete;
    CLevelMapController& operator=(const CLevelMapController&) = delete;

    /// Shows the map at myLevelToShow (then cleared), unless one is shown already; without a
    /// map maker it logs an error and shows none.
    void OpenMap();
    void OnStarCollected(int index, const tulk::CVector2& screenPoint) override;

    std::unique_ptr<ILevelMap> myMap;
    std::unique_ptr<CStarDisplay> myStarDisplay;
    /// Made by the level map factory; none without one.
    std::unique_ptr<ILevelMapMaker> myMapMaker;
    ILevelMapOwner* myOwner = nullptr;
    std::string myLevelToShow;
    std::string myCurrentLevel;

private:
    /// The star listener before this one, restored when this one goes.
    IStarListener* myPreviousListener = nullptr;
};
