/*
 * Tests the game options file gameoptions.xml through the shared object from GetGameOptions. It
 * covers loading file keys over the current values, saving in a fixed layout, saving only on
 * change, clamping, damage handling, and the debug flags with their console variables. The fixture
 * points the program folder at a fresh temporary folder, so the file is read and written there,
 * and restores the folder afterwards. The options object is global, so most tests reset its game
 * record to a default COptionsGame before and after their checks, and no test inherits another's
 * values.
 */
#include "skribo_full/options/coptions.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/logcapture.h"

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
    // Remembers the current program folder. It then creates a unique folder from the template,
    // whose trailing Xs mkdtemp replaces in place, and makes that the program folder so the
    // options file lands there.
    void SetUp() override
    {
        mySavedFolder = tulk::GetProgramFolder();
        char pattern[] = "/tmp/optionsXXXXXX";
        myFolder = mkdtemp(pattern);
        tulk::SetProgramFolder(myFolder);
    }
    // Restores the remembered folder before removing the temporary one, so later code never points
    // at a deleted folder.
    void TearDown() override
    {
        tulk::SetProgramFolder(mySavedFolder);
        std::system(("rm -rf '" + myFolder + "'").c_str());
    }
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the next call reads it.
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
    // Starts from defaults: fullscreen 1, language 0 and automatic updates on. The checks below
    // expect these where the file says nothing.
    options.GetGame() = COptionsGame();
    // The root name is not checked and the unknown key 'other' is ignored, so only musicVolume
    // changes.
    WriteFile("<Whatever>\n  <musicVolume>\n    0.5\n  </musicVolume>\n  <other>\n    3\n  "
              "</other>\n</Whatever>\n");
    LoadGameOptions(options);
    EXPECT_FLOAT_EQ(options.GetGame().musicVolume, 0.5f);
    EXPECT_EQ(options.GetGame().fullscreen, 1);
    EXPECT_EQ(options.GetGame().language, 0);
    EXPECT_TRUE(options.GetGame().automaticUpdates);

    // With the file gone, a load keeps the hand-set language 5 instead of falling back to the
    // default.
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
    // Keys come in a fixed order, each value on its own indented line. Floats use their shortest
    // form, so 1.0 is '1' and 0.25 is '0.25'. Booleans are written as 0 or 1, and resolution keeps
    // its default 800.
    EXPECT_EQ(ReadFile(), "<GameOptions>\n"
                          "  <fullscreen>\n    1\n  </fullscreen>\n"
                          "  <resolution>\n    800\n  </resolution>\n"
                          "  <soundFxVolume>\n    0.25\n  </soundFxVolume>\n"
                          "  <musicVolume>\n    1\n  </musicVolume>\n"
                          "  <automaticUpdates>\n    1\n  </automaticUpdates>\n"
                          "  <playOffline>\n    1\n  </playOffline>\n"
                          "  <language>\n    0\n  </language>\n"
                          "</GameOptions>\n");
    // Resetting before the load proves that the two changed values come from the file, not from
    // memory.
    options.GetGame() = COptionsGame();
    LoadGameOptions(options);
    EXPECT_TRUE(options.GetGame().playOffline);
    EXPECT_FLOAT_EQ(options.GetGame().soundFxVolume, 0.25f);
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, AChangedRecordIsWrittenAndAnUnchangedOneLeavesTheFileAsItIs)
{
    COptions& options = GetGameOptions();
    options.GetGame() = COptionsGame();
    // Written by hand, laid out as the writer never does.
    const std::string file = "<GameOptions><language>2</language></GameOptions>";
    WriteFile(file);
    // The load records what was read, and the save below compares the current values with it.
    // Since they are equal, the hand-laid file stays byte for byte.
    LoadGameOptions(options);
    ASSERT_TRUE(SaveChangedGameOptions(options));
    EXPECT_EQ(ReadFile(), file) << "nothing changed, nothing written";

    options.GetGame().musicVolume = 0.0f;
    ASSERT_TRUE(SaveChangedGameOptions(options));
    // After one change the whole file is rewritten in the writer's layout, with musicVolume 0
    // written as '0'.
    EXPECT_NE(ReadFile().find("<musicVolume>\n    0\n"), std::string::npos) << ReadFile();
    // A level's reload reads the choice back; a change made and taken back writes nothing.
    ReloadGameOptions(options);
    EXPECT_EQ(options.GetGame().musicVolume, 0.0f);
    // The rewrite carried language 2 over from the hand-written file.
    EXPECT_EQ(options.GetGame().language, 2);
    WriteFile(file);
    options.GetGame().language = 7;
    // The comparison is by value. Setting 7 and then 2 equals what was last written, so the
    // restored hand-laid file is not touched.
    options.GetGame().language = 2;
    ASSERT_TRUE(SaveChangedGameOptions(options));
    EXPECT_EQ(ReadFile(), file);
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
        // Set before each load so the 'abc' case can show that the value is left as it was.
        options.GetGame().language = 3;
        WriteFile(std::string("<GameOptions><language>") + c.text + "</language></GameOptions>");
        LoadGameOptions(options);
        EXPECT_EQ(options.GetGame().language, c.expected) << c.text;
    }
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, ADamagedFileIsKeptBesideAndWhatCouldBeReadIsUsed)
{
    COptions& options = GetGameOptions();
    options.GetGame() = COptionsGame();
    // The file breaks inside the closing tag of language, after the musicVolume element was
    // complete.
    const std::string cut =
        "<GameOptions>\n  <musicVolume>\n    0\n  </musicVolume>\n  <language>\n    5\n  </lang";
    WriteFile(cut);
    ::test::CLogCapture log;
    LoadGameOptions(options);
    EXPECT_TRUE(log.Has("[ERROR] 'gameoptions.xml' is damaged"));
    EXPECT_FLOAT_EQ(options.GetGame().musicVolume, 0.0f) << "what came before the cut is read";
    // The damaged file is copied byte for byte to a sibling with the .damaged suffix.
    std::ifstream copy(myFolder + "/gameoptions.xml.damaged");
    std::stringstream kept;
    kept << copy.rdbuf();
    EXPECT_EQ(kept.str(), cut);
    // The game goes on and writes its file at the end; the copy stays.
    ASSERT_TRUE(SaveGameOptions(options));
    EXPECT_NE(ReadFile().find("</GameOptions>"), std::string::npos);
    EXPECT_TRUE(std::ifstream(myFolder + "/gameoptions.xml.damaged").good());
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, AValueOfTheWrongTypeIsDamageKeptBesideAndTheOtherKeysAreRead)
{
    COptions& options = GetGameOptions();
    const struct
    {
        const char* element;
        const char* text;
        const char* fault; // empty: a whole file, read without a word
        // The key's text in the file saved afterwards: the number a wrong value begins with,
        // else the default.
        const char* written;
    } cases[] = {
        {"fullscreen", "yes", "<fullscreen> \"yes\" is not a whole number", "1"},
        {"resolution", "1024.5", "<resolution> \"1024.5\" is not a whole number", "1024"},
        {"resolution", "99999999999", "<resolution> \"99999999999\" is not a whole number", "800"},
        {"soundFxVolume", "loud", "<soundFxVolume> \"loud\" is not a number", "1"},
        {"automaticUpdates", "true", "<automaticUpdates> \"true\" is not 0 or 1", "1"},
        {"playOffline", "", "<playOffline> \"\" is not 0 or 1", "0"},
        {"fullscreen", "\n    0\n  ", "", "0"},
        {"soundFxVolume", "0.25", "", "0.25"},
    };
    // '1024.5' is saved as 1024, the whole number it begins with. '99999999999' overflows, so the
    // default 800 stays. Whitespace around '0' counts as no damage.
    for (const auto& c : cases)
    {
        // Removes the previous case's copy, so an undamaged case can show that no copy is made.
        std::remove((myFolder + "/gameoptions.xml.damaged").c_str());
        options.GetGame() = COptionsGame();
        const std::string file =
            std::string("<GameOptions>\n  <musicVolume>\n    0.5\n  </musicVolume>\n  <") + c.element + ">" +
            c.text + "</" + c.element + ">\n  <language>\n    3\n  </language>\n</GameOptions>\n";
        WriteFile(file);
        ::test::CLogCapture log;
        LoadGameOptions(options);
        // An empty fault string marks a case that reads without damage.
        const bool damaged = *c.fault != '\0';
        EXPECT_EQ(log.Has(std::string("[ERROR] 'gameoptions.xml' is damaged (") + c.fault +
                          "); it is kept as 'gameoptions.xml.damaged'"),
                  damaged)
            << c.element << " " << c.text;
        // Exactly one log line, the error, is expected for a damaged file and none otherwise, so a
        // wrong value adds no separate warning.
        EXPECT_EQ(log.myLines.size(), damaged ? 1u : 0u) << c.element << " " << c.text;
        std::ifstream copy(myFolder + "/gameoptions.xml.damaged");
        std::stringstream kept;
        kept << copy.rdbuf();
        // Reading an absent copy yields an empty string, which is what an undamaged case expects.
        EXPECT_EQ(kept.str(), damaged ? file : std::string()) << c.element << " " << c.text;
        // The other keys are used.
        EXPECT_FLOAT_EQ(options.GetGame().musicVolume, 0.5f) << c.element << " " << c.text;
        EXPECT_EQ(options.GetGame().language, 3) << c.element << " " << c.text;
        ASSERT_TRUE(SaveGameOptions(options));
        EXPECT_NE(ReadFile().find(std::string("<") + c.element + ">\n    " + c.written + "\n"),
                  std::string::npos)
            << c.element << " " << c.text << ":\n"
            << ReadFile();
    }
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, ValuesOutsideTheirRangesAreClampedWithAWarning)
{
    COptions& options = GetGameOptions();
    const struct
    {
        const char* element;
        const char* text;
        const char* expected; // the written text of the key
    } cases[] = {
        {"resolution", "-99999", "320"}, {"resolution", "99999999", "7680"}, {"resolution", "1024", "1024"},
        {"fullscreen", "7", "1"},        {"fullscreen", "-1", "0"},          {"musicVolume", "-0.5", "0"},
        {"soundFxVolume", "12", "1"},    {"soundFxVolume", "0.25", "0.25"},
    };
    // Resolution is clamped to 320..7680, fullscreen to 0..1 and the volumes to 0..1. A value
    // already in range, such as 1024 or 0.25, is written as read.
    for (const auto& c : cases)
    {
        options.GetGame() = COptionsGame();
        WriteFile(std::string("<GameOptions><") + c.element + ">" + c.text + "</" + c.element +
                  "></GameOptions>");
        ::test::CLogCapture log;
        LoadGameOptions(options);
        // A warning naming the key is expected exactly when the written text differs from the
        // file's text, that is, when clamping changed it.
        EXPECT_EQ(log.Has(std::string("[WARNING] gameoptions.xml: ") + c.element),
                  std::string(c.text) != c.expected)
            << c.element << " " << c.text;
        ASSERT_TRUE(SaveGameOptions(options));
        EXPECT_NE(ReadFile().find(std::string("<") + c.element + ">\n    " + c.expected + "\n"),
                  std::string::npos)
            << c.element << " " << c.text << ":\n"
            << ReadFile();
    }
    options.GetGame() = COptionsGame();
}

TEST_F(OptionsFileTest, AScriptsReloadReadsADamagedFileAndWritesNothing)
{
    // A level may reload every step: the start-up read reported the damage and kept the copy.
    COptions& options = GetGameOptions();
    options.GetGame() = COptionsGame();
    const std::string cut = "<GameOptions><musicVolume>7</musicVolume><language>4</language><resol";
    WriteFile(cut);
    ::test::CLogCapture log;
    // Fifty reloads of a file that is cut inside the resolution tag.
    for (int i = 0; i < 50; ++i)
        ReloadGameOptions(options);
    EXPECT_FLOAT_EQ(options.GetGame().musicVolume, 1.0f) << "clamped all the same";
    EXPECT_EQ(options.GetGame().language, 4);
    // Reload logs nothing, neither the damage nor the clamp of musicVolume 7 to 1. It makes no
    // copy and leaves the file as written.
    EXPECT_TRUE(log.myLines.empty()) << log.myLines.front();
    EXPECT_FALSE(std::ifstream(myFolder + "/gameoptions.xml.damaged").good());
    EXPECT_EQ(ReadFile(), cut);
    options.GetGame() = COptionsGame();
}

TEST(Options, DebugFlagsStartClearedAndFourAreConsoleVariables)
{
    COptions& options = GetGameOptions();
    // Every flag below DebugFlagCount starts false, and no document has been loaded yet.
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
        // Each variable refers to the flag itself. Writing '1' through it sets the flag, and
        // clearing the flag shows '0' through the variable again.
        const std::unique_ptr<tulk::CScriptVariable> variable = options.MakeDebugVariable(entry.flag);
        ASSERT_NE(variable, nullptr) << entry.name;
        EXPECT_EQ(variable->GetName(), entry.name);
        EXPECT_EQ(variable->ToString(), "0");
        variable->FromString("1");
        EXPECT_TRUE(options.GetDebugFlag(entry.flag)) << entry.name;
        options.SetDebugFlag(entry.flag, false);
        EXPECT_EQ(variable->ToString(), "0");
    }
    // Flags without a console name get no variable.
    for (DebugFlag unnamed :
         {DebugFlag::Module, DebugFlag::SpriteUpdate, DebugFlag::RecordInput, DebugFlag::Map3})
        EXPECT_EQ(options.MakeDebugVariable(unnamed), nullptr);
}
} // namespace
