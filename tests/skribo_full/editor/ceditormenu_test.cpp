/*
 * Exercises CEditorMenu against a stepped clock. The tests cover the five choice buttons and their
 * depths against the veils and the backdrop, and how alpha steps advance. They also cover how each
 * choice sets its request flag and starts a single close, and how the load list pages through the
 * editor folder and fits each file name onto its button. Open builds a fresh menu, replacing any
 * earlier one, and Steps advances the clock before calling Update, so every fade here is driven by
 * those two calls. TearDown destroys the menu before running pending timed tasks.
 */
#include "skribo_full/editor/ceditormenu.h"

#include "skribo_full/editor/editorfiles.h"
#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/menu/cmenubutton.h"
#include "tests/skribo_full/editor/editortestsupport.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tulk/gfx/cfont.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/languagesetting.h"
#include "tulk/util/stringutils.h"
#include "tulk/widgets/cbuttonwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace
{
using tulk::CRect;

// OneStepPerSeventeenMilliseconds shows that 17 ms after a step gives no new step and 18 ms gives
// one, so each pass of Steps makes one step.
constexpr uint32_t StepMs = 18;

/// The text a widget's text sprite shows.
std::string TextOf(const tulk::CWidget* widget)
{
    const auto* text = dynamic_cast<const tulk::CTextSprite*>(widget->GetSprite().Get());
    // A widget without a text sprite gives a marker string, so a failed comparison prints
    // something readable instead of dereferencing a null cast.
    return text != nullptr ? text->GetText() : std::string("(no text sprite)");
}

class EditorMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The load list's title and buttons show their texts through text sprites.
        tulk::RegisterTextSprite();
    }
    void TearDown() override
    {
        // The menu is destroyed before the clock jumps and the due tasks run, and all of that
        // happens before the base fixture's teardown.
        menu.reset();
        // A title fader still running goes with the next firing after its end.
        clock.Advance(10000);
        tulk::RunDueTimedTasks();
        MenuTest::TearDown();
    }
    void Open(const std::string& levelFile = EmptyLevelFile)
    {
        // Each call replaces the menu; the old one is destroyed when the new one is assigned.
        menu = std::make_unique<CEditorMenu>(levelFile);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves first, so the Update that follows sees the elapsed step.
            clock.Advance(StepMs);
            menu->Update();
        }
    }
    // Buttons are found by slot number, not by position; a slot the load list has taken over gives
    // nullptr.
    tulk::CButtonWidget* Slot(int slot) const { return menu->GetWindow()->GetButton(slot); }

    std::unique_ptr<CEditorMenu> menu;
};

TEST_F(EditorMenuTest, FiveButtonsTopToBottomInFrontOfTheVeilsAndTheBackdrop)
{
    Open();
    ASSERT_NE(nullptr, menu->GetWindow());
    EXPECT_EQ(CEditorMenu::WindowName, menu->GetWindow()->GetName());
    EXPECT_EQ(menutest::ScreenRect(CRect(261, 290, 522, 355)), menu->GetWindow()->GetRect());
    EXPECT_EQ(menu->GetWindow(), tulk::GetDesktopWidget().GetChildren().front());
    const struct
    {
        int slot;
        const char* picture;
    } slots[] = {{0, "close"}, {6, "new"}, {3, "load"}, {9, "save"}, {5, "quit"}};
    int lastY = -1;
    for (const auto& s : slots)
    {
        SCOPED_TRACE(s.picture);
        tulk::CButtonWidget* button = Slot(s.slot);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(std::string("data/gfx/ui/editmenu_") + s.picture + ".xml", menutest::PictureOf(button));
        EXPECT_GT(button->GetRect().y, lastY);
        lastY = button->GetRect().y;
        // A lower Z lies in front: the buttons sit below the veils' Z, the veils at the top button
        // depth + 1 and the backdrop at + 2.
        EXPECT_LT(button->GetSprite()->GetZ(), menu->GetFader(0)->GetZ()) << "buttons in front of the veils";
    }
    EXPECT_TRUE(factory.missing.empty()) << factory.missing.front();
    const int depth = GetMenuButtonsTopDepth(*menu->GetWindow());
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
    {
        ASSERT_NE(nullptr, menu->GetFader(i));
        EXPECT_EQ(0, menu->GetFader(i)->GetAlpha()) << "the veils start clear";
        EXPECT_EQ(depth + 1, menu->GetFader(i)->GetZ());
        EXPECT_LE(menu->GetTargetAlpha(i), 96u);
    }
    ASSERT_NE(nullptr, menu->GetBackdrop());
    EXPECT_EQ(depth + 2, menu->GetBackdrop()->GetZ()) << "the backdrop behind the veils";
    EXPECT_EQ(0, menu->GetBackdrop()->GetAlpha());
}

TEST_F(EditorMenuTest, VeilsReachTheirTargetsAtTheSixtyFifthStepThenDrawNewOnes)
{
    Open();
    std::vector<unsigned> targets;
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
        targets.push_back(menu->GetTargetAlpha(i));
    Steps(64);
    // After 64 steps the counter reads 64; the 65th step wraps it to 0, which is when the veils
    // sit at their targets and new targets are drawn.
    EXPECT_EQ(64, menu->GetStepCounter());
    Steps(1);
    EXPECT_EQ(0, menu->GetStepCounter());
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
        EXPECT_EQ(targets[size_t(i)], menu->GetFader(i)->GetAlpha()) << i;
}

TEST_F(EditorMenuTest, TheVeilsDriftAndTheButtonsFadeWithoutAnImagePerStep)
{
    const uint32_t tweenStart = tulk::GetTweenUpdater().GetCurrentTime();
    Open();
    // The tween clock is moved 600 ms past the menu's opening, partway through the buttons'
    // fade-in, so each alpha lies strictly between 0 and 255.
    tulk::GetTweenUpdater().Update(tweenStart + 600);
    for (int slot : {0, 6, 3, 9, 5})
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = Slot(slot)->GetSprite();
        ASSERT_TRUE(sprite.IsValid());
        EXPECT_GT(sprite->GetAlpha(), 0) << slot;
        EXPECT_LT(sprite->GetAlpha(), 255) << slot;
        // The alpha is applied to the source image as is, with no faded copy made.
        EXPECT_EQ(sprite->GetSourceImage(), sprite->GetImage()) << slot;
    }
    // These pictures are kept from before the steps; after 100 steps each must still be the same
    // surface, so fading creates no images.
    std::vector<const tulk::CGfxSurface*> images;
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
        images.push_back(menu->GetFader(i)->GetImage());
    images.push_back(menu->GetBackdrop()->GetImage());
    Steps(100);
    // The backdrop gains one alpha per step: 100 steps give 100.
    ASSERT_EQ(100, menu->GetBackdrop()->GetAlpha());
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
    {
        EXPECT_EQ(images[size_t(i)], menu->GetFader(i)->GetImage()) << i;
        EXPECT_EQ(menu->GetFader(i)->GetSourceImage(), menu->GetFader(i)->GetImage()) << i;
    }
    EXPECT_EQ(images.back(), menu->GetBackdrop()->GetImage());
}

TEST_F(EditorMenuTest, OneStepPerSeventeenMillisecondsAndTheBackdropFades)
{
    Open();
    Steps(1);
    EXPECT_EQ(1, menu->GetBackdrop()->GetAlpha());
    clock.Advance(17);
    menu->Update();
    EXPECT_EQ(1, menu->GetBackdrop()->GetAlpha()) << "not more than one step in 17 ms";
    clock.Advance(1);
    menu->Update();
    EXPECT_EQ(2, menu->GetBackdrop()->GetAlpha());
    Steps(180);
    // Starting from 2, another 180 steps would reach 182, but the backdrop stops at 175.
    EXPECT_EQ(175, menu->GetBackdrop()->GetAlpha());
    menu->Close();
    Steps(3);
    // Closing turns the fade back two per step: 175 - 3 x 2 = 169.
    EXPECT_EQ(169, menu->GetBackdrop()->GetAlpha());
    for (int i = 0; i < CEditorMenu::FaderCount; ++i)
        EXPECT_EQ(0u, menu->GetTargetAlpha(i)) << "closing clears the veils";
}

TEST_F(EditorMenuTest, EachChoiceSetsItsRequestAndClosesOnce)
{
    struct Case
    {
        const char* name;
        int slot;
        // A pointer to the bool member the choice must set, so one loop checks all three choices
        // through (*menu).*c.flag.
        bool CEditorMenu::*flag;
    } cases[] = {
        {"new level", 6, &CEditorMenu::myNewLevel},
        {"save", 9, &CEditorMenu::mySave},
        {"quit", 5, &CEditorMenu::myQuit},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh menu per case, so flags from the previous case do not carry over.
        Open("data/editor/mine.xml");
        clock.Advance(500);
        editor_test::Click(*Slot(c.slot));
        EXPECT_TRUE((*menu).*c.flag);
        EXPECT_TRUE(menu->IsClosing());
        // The close start time is compared after the later calls to show they did not restart
        // closing.
        const uint32_t start = menu->GetCloseStartTime();
        clock.Advance(300);
        // Time since close counts from the click: 300 ms on the clock gives 300.
        EXPECT_EQ(300u, menu->GetTimeSinceClose());
        // A choice while closing is ignored.
        menu->ChooseNewLevel();
        menu->ChooseSave();
        menu->ChooseLoad();
        menu->Close();
        EXPECT_EQ(start, menu->GetCloseStartTime());
        // Only the case's own flag stays set; the ignored choices set none.
        EXPECT_EQ(c.flag == &CEditorMenu::myNewLevel, menu->myNewLevel);
        EXPECT_EQ(c.flag == &CEditorMenu::mySave, menu->mySave);
        EXPECT_FALSE(menu->IsFileListShown());
    }
    // Checked after the loop, whose last case is quit.
    EXPECT_NE(nullptr, GetTitleFader()) << "quitting darkens the screen";
}

TEST_F(EditorMenuTest, SaveTakesTheNameOfTheEditorsFolder)
{
    Open("data/editor/mine.xml");
    menu->ChooseSave();
    // A file of the editor's folder is saved under its own name.
    EXPECT_EQ("data/editor/mine.xml", menu->mySaveFileName);
    Open(EmptyLevelFile);
    menu->ChooseSave();
    // The template maps to another name through EditorSaveFileName, so saving does not overwrite
    // it.
    EXPECT_EQ(EditorSaveFileName(EmptyLevelFile), menu->mySaveFileName);
    EXPECT_NE(EmptyLevelFile, menu->mySaveFileName) << "the template is never written";
}

TEST_F(EditorMenuTest, LoadListsTheEditorsLevelsAndATapChoosesOne)
{
    Open();
    editor_test::Click(*Slot(3));
    ASSERT_TRUE(menu->IsFileListShown());
    EXPECT_FALSE(menu->IsClosing());
    // The list replaces the choice buttons: slot 3 empties while slot 0 stays, to close the list.
    EXPECT_EQ(nullptr, Slot(3)) << "the list takes the choices' place";
    ASSERT_NE(nullptr, Slot(0));
    const std::vector<std::string> files = ListEditorLevels();
    ASSERT_FALSE(files.empty());
    // With fewer files than a page, there is one button per file in ListEditorLevels' order and no
    // page buttons.
    ASSERT_EQ(files.size(), menu->GetFileButtons().size()) << "one page, in the order of the folder";
    ASSERT_NE(nullptr, menu->GetFileListTitle());
    EXPECT_EQ("Load a level", TextOf(menu->GetFileListTitle()));
    EXPECT_EQ(nullptr, menu->GetNextPageButton()) << "no page buttons for one page";
    EXPECT_EQ("data/gfx/ui/editmenu_file.xml", menutest::PictureOf(menu->GetFileButtons().front()));
    const auto empty = std::find(files.begin(), files.end(), EmptyLevelFile);
    ASSERT_NE(files.end(), empty);
    // The button's index is the file's index in ListEditorLevels.
    editor_test::Click(*menu->GetFileButtons()[size_t(empty - files.begin())]);
    EXPECT_TRUE(menu->myLoad);
    EXPECT_EQ(EmptyLevelFile, menu->myLoadFileName);
    EXPECT_TRUE(menu->IsClosing());
    EXPECT_FALSE(menu->IsFileListShown());
}

TEST_F(EditorMenuTest, TheLoadListPagesThroughEveryFileOfTheFolder)
{
    // The template and 20 levels: three pages of ten.
    for (int number = 1; number <= 20; ++number)
    {
        char name[40];
        // Two-digit numbers give the names level_01 to level_20.
        std::snprintf(name, sizeof name, "data/editor/level_%02d.xml", number);
        std::ofstream(tulk::ResolveProgramPath(name)) << "<Level/>";
    }
    Open();
    menu->ChooseLoad();
    ASSERT_EQ(3, menu->GetPageCount());
    ASSERT_NE(nullptr, menu->GetNextPageButton());
    EXPECT_EQ(nullptr, menu->GetPreviousPageButton()) << "nothing before the first page";
    EXPECT_EQ(size_t(CEditorMenu::FilesPerPage), menu->GetFileButtons().size());
    // The first page holds FilesPerPage buttons; the title counts pages from 1 while GetPage
    // counts from 0.
    EXPECT_EQ("Load a level - page 1 of 3", TextOf(menu->GetFileListTitle()));
    const CRect lastOnPage = menu->GetFileButtons().back()->GetRect();
    EXPECT_LT(lastOnPage.y + lastOnPage.h, menu->GetNextPageButton()->GetRect().y) << "page buttons below";
    const CRect window = menu->GetWindow()->GetRect();
    EXPECT_LE(menu->GetNextPageButton()->GetRect().y + menu->GetNextPageButton()->GetRect().h,
              window.y + window.h);

    // Turning back from the first page leaves the page at 0, just as turning on from the last
    // page, further down, leaves it at 2.
    menu->ShowPreviousPage();
    EXPECT_EQ(0, menu->GetPage());
    editor_test::Click(*menu->GetNextPageButton());
    ASSERT_NE(nullptr, menu->GetPreviousPageButton()) << "a middle page turns both ways";
    ASSERT_NE(nullptr, menu->GetNextPageButton());
    editor_test::Click(*menu->GetPreviousPageButton());
    EXPECT_EQ(0, menu->GetPage());
    editor_test::Click(*menu->GetNextPageButton());
    editor_test::Click(*menu->GetNextPageButton());
    EXPECT_EQ(2, menu->GetPage());
    EXPECT_EQ(nullptr, menu->GetNextPageButton()) << "nothing past the last page";
    // On the last page the next-page widget is removed, not just hidden.
    EXPECT_EQ(nullptr, FindWidget("next_page"));
    ASSERT_NE(nullptr, menu->GetPreviousPageButton());
    menu->ShowNextPage();
    EXPECT_EQ(2, menu->GetPage());
    EXPECT_EQ("Load a level - page 3 of 3", TextOf(menu->GetFileListTitle()));
    // With 21 files, ten on each of the first two pages leave one for page 3, shown by its base
    // name.
    ASSERT_EQ(1u, menu->GetFileButtons().size());
    EXPECT_EQ("level_20.xml", TextOf(menu->GetFileButtons().front()));
    editor_test::Click(*menu->GetFileButtons().front());
    EXPECT_TRUE(menu->myLoad);
    EXPECT_EQ("data/editor/level_20.xml", menu->myLoadFileName) << "the 21st file of the folder is reached";
    // Choosing a file takes the list down, title included.
    EXPECT_EQ(nullptr, menu->GetFileListTitle());
}

TEST_F(EditorMenuTest, EveryNameShowsOnItsButtonShortenedInTheMiddleWhenTooWide)
{
    // Names wider than a button, a name with spaces, one with a tab and a newline, and a short
    // one.
    const std::vector<std::string> names = {
        "cliff_top_puzzle_second_v2.xml",
        "a_very_long_level_name_that_an_author_might_well_give_to_a_level_made_late_at_night.xml",
        "a name with spaces that runs on and on and on.xml",
        "tab\tand_newline\n_in_the_name_of_a_level_file.xml",
        "short.xml",
    };
    for (const std::string& name : names)
        std::ofstream(tulk::ResolveProgramPath(EditorFolder + name)) << "<Level/>";
    // The list's font in every language.
    int language = 0;
    // The language source reads the loop variable, so each pass opens the menu in the next of ten
    // languages.
    tulk::SetLanguageSource([&language] { return language; });
    for (language = 0; language < 10; ++language)
    {
        SCOPED_TRACE("language " + std::to_string(language));
        Open();
        menu->ChooseLoad();
        ASSERT_EQ(menu->GetPageCount(), 1);
        const std::vector<std::string> files = ListEditorLevels();
        ASSERT_EQ(files.size(), menu->GetFileButtons().size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            const std::string name = tulk::GetBaseName(files[i]);
            SCOPED_TRACE(name);
            const auto* text =
                dynamic_cast<const tulk::CTextSprite*>(menu->GetFileButtons()[i]->GetSprite().Get());
            ASSERT_NE(text, nullptr);
            ASSERT_NE(text->GetFont(), nullptr);
            ASSERT_NE(text->GetFont()->GetLayout(), nullptr);
            const std::string shown = text->GetText();
            // The button's layout puts all of it on its first line: a word wider than the line
            // would leave the button blank.
            EXPECT_EQ(size_t(text->GetFont()->GetLayout()->SplitWords(*text->GetFont(), shown,
                                                                      text->GetFontRect(), 0)),
                      shown.size())
                << shown;
            // What the font cannot draw shows as '?'.
            std::string drawable = name;
            std::replace_if(
                drawable.begin(), drawable.end(), [](char c) { return c == '\t' || c == '\n'; }, '?');
            const size_t cut = shown.find("...");
            if (cut == std::string::npos)
            {
                EXPECT_EQ(shown, drawable);
                // A name shown whole must be under 60 characters, so the longest name has to take
                // the shortened branch.
                EXPECT_LT(name.size(), 60u) << "the longest name cannot fit whole";
                continue;
            }
            const std::string start = shown.substr(0, cut);
            const std::string end = shown.substr(cut + 3);
            // A shortened name keeps at least 8 leading characters of the original and its tail
            // through ".xml".
            EXPECT_GE(start.size(), 8u) << shown;
            EXPECT_EQ(drawable.substr(0, start.size()), start);
            EXPECT_EQ(drawable.substr(drawable.size() - end.size()), end);
            EXPECT_EQ(end.substr(end.size() - 4), ".xml") << shown;
        }
        // A shortened name still opens its file.
        const auto longest =
            std::max_element(files.begin(), files.end(),
                             [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        // The button shows the shortened text, but the click must give the full file name.
        editor_test::Click(*menu->GetFileButtons()[size_t(longest - files.begin())]);
        EXPECT_EQ(menu->myLoadFileName, *longest);
    }
    // Reset because the source lambda holds a reference to the local language variable.
    tulk::SetLanguageSource(nullptr);
}

TEST_F(EditorMenuTest, ANameInTheAuthorsLettersShowsEachCharacterOnceAndOpensItsFile)
{
    // The game's fonts hold ASCII and Latin-1: an accented letter shows as its Latin-1 byte,
    // a letter past those (Cyrillic) as one '?'.
    const std::string level = "\u0443\u0440\u043E\u0432\u0435\u043D\u044C"; // seven letters
    const struct
    {
        std::string name;
        std::string shown;
    } cases[] = {
        {"niveau_\u00E9t\u00E9_\u00FC.xml", "niveau_\xE9t\xE9_\xFC.xml"},
        {"bana_f\u00F6r_tv\u00E5.xml", "bana_f\xF6r_tv\xE5.xml"},
        {level + "_1.xml", "???????_1.xml"},
        {"latin1_\xE9t\xE9.xml", "latin1_?t?.xml"}, // not UTF-8: a mark for each bad byte
        // Too wide for its button: shortened between whole characters.
        {level + "_1_" + level + "_2_" + level + "_3_" + level + "_4_" + level + "_5.xml",
         "???????_1_???????_2_???????_3_???????_4_???????_5.xml"},
    };
    for (const auto& c : cases)
        std::ofstream(tulk::ResolveProgramPath(EditorFolder + c.name)) << "<Level/>";
    Open();
    menu->ChooseLoad();
    const std::vector<std::string> files = ListEditorLevels();
    ASSERT_EQ(files.size(), menu->GetFileButtons().size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        // Each case is found by its file name as ListEditorLevels gives it, and the button at that
        // index is read.
        const auto file = std::find(files.begin(), files.end(), EditorFolder + c.name);
        ASSERT_NE(file, files.end());
        const std::string shown = TextOf(menu->GetFileButtons()[size_t(file - files.begin())]);
        const size_t cut = shown.find("...");
        if (cut == std::string::npos)
            EXPECT_EQ(shown, c.shown);
        else
        {
            // Only the five-times-repeated name is longer than 40 shown characters, so only it may
            // reach this branch.
            ASSERT_GT(c.shown.size(), 40u) << "only the long name is shortened: " << shown;
            const std::string start = shown.substr(0, cut);
            const std::string end = shown.substr(cut + 3);
            EXPECT_EQ(c.shown.substr(0, start.size()), start);
            EXPECT_EQ(c.shown.substr(c.shown.size() - end.size()), end);
            // At least 10 leading characters are kept, and the cut falls between whole characters,
            // so start and end match the expected text byte for byte.
            EXPECT_GE(start.size(), 10u) << shown;
        }
    }
    // A tap opens the file under its name as the folder gave it.
    const auto cyrillic = std::find(files.begin(), files.end(), EditorFolder + cases[2].name);
    // Opening uses the UTF-8 name as the folder listed it, not the '?' text the button shows.
    editor_test::Click(*menu->GetFileButtons()[size_t(cyrillic - files.begin())]);
    EXPECT_EQ(menu->myLoadFileName, EditorFolder + cases[2].name);
}

TEST_F(EditorMenuTest, CloseLeavesTheListAndTheMenuStaysOpen)
{
    Open();
    menu->ChooseLoad();
    ASSERT_TRUE(menu->IsFileListShown());
    // With the list shown, slot 0 closes the list only, not the menu.
    editor_test::Click(*Slot(0));
    EXPECT_FALSE(menu->IsFileListShown());
    EXPECT_FALSE(menu->IsClosing());
    EXPECT_FALSE(menu->myLoad);
    EXPECT_TRUE(menu->GetFileButtons().empty());
    for (int slot : {6, 3, 9, 5})
        EXPECT_NE(nullptr, Slot(slot)) << slot;
    // The choices work again.
    editor_test::Click(*Slot(6));
    EXPECT_TRUE(menu->myNewLevel);
    EXPECT_TRUE(menu->IsClosing());
}

TEST_F(EditorMenuTest, DeletingTheMenuTakesItsWindowAwayAndADeletedWindowIsHarmless)
{
    Open();
    // Destroying the menu removes its window from the widgets.
    menu.reset();
    EXPECT_EQ(nullptr, FindWidget(CEditorMenu::WindowName));
    Open();
    // ResetWidgets tears down every widget under a live menu; the calls after it, and the menu's
    // destruction, must then work with the window already gone.
    ResetWidgets();
    menu->Close();
    menu->ChooseLoad();
    Steps(2);
    menu.reset();
}
} // namespace
