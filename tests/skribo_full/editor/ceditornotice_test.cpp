/*
 * Checks how the editor's notice lays out a message: GetText keeps the message as given, while the
 * laid-out copy breaks lines only between sentences.
 */
#include "skribo_full/editor/ceditornotice.h"

#include "tulk/gfx/ctextsprite.h"

#include "tests/skribo_full/editor/leveleditortestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class NoticeTest : public editortest::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The notice shows its text through a text sprite.
        tulk::RegisterTextSprite();
    }
};

TEST_F(NoticeTest, ALongTextBreaksBetweenItsSentences)
{
    // 120 letters make a sentence far longer than one line.
    const std::string longName(120, 'n');
    // Too long for one line; what follows the blank after the marks would fit one.
    const std::string name(24, 'n');
    const std::string level = "\u0443\u0440\u043E\u0432\u0435\u043D\u044C"; // seven letters the font lacks
    const struct
    {
        const char* name;
        std::string text;
        std::string laidOut;
    } cases[] = {
        {"one line", "Saved level_01.xml", "Saved level_01.xml"},
        {"two sentences on one line", "Not saved. See the log.", "Not saved. See the log."},
        {"a sentence a line",
         "level_07.xml cannot be opened: it holds 501 bodies, more than 500. A save makes a new level.",
         "level_07.xml cannot be opened: it holds 501 bodies, more than 500.\nA save makes a new level."},
        {"a sentence longer than a line stays as it is for the layout to break",
         "level_" + longName + ".xml cannot be opened: it holds no level. A save makes a new level.",
         "level_" + longName + ".xml cannot be opened: it holds no level. A save makes a new level."},
        {"a mark for a letter the font lacks ends no sentence",
         level + " " + name + ".xml cannot be opened: it holds no level.",
         "??????? " + name + ".xml cannot be opened: it holds no level."},
    };
    // One notice shows every case in turn, so each Show replaces the previous text.
    CEditorNotice notice;
    for (const auto& c : cases)
    {
        notice.Show(c.text);
        EXPECT_EQ(notice.GetText(), c.text) << c.name;
        // The laid-out copy gets a line break after a sentence's full stop and blank only when the
        // whole text is too long. A lone sentence longer than a line is left for the layout to
        // break. Each letter the font lacks becomes '?', and such a mark does not end a sentence.
        EXPECT_EQ(notice.GetLaidOutText(), c.laidOut) << c.name;
    }
}
} // namespace
