/*
 * Tests UpdateLevelsInDirectory, which loads every .xml file of a folder through an ILevelResaver
 * and saves each one that loads as a level. CFakeEditor plays the editor: it records each load and
 * save and decides from the file's first characters whether it holds a level, some other element
 * or nothing readable. The test checks which files are loaded in which order, which are saved,
 * what is logged for the ones left alone, and the count of rewritten levels.
 */
#include "skribo_full/share/levelresave.h"

#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
/// Upgrades "old" levels to "1.7.0"; another element first is not a level, and a file
/// without one does not load.
class CFakeEditor : public ILevelResaver
{
public:
    // Keeps a reference to the folder, so the editor must not outlive it.
    explicit CFakeEditor(const tulk::CTemporaryFolder& folder) : myFolder(folder) {}

    // Keeps the text it read for the next SaveLevelFile, which rewrites it; the answer depends on
    // how the text starts: "<Level" is a level, any other "<" another element, anything else
    // broken.
    ResaveRead LoadLevelFile(const std::string& fileName) override
    {
        calls.push_back("load " + fileName);
        myLevel = tulk::CTemporaryFolder::Read(myFolder.Path(fileName));
        // rfind from position 0 only matches at the start, so this tests a prefix.
        if (myLevel.rfind("<Level", 0) == 0)
            return ResaveRead::Level;
        return myLevel.rfind("<", 0) == 0 ? ResaveRead::NotALevel : ResaveRead::Broken;
    }
    bool SaveLevelFile(const std::string& fileName) override
    {
        calls.push_back("save " + fileName);
        // Replaces everything up to the first '>' with the new header: "<Level
        // version=\"1.2\"><Ball /></Level>" becomes "<Level version=\"1.7.0\"><Ball /></Level>".
        myFolder.Write(fileName, "<Level version=\"1.7.0\">" + myLevel.substr(myLevel.find('>') + 1));
        return true;
    }

    std::vector<std::string> calls;

private:
    const tulk::CTemporaryFolder& myFolder;
    // The text of the most recent load, shared by the save that follows it.
    std::string myLevel;
};

TEST(LevelResave, EveryLevelIsRewrittenAndABrokenOneStaysAsItWas)
{
    tulk::CTemporaryFolder folder(true);
    folder.Write("levels/b_old.xml", "<Level version=\"1.2\"><Ball /></Level>");
    folder.Write("levels/a_broken.xml", "garbage");
    folder.Write("levels/c.XML", "<Level version=\"1.7.0\"></Level>");
    folder.Write("levels/notes.txt", "not a level");
    folder.Write("levels/d_options.xml", "<GameOptions/>");
    CFakeEditor editor(folder);
    test::CLogCapture log;
    // Two levels are saved; the broken file and the GameOptions file are loaded but not saved, and
    // notes.txt is not loaded at all.
    EXPECT_EQ(UpdateLevelsInDirectory("levels", editor), 2);
    // Files are visited in name order and the extension is matched regardless of case, as c.XML
    // shows.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"load levels/a_broken.xml", "load levels/b_old.xml",
                                                      "save levels/b_old.xml", "load levels/c.XML",
                                                      "save levels/c.XML", "load levels/d_options.xml"}));
    EXPECT_EQ(tulk::CTemporaryFolder::Read(folder.Path("levels/b_old.xml")),
              "<Level version=\"1.7.0\"><Ball /></Level>");
    // The broken file keeps its bytes.
    EXPECT_EQ(tulk::CTemporaryFolder::Read(folder.Path("levels/a_broken.xml")), "garbage");
    EXPECT_TRUE(log.Has("[WARNING] level 'levels/a_broken.xml' does not load; it is not resaved"));
    EXPECT_TRUE(log.Has("[WARNING] resave: 'levels/d_options.xml' is not a level file; it is left as it is"));
    // A folder that does not exist rewrites nothing and gives 0.
    EXPECT_EQ(UpdateLevelsInDirectory("missing", editor), 0);
}
} // namespace
