// Levels at the named bounds in the editor, on a machine twice as slow (the backstop's times
// halved): the level at every bound and an author's 300 drawn boxes at the picture budget open
// without a word, an action that would take them past a bound is taken back with a notice naming
// it, no action reads the whole level, a run plays on, and what the editor writes for a test play
// and saves, the game loads. The levels are made by tools/datagen/bound_levels.py.
#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/level/clevelcheck.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/platform/platformpaths.h"

#include "tests/skribo_full/editor/leveleditortestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/slowmachineworktime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{
class BoundLevelEditorTest : public editortest::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        for (const char* levels : {"data/editor/bounds", "data/editor/hostile"})
            std::filesystem::create_directory_symlink(std::filesystem::path(SKRIBO_TEST_LEVELS_DIR) / levels,
                                                      folder->Path(levels));
        // The game's own pictures, read from the packs, and drawings shared as the game shares
        // them: what the levels hold and take is what they hold and take in the editor.
        myTestFactory = tulk::Gfx::GetFactory();
        tulk::Gfx::SetFactory(&myFactory);
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        tulk::Gfx::SetFactory(myTestFactory);
    }
    /// Whether the game's reader loads the file, as the game does after a test play or a save.
    static bool GameLoads(const std::string& file)
    {
        CPhysicsTask task;
        CSkriboLevel level(task);
        return level.LoadLevel(file) && !task.GetWorkLedger().IsStopped();
    }

    /// As on a machine twice as slow.
    test::CSlowMachineWorkTime slowMachine;

private:
    tulk::CGfxFactorySDL myFactory;
    tulk::CGfxFactory* myTestFactory = nullptr;
};

TEST_F(BoundLevelEditorTest, TheLevelsAtTheBoundsEditRunAndAreWrittenAsTheGameLoadsThem)
{
    const struct
    {
        const char* file;
        /// An action of the author's that takes the level past a bound, which bound, and the
        /// most times it is done before it does.
        std::function<void()> act;
        const char* pastBound;
        int tries;
    } cases[] = {
        // Its stars, pins and force objects are 500.
        {"data/editor/bounds/every_bound.xml", [this] { editor->AddCollectable(); },
         "501 stars, pins and force objects, more than 500", 1},
        // Boxes drawn where no box is, until the screen their pictures cover passes its bound.
        {"data/editor/bounds/boxes_300_208.xml", [this] { DrawBox(500, 20, 780, 250); },
         "shown pictures covering more than 7680000 pixels of screen", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        test::CLogCapture log;
        Open(c.file);
        EXPECT_EQ(editor->TakeNotice(), "");
        EXPECT_EQ(editor->GetLevelFileName(), c.file);

        std::string notice;
        for (int i = 0; i < c.tries && notice.empty(); ++i)
        {
            const size_t states = editor->GetUndoQueue()->GetUndoCount();
            c.act();
            Frames(2);
            notice = editor->TakeNotice();
            if (!notice.empty())
                EXPECT_EQ(editor->GetUndoQueue()->GetUndoCount(), states) << "what passed the bound is taken back";
        }
        EXPECT_EQ(notice.find("Not done: the level would hold "), 0u) << notice;
        EXPECT_NE(notice.find(c.pastBound), std::string::npos) << "the notice names the bound: " << notice;
        EXPECT_EQ(editor->GetLevelCheck().GetWholeReads(), 0u) << "no action reads the whole level";

        editor->ToggleSimulation(false);
        Frames(120);
        editor->ToggleSimulation(true);
        EXPECT_EQ(editor->TakeNotice(), "") << "the run is not stopped";

        ASSERT_TRUE(editor->WriteEdits());
        EXPECT_TRUE(GameLoads(CLevelEditor::RunFile)) << "the test play's level loads";
        ASSERT_TRUE(editor->SaveLevelFile("data/editor/saved.xml"));
        EXPECT_TRUE(GameLoads("data/editor/saved.xml")) << "the saved level loads";
        EXPECT_FALSE(log.Has("[ERROR]"));
        EXPECT_EQ(editor->GetLevelCheck().GetWholeReads(), 0u);
    }
}

TEST_F(BoundLevelEditorTest, ALevelOneStepPastABoundOpensWithoutANameAndSaysWhy)
{
    const struct
    {
        const char* file;
        const char* why;
    } cases[] = {
        {"data/editor/bounds/past_bodies.xml", "501 bodies, more than 500"},
        {"data/editor/bounds/past_pictures.xml", "pictures of more than 8000000 pixels"},
        {"data/editor/bounds/past_shown.xml", "shown pictures covering more than 7680000 pixels"},
        {"data/editor/bounds/past_xml_items.xml", "more than 50000 elements and attributes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        Open(c.file);
        const std::string notice = editor->TakeNotice();
        EXPECT_NE(notice.find("cannot be opened"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.why), std::string::npos) << notice;
        EXPECT_EQ(editor->GetLevelFileName(), "");
    }
}

TEST_F(BoundLevelEditorTest, TheEditorsCheckAndTheGamesLoadAgreeOnEveryLevelAtAndPastTheBoundsAndTheHostileOnes)
{
    // The game's load of each file, and the editor's check from the level's parts.
    size_t levels = 0;
    for (const char* folderName : {"data/editor/bounds", "data/editor/hostile"})
        for (const auto& entry : std::filesystem::directory_iterator(folder->Path(folderName)))
        {
            const std::string name = std::string(folderName) + "/" + entry.path().filename().string();
            if (entry.path().extension() != ".xml" || entry.path().filename().string().rfind("play_", 0) == 0)
                continue;
            SCOPED_TRACE(name);
            CPhysicsTask task;
            CSkriboLevel level(task);
            const bool loaded = level.LoadLevel(name);
            if (level.GetRootName() != "Level" && loaded)
                continue;
            ++levels;
            EXPECT_FALSE(task.GetWorkLedger().IsStopped())
                << "the named bounds decide, not the backstop: " << task.GetWorkLedger().DescribeCause();
            // A level the game loads, the editor opens and checks as it writes it; one the game
            // refuses, the check refuses from the file's tree as well.
            const tulk::CXmlNodePtr root = loaded ? level.SaveLevelToXml() : tulk::ReadXmlString(Read(name));
            CLevelCheck check;
            const std::string refusal = root ? check.FindRefusal(*root) : std::string("no level");
            EXPECT_EQ(refusal.empty(), loaded) << "the check says: " << refusal << "; the game: " << level.GetRefusal();
            EXPECT_EQ(check.GetWholeReads(), 0u);
        }
    EXPECT_GE(levels, 40u);
}
} // namespace
