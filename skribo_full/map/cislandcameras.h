#pragma once

#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/map/cmousemovecamera.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CMapBall;
class CXmlFileCache;

/// The camera of the island map: which settings file each island's camera uses, the island
/// shown, and the view following the ball's level. Shared by the island view and the sea view;
/// island 0 is the sea view's camera.
class CIslandCameras
{
public:
    static constexpr const char* FileName = "data/map/islands_and_cameras.xml";
    static constexpr uint32_t SwitchMs = 1500;

    /// The entries are the island view's, borrowed; they must outlive the cameras.
    explicit CIslandCameras(const std::vector<CLevelMapEntry>* entries);

    /// Reads the `IslandCameraData` children (attributes "island_id", "camera_filename") of
    /// the islands-and-cameras document; the first file named for an island wins.
    void ReadCameraFiles(CXmlFileCache& cache);
    /// The first use: the camera of the island (the ball's island for -1) at once, centred on
    /// the ball's level.
    void StartAtIsland(int island);
    /// Loads the island's camera and glides to its home view; nothing for the island shown.
    void SwitchIsland(int island, uint32_t durationMs);
    /// Glides the view to the level once the ball's level changed.
    void FollowLevel(int level);
    /// Empty for an island without one.
    std::string GetCameraFile(int island) const;

    std::shared_ptr<CMapBall> myBall;
    CMouseMoveCamera myCamera;
    int myLastBallLevel = -1;
    int myCurrentIsland = -1;
    std::map<int, std::string> myCameraFiles;
    /// Off while the player draws on the map.
    bool myEdgeScroll = true;

private:
    const std::vector<CLevelMapEntry>* myEntries;
};
