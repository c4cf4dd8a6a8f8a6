#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tulk
{
class CTask;
}
class IPopUpManager;

/// What the application task reaches of the parts of the game that build on it: the screens
/// it switches between, made by name ("Menu", "Game", "Editor"), the pop-up manager, the
/// camera animations to stop at a switch, and the developer commands' work. Each part puts
/// its entries in at start-up; tests put fakes in. An entry left empty is logged when used
/// (the camera animations excepted: without them the view is only reset).
struct CAppTaskPlugins
{
    using SubTaskCreator = std::function<std::unique_ptr<tulk::CTask>()>;

    /// Creators by the exact sub-task name.
    std::map<std::string, SubTaskCreator> subTasks;
    std::function<std::unique_ptr<IPopUpManager>()> makePopUpManager;
    /// Stops every running camera animation.
    std::function<void()> resetCameraAnimator;
    /// Builds the thumbnail of every level of the level list.
    std::function<void()> createThumbnails;
    /// Updates the player's level list from the map data.
    std::function<void()> updateLevelMap;
};

/// The one table, lasting as long as the program.
CAppTaskPlugins& GetAppTaskPlugins();
