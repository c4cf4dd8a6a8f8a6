#pragma once

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"

#include "tests/support/logcapture.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace level_test
{
/// The text of a repository file ("data/levels/level_01_shapes.xml").
inline std::string ReadRepositoryFile(const std::string& name)
{
    std::ifstream input(std::string(SKRIBO_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

/// The repository names of the game's own levels ("data/levels/meadow_bridge.xml"), sorted.
inline std::vector<std::string> ShippedLevelFiles()
{
    std::vector<std::string> names;
    const std::filesystem::path folder = std::filesystem::path(SKRIBO_SOURCE_DIR) / "data" / "levels";
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".xml")
            names.push_back("data/levels/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A physics task with its level over a graphics factory that makes images in memory.
class LevelTest : public ::testing::Test
{
protected:
    LevelTest() { tulk::Gfx::SetFactory(&factory); }
    ~LevelTest() override
    {
        tulk::Gfx::SetFactory(nullptr);
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
    }

    /// Reads a Level element given as text.
    void Read(const std::string& text)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(text);
        ASSERT_NE(root, nullptr) << text;
        level.LoadLevelFromXml(root.get());
    }
    /// The level as compact text: one line, each text beside its tags.
    std::string Write() { return tulk::WriteXmlString(*level.SaveLevelToXml(), true); }

    tulk::test::CTestGfxFactory factory;
    CPhysicsTask task;
    CSkriboLevel level{task};
};
} // namespace level_test
