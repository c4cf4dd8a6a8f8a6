#pragma once

#include "skribo_full/map/clevelmapdata.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <list>
#include <utility>
#include <vector>

namespace tulk
{
class CSprite;
}

/// The route search of the map ball: a best-first search over the connections, led by the
/// difference of level indices, that passes only through completed levels and ends at the
/// target, which may itself be new when it borders a completed level.
class CMapPathFinder
{
public:
    /// The search gives up after this many steps; a route is never longer than MaxRoute.
    static constexpr int MaxIterations = 10000;
    static constexpr int MaxRoute = 1000;

    CMapPathFinder(int target, const std::vector<CLevelMapEntry>& entries,
                   const std::vector<CLevelMapConnection>& connections);
    /// The levels after `start` up to the target (start itself leads when the target is its
    /// neighbour); empty when there is no way.
    std::list<int> FindRoute(int start);

private:
    using Pair = std::pair<int, int>;
    void Expand(int level, int parent);
    bool MayEnter(int level) const;
    bool BordersCompleted(int level) const;
    void BuildRoute(const Pair& last, int start);

    int myTarget;
    std::list<int> myRoute;
    std::vector<Pair> myClosed;
    std::vector<Pair> myOpen;
    const std::vector<CLevelMapEntry>& myEntries;
    const std::vector<CLevelMapConnection>& myConnections;
};

/// The ball on the island view: it marks the level the player is at and rolls, level by level,
/// along the route to a picked level. Shared by the level map, the island view and the island
/// cameras.
class CMapBall
{
public:
    static constexpr const char* BallFile = "data/gfx/ui/map_ball.xml";
    static constexpr const char* ShadowFile = "data/gfx/ui/map_ball_shadow.xml";
    static constexpr float SpeedPixelsPerSecond = 150.0f;
    /// A frame longer than this moves the ball as far as this.
    static constexpr float MaxStepSeconds = 0.5f;
    /// The ball heads for the next waypoint once nearer than 3.5 pixels (squared here).
    static constexpr float ArrivalRadiusSquared = 12.25f;

    /// Loads both sprites; the ball turns about (21, 17).
    CMapBall();
    ~CMapBall();

    /// Puts the ball on the level at once (an index outside the entries only sets the level).
    void SetLevel(int level);
    /// Puts the ball on the sea view at its level's map position.
    void PlaceOnSeaMap();
    tulk::CVector2 LevelScreenPosition(int level) const;
    /// Sets off along a route to the level; false (and nothing changes) when there is none.
    bool TravelTo(int level);
    /// One frame of rolling.
    void Update();
    /// Empties the route, stops, restarts the timer and clears the speed and arrived flag.
    void ResetTravel();

    tulk::CSharedPtr<tulk::CSprite> myBallSprite;
    tulk::CSharedPtr<tulk::CSprite> myShadowSprite;
    std::vector<CLevelMapEntry> myEntries;
    std::vector<CLevelMapConnection> myConnections;
    std::list<int> myWaypoints;
    int myLevel = 0;
    tulk::CVector2 myPosition;
    tulk::CVector2 myTarget;
    bool myMoving = false;
    tulk::CTimer myTimer;
    float mySpeedFactor = 0.0f;
    bool myArrived = false;

private:
    void PlaceSprites(const tulk::CVector2& centre);
};
