/*
 * Checks how the editor picks the file to save to and lists its levels. A current file is kept
 * only if it is an .xml lying directly in data/editor, other than empty_level.xml; backslashes are
 * read as slashes. Any other name gets the first free level_NN.xml.
 */
#include "skribo_full/editor/editorfiles.h"

#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(EditorFilesTest, SavesGoToTheEditorsFolderUnderTheirOwnNameOrTheFirstFreeNumber)
{
    tulk::CTemporaryFolder folder(true);
    folder.Write("data/editor/level_01.xml", "<Level/>");
    // Counts as taken despite its case: once 01 and 02 exist, the next free number is 04, not 03.
    folder.Write("data/editor/LEVEL_03.XML", "<Level/>");
    folder.Write("data/editor/empty_level.xml", "<Level/>");
    folder.Write("data/editor/current_edit.tmp", "<Level/>");
    const struct
    {
        const char* current;
        const char* expected;
    } cases[] = {
        {"data/editor/level_01.xml", "data/editor/level_01.xml"},
        {"data/editor/mine.xml", "data/editor/mine.xml"},
        {"data\\editor\\mine.xml", "data/editor/mine.xml"},
        {"", "data/editor/level_02.xml"},
        {"data/editor/empty_level.xml", "data/editor/level_02.xml"},
        {"data/levels/level_01_shapes.xml", "data/editor/level_02.xml"},
        {"data/editor/../levels/x.xml", "data/editor/level_02.xml"},
        {"data/editor/sub/x.xml", "data/editor/level_02.xml"},
        {"data/editor/current_edit.tmp", "data/editor/level_02.xml"},
        {"data/editor/level_01.png", "data/editor/level_02.xml"},
        {"/tmp/data/editor/x.xml", "data/editor/level_02.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, EditorSaveFileName(c.current)) << c.current;
    folder.Write("data/editor/level_02.xml", "<Level/>");
    EXPECT_EQ("data/editor/level_04.xml", EditorSaveFileName(""));
    // Only .xml names are listed, in byte order, so uppercase LEVEL_03 sorts first.
    EXPECT_EQ((std::vector<std::string>{"data/editor/LEVEL_03.XML", "data/editor/empty_level.xml",
                                        "data/editor/level_01.xml", "data/editor/level_02.xml"}),
              ListEditorLevels());
}

TEST(EditorFilesTest, AMissingFolderListsNothingAndSavesAsTheFirstLevel)
{
    tulk::CTemporaryFolder folder(true);
    EXPECT_TRUE(ListEditorLevels().empty());
    // Even with no folder, the empty level gets a numbered name rather than being kept.
    EXPECT_EQ("data/editor/level_01.xml", EditorSaveFileName(EmptyLevelFile));
}
} // namespace
