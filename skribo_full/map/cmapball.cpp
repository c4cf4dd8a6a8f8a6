/*
 * Moves the map ball along routes between levels. CMapPathFinder searches the connection graph
 * from the ball's level, letting the route pass only through completed levels and end at the
 * target, and returns the levels to visit. CMapBall keeps its own copies of entries and
 * connections; TravelTo runs the search and stores the route as waypoints, and each Update moves
 * the sprites toward the front waypoint, dropping it on arrival and heading for the next. The
 * timer's mark is set every Update, so each frame's step measures the time since the previous one.
 */
#include "skribo_full/map/cmapball.h"

#include "skribo_full/map/mapgeometry.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"

#include <algorithm>
#include <cstdlib>

using tulk::CVector2;

namespace
{
/// Estimates this large or larger are not considered.
constexpr int MaxEstimate = 1000000;

tulk::CSharedPtr<tulk::CSprite> LoadSprite(const char* file)
{
    return tulk::CSharedPtr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(file));
}
} // namespace

CMapPathFinder::CMapPathFinder(int target, const std::vector<CLevelMapEntry>& entries,
                               const std::vector<CLevelMapConnection>& connections)
    : myTarget(target), myEntries(entries), myConnections(connections)
{
}

// Neighbours of the start go into the open list and the start into the closed list before the
// loop.
std::list<int> CMapPathFinder::FindRoute(int start)
{
    Expand(start, -1);
    for (int iteration = 0; !myOpen.empty(); ++iteration)
    {
        if (iteration >= MaxIterations)
            return {};
        // Greedy choice by index distance alone: the open pair whose level index is nearest the
        // target, the first of equals winning.
        size_t best = myOpen.size();
        int bestEstimate = MaxEstimate;
        for (size_t i = 0; i < myOpen.size(); ++i)
        {
            const int estimate = std::abs(myOpen[i].first - myTarget);
            if (estimate < bestEstimate)
            {
                bestEstimate = estimate;
                best = i;
            }
        }
        // Every remaining estimate was MaxEstimate or more, so nothing could be chosen.
        if (best == myOpen.size())
            return {};
        const Pair picked = myOpen[best];
        if (picked.first == myTarget)
        {
            BuildRoute(picked, start);
            return myRoute;
        }
        // Removed by moving the last pair into its slot, so open list order is not kept.
        myOpen[best] = myOpen.back();
        myOpen.pop_back();
        Expand(picked.first, picked.second);
    }
    return {};
}

void CMapPathFinder::Expand(int level, int parent)
{
    for (const CLevelMapConnection& connection : myConnections)
    {
        int other = -1;
        if (connection.myFirstId == level)
            other = connection.mySecondId;
        else if (connection.mySecondId == level)
            other = connection.myFirstId;
        else
            continue;
        // A level may enter the open list more than once, from different parents; only the closed
        // list is checked.
        if (other != -1 && MayEnter(other))
            myOpen.emplace_back(other, level);
    }
    myClosed.emplace_back(level, parent);
}

bool CMapPathFinder::MayEnter(int level) const
{
    for (const Pair& pair : myClosed)
        if (pair.first == level)
            return false;
    if (level < 0 || level >= static_cast<int>(myEntries.size()))
        return false;
    if (myEntries[static_cast<size_t>(level)].myCompleted)
        return true;
    // A level not yet completed is entered only as the target, and only when some neighbour is
    // completed, so a route never passes through a new level.
    return level == myTarget && BordersCompleted(level);
}

bool CMapPathFinder::BordersCompleted(int level) const
{
    for (const CLevelMapConnection& connection : myConnections)
    {
        int other = -1;
        if (connection.myFirstId == level)
            other = connection.mySecondId;
        else if (connection.mySecondId == level)
            other = connection.myFirstId;
        // Connections not touching the level leave other at -1, which the range check rejects.
        if (other >= 0 && other < static_cast<int>(myEntries.size()) &&
            myEntries[static_cast<size_t>(other)].myCompleted)
            return true;
    }
    return false;
}

// Example: start 0, target 3, paths 0-1, 0-2, 1-2, 2-3, levels 0 to 2 completed. Expanding 0 opens
// 1 and 2; 2 is nearest and opens 1 and 3; 3 is picked with parent 2. Here 3 is pushed, then 2;
// 2's parent is 0, the start, so the route is [2, 3].
void CMapPathFinder::BuildRoute(const Pair& last, int start)
{
    myRoute.push_front(last.first);
    int current = last.second;
    for (int length = 0; length < MaxRoute; ++length)
    {
        myRoute.push_front(current);
        Pair pair(current, -1);
        const auto find = [current](const std::vector<Pair>& pairs, Pair& found)
        {
            for (const Pair& p : pairs)
                if (p.first == current)
                {
                    found = p;
                    return true;
                }
            return false;
        };
        // The closed list is searched first; a level found in neither leaves the parent at -1 and
        // ends the route.
        if (!find(myClosed, pair))
            find(myOpen, pair);
        current = pair.second;
        if (current == -1 || current == start)
            break;
    }
}

CMapBall::CMapBall() : myBallSprite(LoadSprite(BallFile)), myShadowSprite(LoadSprite(ShadowFile))
{
    if (myBallSprite.IsValid())
    {
        myBallSprite->SetCenterPoint(21, 17);
        myBallSprite->SetFollowsView(true);
    }
    if (myShadowSprite.IsValid())
        myShadowSprite->SetFollowsView(true);
    // Marked here so the first Update measures its step from construction.
    myTimer.SetMark();
}

CMapBall::~CMapBall() = default;

void CMapBall::PlaceSprites(const CVector2& centre)
{
    // Truncates toward zero to whole pixels: (10.7, -3.4) becomes (10, -3). The shadow and the
    // ball share the point.
    const CVector2 whole(static_cast<float>(static_cast<int>(centre.x)),
                         static_cast<float>(static_cast<int>(centre.y)));
    if (myShadowSprite.IsValid())
        myShadowSprite->MoveTo(whole);
    if (myBallSprite.IsValid())
        myBallSprite->MoveTo(whole);
}

void CMapBall::SetLevel(int level)
{
    myLevel = level;
    if (level < 0 || level >= static_cast<int>(myEntries.size()))
        return;
    myPosition = myTarget = LevelScreenPosition(level);
    // Stops the ball but leaves any waypoints in place.
    myMoving = false;
    PlaceSprites(myPosition);
}

void CMapBall::PlaceOnSeaMap()
{
    if (myLevel < 0 || myLevel >= static_cast<int>(myEntries.size()))
        return;
    const tulk::CPoint g = myEntries[static_cast<size_t>(myLevel)].myPosition;
    // Computed in 64 bits so the product cannot overflow. A level at (512, 384) lands at 2512 *
    // 800 / 5000 = 401 and 1884 * 480 / 3750 = 241, the integer division dropping the fraction.
    const int x = static_cast<int>((int64_t(g.x) + 2000) * 800 / 5000);
    const int y = static_cast<int>((int64_t(g.y) + 1500) * 480 / 3750);
    myPosition = myTarget = CVector2(static_cast<float>(x), static_cast<float>(y));
    myMoving = false;
    PlaceSprites(myPosition);
}

CVector2 CMapBall::LevelScreenPosition(int level) const
{
    if (level < 0 || level >= static_cast<int>(myEntries.size()))
        return {};
    const CLevelMapEntry& entry = myEntries[static_cast<size_t>(level)];
    const tulk::CPoint q = IslandScreenPosition(myEntries, entry.myIslandId, entry.myPosition);
    return {static_cast<float>(q.x), static_cast<float>(q.y)};
}

bool CMapBall::TravelTo(int level)
{
    if (level == myLevel)
    {
        // Already there: the arrived flag goes up with no route and no movement.
        myArrived = true;
        return true;
    }
    CMapPathFinder finder(level, myEntries, myConnections);
    std::list<int> route = finder.FindRoute(myLevel);
    if (route.empty())
        return false;
    myWaypoints = std::move(route);
    // The first waypoint becomes the target; when the target neighbours the start, that waypoint
    // is the start itself and is dropped on the first arrival check.
    myMoving = true;
    myTarget = LevelScreenPosition(myWaypoints.front());
    // Starting from zero, the ball speeds up over its first second of travel.
    mySpeedFactor = 0.0f;
    return true;
}

void CMapBall::ResetTravel()
{
    myWaypoints.clear();
    myMoving = false;
    // Restart and mark together make the next Update's step close to zero instead of the time
    // spent idle.
    myTimer.Restart();
    myTimer.SetMark();
    mySpeedFactor = 0.0f;
    myArrived = false;
}

void CMapBall::Update()
{
    const float dt = std::min(MaxStepSeconds, myTimer.GetSecondsSinceMark());
    myTimer.SetMark();
    if (!myMoving)
        return;
    const CVector2 d = myTarget - myPosition;
    const CVector2 u = d.Normalized();
    // The speed factor from before this frame's increase is used; it grows by dt until it reaches
    // 1 or slightly more, so at 60 frames a second full speed comes after about 60 frames.
    myPosition = myPosition + u * (mySpeedFactor * SpeedPixelsPerSecond * dt);
    if (mySpeedFactor < 1.0f)
        mySpeedFactor += dt;
    if (myBallSprite.IsValid())
    {
        // The ball spins 0.05 radians per second, against the clock when heading right.
        const float turn = 0.05f * dt;
        myBallSprite->SetRotation(myBallSprite->GetRotationRadians() + (d.x > 0.0f ? -turn : turn));
        PlaceSprites(myPosition);
    }
    // Tested against the distance from before this frame's move.
    if (d.x * d.x + d.y * d.y < ArrivalRadiusSquared)
    {
        if (!myWaypoints.empty())
            myWaypoints.pop_front();
        if (myWaypoints.empty())
            myArrived = true;
        else
        {
            myTarget = LevelScreenPosition(myWaypoints.front());
            // myLevel names the waypoint now headed for, not the one just reached, and is not set
            // for the first waypoint.
            myLevel = myWaypoints.front();
        }
    }
}
