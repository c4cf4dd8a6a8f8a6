/*
 * Drives the island map's camera. The settings file for each island comes from one XML document,
 * and StartAtIsland places the camera at once on the ball's level. Later level changes glide the
 * view there, first switching islands when the level lies on another one. myLastBallLevel keeps
 * FollowLevel from restarting a glide for the same level, and turning myEdgeScroll off stops both
 * starting and following.
 */
#include "skribo_full/map/cislandcameras.h"

#include "skribo_full/map/cmapball.h"
#include "skribo_full/map/cxmlfilecache.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
bool IndexesEntries(int level, const std::vector<CLevelMapEntry>* entries)
{
    return entries != nullptr && level >= 0 && level < static_cast<int>(entries->size());
}

tulk::CVector2 AsFloats(const tulk::CPoint& point)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}
} // namespace

CIslandCameras::CIslandCameras(const std::vector<CLevelMapEntry>* entries) : myEntries(entries) {}

void CIslandCameras::ReadCameraFiles(CXmlFileCache& cache)
{
    const CXmlFileEntry& file = cache.GetFile(FileName);
    if (!file.myDocument.IsValid())
        return;
    for (tulk::CXmlNode* child = file.myDocument->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "IslandCameraData")
            continue;
        tulk::CXmlSerializer serializer(child, tulk::CXmlSerializer::Mode::Reading);
        int island = 0;
        std::string cameraFile;
        tulk::SerializeAttribute(serializer, "island_id", island);
        tulk::SerializeAttribute(serializer, "camera_filename", cameraFile);
        // emplace leaves an existing key untouched, so the first entry for an island stays.
        myCameraFiles.emplace(island, cameraFile);
    }
}

std::string CIslandCameras::GetCameraFile(int island) const
{
    const auto found = myCameraFiles.find(island);
    return found == myCameraFiles.end() ? std::string() : found->second;
}

void CIslandCameras::StartAtIsland(int island)
{
    // With edge scrolling off nothing moves, and the ball's level is not remembered either.
    if (!myEdgeScroll)
        return;
    int level = -1;
    if (myBall)
    {
        if (IndexesEntries(myBall->myLevel, myEntries))
        {
            level = myBall->myLevel;
            if (island == -1)
                island = (*myEntries)[static_cast<size_t>(level)].myIslandId;
        }
        // Recorded even for a level outside the entries, so FollowLevel will not react to that
        // same level.
        myLastBallLevel = myBall->myLevel;
    }
    // When no island was asked for and none was found from the ball, the camera stays as it is.
    if (island == -1)
        return;
    myCurrentIsland = island;
    myCamera.LoadSettings(GetCameraFile(island));
    myCamera.SetMode(CMouseMoveCamera::ModeScrolling);
    if (level != -1)
    {
        const tulk::CVector2 offset =
            myCamera.OffsetToCenter(AsFloats((*myEntries)[static_cast<size_t>(level)].myPosition));
        myCamera.SetOffset(offset.x, offset.y);
    }
}

void CIslandCameras::SwitchIsland(int island, uint32_t durationMs)
{
    if (island == myCurrentIsland)
        return;
    myCurrentIsland = island;
    myCamera.LoadSettings(GetCameraFile(island));
    myCamera.SetMode(CMouseMoveCamera::ModeScrolling);
    myCamera.StartMove(myCamera.GetHomeView(), durationMs);
}

void CIslandCameras::FollowLevel(int level)
{
    if (!myEdgeScroll || level == myLastBallLevel)
        return;
    myLastBallLevel = level;
    // The level is remembered before the check, so an out-of-range level is ignored once rather
    // than on every call.
    if (!IndexesEntries(level, myEntries))
        return;
    const CLevelMapEntry& entry = (*myEntries)[static_cast<size_t>(level)];
    if (entry.myIslandId != myCurrentIsland)
        SwitchIsland(entry.myIslandId, SwitchMs);
    myCamera.SetMode(CMouseMoveCamera::ModeScrolling);
    // This is the home view of the island, which may have just been switched, moved so the level's
    // position is centred while its other settings are kept.
    CMapCameraView view = myCamera.GetHomeView();
    view.position = myCamera.OffsetToCenter(AsFloats(entry.myPosition));
    myCamera.StartMove(view, SwitchMs);
}
