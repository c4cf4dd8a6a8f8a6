#include "skribo_full/options/coptions.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
class OptionsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mySavedFolder = tulk::GetProgramFolder();
        char pattern[] = "/tmp/optionsXXXXXX";
        myFolder = mkdtemp(pattern);
        tulk::SetProgramFolder(myFolder);
    }
    void TearDown() override
    {
        tulk::SetProgramFolder(mySavedFolder);
        std::system(("rm -rf '" + myFolder + "'").c_str());
    }
    void WriteFile(const std::string& text) { std::ofstream(myFolder + "/gameoptions.xml") << text; }
    std::string ReadFile() const
    {
        std::ifstream file(myFolder + "/gameoptions.xml");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string myFolder;
    std::string mySavedFolder;
};

TEST_F(OptionsFileTest, AFileLaysItsKeysOverTheCurrentValues)
{
    COptions& options = GetGameOptions();
    options.GetGame() = COptionsGame();
    WriteFile("<Whatever>\n  <musicVolume>\n    0.5\n  </musicVolume>\n  <other>\n    3\n  "
              "</other>\n</Whatever>\n");
    LoadGameOptions(options);
    EXPECT_FLOAT_EQ(options.GetGame().musicVolume, 0.5f);
    EXPECT_EQ(options.GetGame().fullscreen, 1);
    EXPECT_EQ(options.GetGame().language, 0);
    EXPECT_TRUE(options.GetGame().automaticUpdates);

    std::remove((myFolder + "/gameoptions.xml").c_str());
    options.GetGame().language = 5;
    LoadGameOptions(options); // no file: nothing changes
    EXPECT_EQ(options.GetGame().language, 5);
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, SavingWritesAllSevenKeysInOrder)
{
    COptions& options = GetGameOptions();
    options.GetGame() = COptionsGame();
    options.GetGame().playOffline = true;
    options.GetGame().soundFxVolume = 0.25f;
    ASSERT_TRUE(SaveGameOptions(options));
    EXPECT_EQ(ReadFile(), "<GameOptions>\n"
                          "  <fullscreen>\n    1\n  </fullscreen>\n"
                          "  <resolution>\n    800\n  </resolution>\n"
                          "  <soundFxVolume>\n    0.25\n  </soundFxVolume>\n"
                          "  <musicVolume>\n    1\n  </musicVolume>\n"
                          "  <automaticUpdates>\n    1\n  </automaticUpdates>\n"
                          "  <playOffline>\n    1\n  </playOffline>\n"
                          "  <language>\n    0\n  </language>\n"
                          "</GameOptions>\n");
    options.GetGame() = COptionsGame();
    LoadGameOptions(options);
    EXPECT_TRUE(options.GetGame().playOffline);
    EXPECT_FLOAT_EQ(options.GetGame().soundFxVolume, 0.25f);
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, ALanguageOutsideTheTenBecomesEnglish)
{
    COptions& options = GetGameOptions();
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {{"9", 9}, {"0", 0}, {"5", 5}, {"10", 0}, {"-1", 0}, {"2147483647", 0}, {"abc", 3}};
    for (const auto& c : cases)
    {
        options.GetGame().language = 3;
        WriteFile(std::string("<GameOptions><language>") + c.text + "</language></GameOptions>");
        LoadGameOptions(options);
        EXPECT_EQ(options.GetGame().language, c.expected) << c.text;
    }
    options.GetGame() = COptionsGame();
}

TEST(Options, DebugFlagsStartClearedAndFourAreConsoleVariables)
{
    COptions& options = GetGameOptions();
    for (int flag = 0; flag < COptions::DebugFlagCount; ++flag)
        EXPECT_FALSE(options.GetDebugFlag(static_cast<DebugFlag>(flag)));
    EXPECT_FALSE(options.GetDocument().IsValid());

    const struct
    {
        DebugFlag flag;
        const char* name;
    } named[] = {{DebugFlag::PhysicsShowWireframeCollisions, "debug_physicsShowWireframeCollisions"},
                 {DebugFlag::PhysicsShowCollisions, "debug_physicsShowCollisions"},
                 {DebugFlag::ShowScriptedLinesInLog, "debug_showScriptedLinesInLog"},
                 {DebugFlag::RunAutomatedTests, "debug_runAutomatedTests"}};
    for (const auto& entry : named)
    {
        const std::unique_ptr<tulk::CScriptVariable> variable = options.MakeDebugVariable(entry.flag);
        ASSERT_NE(variable, nullptr) << entry.name;
        EXPECT_EQ(variable->GetName(), entry.name);
        EXPECT_EQ(variable->ToString(), "0");
        variable->FromString("1");
        EXPECT_TRUE(options.GetDebugFlag(entry.flag)) << entry.name;
        options.SetDebugFlag(entry.flag, false);
        EXPECT_EQ(variable->ToString(), "0");
    }
    for (DebugFlag unnamed :
         {DebugFlag::Module, DebugFlag::SpriteUpdate, DebugFlag::RecordInput, DebugFlag::Map3})
        EXPECT_EQ(options.MakeDebugVariable(unnamed), nullptr);
}
} // namespace
