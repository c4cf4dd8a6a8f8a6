#pragma once

#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/ccamera.h"
#include "tests/skribo_full/menu/menutestsupport.h"

#include <memory>
#include <string>
#include <vector>

namespace content_test
{
/// A gameplay core that reads the shipped levels the way the running game reads them,
/// headless (no tool button), over the menus' test surroundings.
class GameplayTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        GetCamera().ResetCameraTransform();
        gameplay = std::make_unique<skribo::CSkriboGameplay>();
        gameplay->SetShowToolButton(false);
    }
    void TearDown() override
    {
        gameplay.reset();
        CCursorManager::DeleteSingleton();
        MenuTest::TearDown();
    }

    std::unique_ptr<skribo::CSkriboGameplay> gameplay;
};

/// The level files of the shipped level list ("level_list.xml" of the program folder), in list
/// order, without the empty entries.
std::vector<std::string> ListedLevels();

/// The solution of a level: "data/solutions/<level name>.xml".
std::string SolutionOf(const std::string& levelFile);

/// A level file's name without folder and ending, for test names.
std::string LevelName(const std::string& levelFile);
} // namespace content_test
