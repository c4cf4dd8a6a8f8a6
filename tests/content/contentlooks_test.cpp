// What the shipped data shows: the ball painted red in the levels and in every picture of it,
// one look for what the player may erase that nothing else has, locks that say how many stars
// they need, and every picture with words in every language the options offer.

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cislandselector.h"
#include "skribo_full/map/cxmlfilecache.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/share/pngcodec.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "tests/content/contenttestsupport.h"
#include "tests/skribo_full/play/playtestsupport.h"
#include "tulk/util/languagesetting.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace
{
using content_test::ListedLevels;

/// A colour as text, for messages.
std::string ColorText(const tulk::CColor& color)
{
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b);
}

/// The colour a body's picture is painted in: its first stroke's, as the brush paints it.
std::optional<tulk::CColor> PaintedColor(const CSkriboGraphicsBridge& bridge)
{
    const CSkriboDrawingGroup* drawing = bridge.GetDrawing();
    if (drawing == nullptr || drawing->children.empty())
        return std::nullopt;
    return BrushColorOf(drawing->children.front()->Color);
}

/// The shipped levels read the way the running game reads them.
class ContentLooksTest : public play_test::CGameplayTest
{
protected:
    /// Every body of the loaded level with a picture: its tag and its painted colour.
    std::vector<std::pair<std::string, tulk::CColor>> Looks()
    {
        std::vector<std::pair<std::string, tulk::CColor>> looks;
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        for (const b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        {
            const CSkriboGraphicsBridge* bridge = GetBridge(body);
            if (bridge == nullptr)
                continue;
            if (const std::optional<tulk::CColor> color = PaintedColor(*bridge))
                looks.emplace_back(bridge->GetTag(), *color);
        }
        return looks;
    }
};

TEST_F(ContentLooksTest, TheFirstLevelsBallIsPaintedWithRedAboveBlue)
{
    const std::vector<std::string> levels = ListedLevels();
    ASSERT_FALSE(levels.empty());
    gameplay->LoadLevel(levels.front());
    const b2Body* ball = gameplay->GetPhysics()->GetTask().FindBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(GetBridge(ball), nullptr);
    const std::optional<tulk::CColor> color = PaintedColor(*GetBridge(ball));
    ASSERT_TRUE(color.has_value()) << levels.front() << ": the ball has no picture";
    EXPECT_GT(int(color->r), int(color->b) + 100)
        << levels.front() << ": the ball is painted " << ColorText(*color);
}

/// The mean colour of the strongly coloured pixels in the middle of a picture's first frame (of
/// `frames` stacked ones): paper, ink, a card's rim and white shine are left out. False when
/// the picture cannot be read or shows no strong colour there.
bool MeanStrongColor(const std::string& file, int frames, tulk::CColor& mean)
{
    CPngPicture picture;
    if (DecodePngFile(content_test::SourceFile(file), picture) != PngError::None)
        return false;
    const int frameHeight = picture.height / frames;
    long sums[3] = {0, 0, 0};
    long count = 0;
    for (int y = frameHeight / 5; y < frameHeight - frameHeight / 5; ++y)
    {
        for (int x = picture.width / 5; x < picture.width - picture.width / 5; ++x)
        {
            const uint8_t* pixel = &picture.rgba[(size_t(y) * picture.width + x) * 4];
            const auto [low, high] = std::minmax({pixel[0], pixel[1], pixel[2]});
            if (pixel[3] < 128 || high - low < 80)
                continue;
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += pixel[channel];
            ++count;
        }
    }
    if (count == 0)
        return false;
    mean = tulk::CColor(uint8_t(sums[0] / count), uint8_t(sums[1] / count), uint8_t(sums[2] / count), 255);
    return true;
}

TEST(ContentPictures, EveryPictureOfTheBallIsRedAboveBlueAsInTheLevels)
{
    const struct
    {
        const char* file;
        int frames;
    } pictures[] = {
        {"data/gfx/the_ball.png", 1},                  // the editor's ball without the levels' picture
        {"data/gfx/ui/toolbar_but_add_ball.png", 3},   // the editor's button that drops the ball
        {"data/gfx/ui/map_ball.png", 1},               // the ball on the map
    };
    for (const auto& picture : pictures)
    {
        tulk::CColor mean;
        ASSERT_TRUE(MeanStrongColor(picture.file, picture.frames, mean)) << picture.file << " shows no ball";
        EXPECT_GT(int(mean.r), int(mean.b) + 100) << picture.file << ": the ball is " << ColorText(mean);
    }
}

TEST_F(ContentLooksTest, TheSeaViewShowsOverEachLockedIslandTheStarsItNeeds)
{
    CXmlFileCache documents;
    CDrawingFileCache drawings;
    CIslandSelector sea(&documents, &drawings);
    sea.LoadIslandData(CIslandSelector::FileName);
    std::multiset<std::string> locks;
    for (const tulk::CSharedPtr<tulk::CSprite>& sprite : sea.myIslandSprites)
    {
        if (sprite->GetName().find("map_star_lock") != std::string::npos)
            locks.insert(sprite->GetName());
    }
    std::multiset<std::string> expected;
    for (const IslandEntry& island : sea.myIslands)
    {
        if (island.myStarAmount > 0)
            expected.insert(CIslandSelector::NumberedLockStem + std::to_string(island.myStarAmount) + ".xml");
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(locks, expected);
}

TEST_F(ContentLooksTest, WhatThePlayerMayEraseAndOnlyThatLooksErasable)
{
    // The look of the first erasable body found; every erasable body has it, no other one does.
    std::optional<tulk::CColor> erasable;
    std::string erasableFrom;
    std::map<std::string, std::set<std::string>> others; // look -> levels and tags
    for (const std::string& level : ListedLevels())
    {
        gameplay->LoadLevel(level);
        for (const auto& [tag, color] : Looks())
        {
            EXPECT_TRUE(tag.find("da_rope_") == std::string::npos || tag.rfind("removeable", 0) == 0)
                << level << ": a rope that cannot be cut looks like every rope that can";
            if (tag.find("removeable") == std::string::npos)
            {
                others[ColorText(color)].insert(level + " " + (tag.empty() ? "(untagged)" : tag));
                continue;
            }
            if (!erasable)
            {
                erasable = color;
                erasableFrom = level;
            }
            EXPECT_EQ(ColorText(color), ColorText(*erasable))
                << level << ": an erasable body looks unlike the one in " << erasableFrom;
        }
    }
    ASSERT_TRUE(erasable.has_value()) << "no level has anything to erase";
    const auto clash = others.find(ColorText(*erasable));
    EXPECT_EQ(clash, others.end()) << "bodies that cannot be erased look erasable: "
                                   << (clash == others.end() ? std::string() : *clash->second.begin());
}
} // namespace

namespace
{
namespace fs = std::filesystem;

/// The value of a sprite description's ImgText, 0 when it has none or is no description.
int ImgTextOf(const fs::path& file, std::string& image)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(file.string());
    if (!root || root->GetName() != "Sprite")
        return 0;
    int texted = 0;
    for (const tulk::CXmlNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == "ImageFilename")
            image = child->GetText();
        if (child->GetName() == "ImgText")
            texted = std::atoi(child->GetText().c_str());
    }
    return texted;
}

TEST(ContentTexts, EveryTextedPictureHasAVersionForEveryLanguage)
{
    const fs::path data = fs::path(SKRIBO_SOURCE_DIR) / "data";
    int texted = 0;
    std::set<std::string> textedNames;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
    {
        if (entry.path().extension() != ".xml")
            continue;
        std::string image;
        if (ImgTextOf(entry.path(), image) < 1)
            continue;
        ++texted;
        textedNames.insert(fs::relative(entry.path(), data).generic_string());
        EXPECT_TRUE(fs::exists(fs::path(SKRIBO_SOURCE_DIR) / image)) << entry.path() << " shows no picture";
        for (int language = 1; language < 10; ++language)
        {
            const std::string version = tulk::LocalisedImageName(image, language);
            EXPECT_TRUE(fs::exists(fs::path(SKRIBO_SOURCE_DIR) / version))
                << entry.path().filename() << " has no " << tulk::GetLanguageSuffix(language) << " version " << version;
        }
    }
    EXPECT_GE(texted, 40);
    // The pictures with words the player meets: menus, the new game's question, how-to pages,
    // tutorial texts and cards.
    for (const char* name :
         {"gfx/ui/mainmenu_button1.xml", "gfx/ui/openmenu_button2.xml", "gfx/ui/option_sound.xml",
          "gfx/ui/option_sound_on.xml", "gfx/ui/credit.xml", "gfx/ui/editmenu_save.xml",
          "gfx/ui/confirm_new_game.xml", "gfx/ui/confirm_yes.xml", "gfx/ui/confirm_no.xml",
          "gfx/how/howto2.xml", "tutorials/text_draw_a_box.xml", "tutorials/card_kick_left.xml",
          "tutorials/text_use_esc_to.xml"})
        EXPECT_EQ(textedNames.count(name), 1u) << name << " is not written in every language";
}
} // namespace
