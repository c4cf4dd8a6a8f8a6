#include "tulk/gfx/cspritefactory.h"

#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/util/datafilename.h"

#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tulk::test
{
namespace
{
using SpriteFactory = CSpriteTest;

TEST_F(SpriteFactory, ANameEndingInXmlIsADescription)
{
    factory.AddPicture("ab", 2, 2);
    const struct
    {
        const char* name;
        bool description;
    } cases[] = {
        {"data/gfx/ball.xml", true}, {"xml", true}, {"data/gfx/ball.XML", false}, {"ab", false}, {"x", false},
        {"data/gfx/ball.png", false}};
    for (const auto& c : cases)
    {
        factory.loaded.clear();
        std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite(c.name));
        // A description that cannot be read still gives a sprite named after the file, and
        // never goes to the image loader.
        EXPECT_EQ(factory.loaded.empty(), c.description) << c.name;
        EXPECT_EQ(sprite->GetName(), c.name);
        EXPECT_EQ(sprite->GetParent(), GetScreenLayer()) << c.name;
    }
}

TEST_F(SpriteFactory, NewSpriteMakesEveryBuiltInKind)
{
    for (int type : {0, 1, 4, 5, 6})
    {
        std::unique_ptr<CSprite> sprite(GetSpriteFactory().NewSprite(type));
        ASSERT_NE(sprite, nullptr) << type;
        EXPECT_EQ(sprite->GetType(), type);
        EXPECT_EQ(sprite->GetParent(), nullptr);
    }
    EXPECT_EQ(GetSpriteFactory().NewSprite(2), GetScreenLayer());
    EXPECT_EQ(GetSpriteFactory().NewSprite(2), GetSpriteFactory().NewSprite(2));
    EXPECT_EQ(GetSpriteFactory().NewSprite(7), nullptr);
}

TEST_F(SpriteFactory, APlainSpriteKeepsThePicturesOwnSize)
{
    // Even where the whole thousandths of the scale would lose a pixel (301 x 777 / 1000).
    factory.AddPicture("wide.png", 234, 100);
    const struct
    {
        int width;
        int expectedScale;
        int expectedWidth;
    } cases[] = {{300, 780, 234}, {301, 777, 234}, {234, 1000, 234}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CSprite> sprite(
            FromXml("<Sprite type=\"sprite_base\"><ImageFilename>wide.png</ImageFilename>"
                    "<ImageRect x=\"1024\" y=\"768\" w=\"" +
                    std::to_string(c.width) + "\" h=\"100\"/></Sprite>"));
        EXPECT_EQ(sprite->GetDescriptionScaleX(), c.expectedScale) << c.width;
        EXPECT_EQ(sprite->GetRect(), CRect(799, 480, c.expectedWidth, 100)) << c.width;
        EXPECT_EQ(sprite->GetParent(), GetScreenLayer());
    }
}

TEST_F(SpriteFactory, OtherKindsScaleWithTheDesignSpace)
{
    std::unique_ptr<CSprite> sprite(FromXml("<Sprite type=\"sprite_animated\">"
                                            "<ImageRect x=\"1024\" y=\"768\" w=\"200\" h=\"100\"/>"
                                            "<CenterPoint x=\"100\" y=\"50\"/></Sprite>"));
    ASSERT_EQ(sprite->GetType(), SpriteTypeAnimated);
    EXPECT_EQ(sprite->GetRect(), CRect(799, 480, 156, 62));
    EXPECT_EQ(sprite->GetDescriptionScaleX(), 781);
    EXPECT_EQ(sprite->GetDescriptionScaleY(), 625);
    ASSERT_NE(sprite->GetRotationData(), nullptr);
    EXPECT_EQ(sprite->GetRotationData()->centreX, 78.0f);
    EXPECT_EQ(sprite->GetRotationData()->centreY, 31.0f);
}

TEST_F(SpriteFactory, AResizeNeedsBothSizes)
{
    factory.AddPicture("a.png", 10, 10);
    std::unique_ptr<CSprite> half(FromXml("<Sprite><ImageFilename>a.png</ImageFilename>"
                                          "<ImageRect x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                          "<Resize size_x=\"40\"/></Sprite>"));
    EXPECT_EQ(half->GetRect().w, 10);
    std::unique_ptr<CSprite> both(FromXml("<Sprite><ImageFilename>a.png</ImageFilename>"
                                          "<ImageRect x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                          "<Resize size_x=\"40\" size_y=\"20\"/></Sprite>"));
    EXPECT_EQ(both->GetRect(), CRect(0, 0, 40, 20));
    std::unique_ptr<CSprite> scaled(
        FromXml("<Sprite type=\"sprite_animated\"><ImageFilename>a.png</ImageFilename>"
                "<ImageRect x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                "<Resize size_x=\"100\" size_y=\"100\"/></Sprite>"));
    EXPECT_EQ(scaled->GetRect(), CRect(0, 0, 78, 62));
}

TEST_F(SpriteFactory, BrokenDescriptionsGiveAPlainSprite)
{
    CLogLevelCapture warnings(LogWarning);
    std::unique_ptr<CSprite> none(GetSpriteFactory().CreateFromXml(nullptr));
    EXPECT_EQ(none->GetType(), SpriteTypeBase);
    EXPECT_EQ(none->GetRect(), CRect());
    EXPECT_EQ(none->GetParent(), GetScreenLayer());

    std::unique_ptr<CSprite> unknown(FromXml("<Sprite type=\"sprite_nonsense\"/>"));
    EXPECT_EQ(unknown->GetType(), SpriteTypeBase);

    // The screen layer cannot be described: it would end up inside itself.
    std::unique_ptr<CSprite> screenLayer(FromXml("<Sprite type=\"sprite_screenlayer\"/>"));
    EXPECT_NE(screenLayer.get(), GetScreenLayer());
    EXPECT_EQ(screenLayer->GetType(), SpriteTypeBase);
    EXPECT_FALSE(warnings.lines.empty());

    std::unique_ptr<CSprite> missing(GetSpriteFactory().LoadSprite("data/gfx/missing.xml"));
    EXPECT_EQ(missing->GetName(), "data/gfx/missing.xml");
    EXPECT_EQ(missing->GetType(), SpriteTypeBase);
}

TEST_F(SpriteFactory, OutOfRangeValuesAreClampedWithAWarning)
{
    CLogLevelCapture warnings(LogWarning);
    std::unique_ptr<CSprite> sprite(FromXml("<Sprite type=\"sprite_animated\">"
                                            "<ImageRect x=\"2000000000\" y=\"-5\" w=\"200000\" h=\"10\"/>"
                                            "<CenterPoint x=\"1e30\" y=\"3\"/></Sprite>"));
    EXPECT_EQ(sprite->GetRect(), CRect(78100, -3, 78100, 6));
    EXPECT_EQ(warnings.lines.size(), 3u);

    // The resize used to overflow int; a huge size would ask for a picture of absurd size.
    factory.AddPicture("a.png", 2, 2);
    warnings.lines.clear();
    std::unique_ptr<CSprite> resized(
        FromXml("<Sprite type=\"sprite_base\"><ImageFilename>a.png</ImageFilename>"
                "<ImageRect x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"
                "<Resize size_x=\"2000000000\" size_y=\"300\"/></Sprite>"));
    EXPECT_EQ(resized->GetRect(), CRect(0, 0, MaxDescriptionSide, 600));
    EXPECT_EQ(warnings.lines.size(), 2u);
}

size_t CountLinesWith(const std::vector<std::string>& lines, const std::string& text)
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line)
                                { return line.find(text) != std::string::npos; }));
}

TEST_F(SpriteFactory, ADescriptionNamingItselfGetsAnEmptySprite)
{
    // Each member used to load the file again, without end, until the stack ran out. A name
    // with ".." written in a description is refused, whatever it names.
    CTemporaryFolder folder(true);
    folder.Write("data/dev/loop.xml",
                 "<Sprite type=\"sprite_collection\">"
                 "<SpriteEntry><SpriteFile>data/dev/loop.xml</SpriteFile></SpriteEntry>"
                 "<SpriteEntry><SpriteFile>data\\dev/../dev/LOOP.xml</SpriteFile></SpriteEntry>"
                 "<SpriteEntry><SpriteFile>data/dev/loop.xml</SpriteFile></SpriteEntry>"
                 "</Sprite>");
    CLogLevelCapture warnings(LogWarning);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("data/dev/loop.xml"));
    EXPECT_EQ(sprite->GetType(), SpriteTypeCollection);
    EXPECT_EQ(CountLinesWith(warnings.lines, "names itself"), 1u) << "once a file";
    EXPECT_EQ(CountLinesWith(warnings.lines, "'data\\dev/../dev/LOOP.xml' refused"), 1u);
}

TEST_F(SpriteFactory, DescriptionsNestOnlySoDeep)
{
    CTemporaryFolder folder(true);
    const size_t files = CSpriteFactory::MaxNestedDescriptions + 2;
    for (size_t i = 0; i < files; ++i)
        folder.Write("data/dev/d" + std::to_string(i) + ".xml",
                     "<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>data/dev/d" +
                         std::to_string(i + 1) + ".xml</SpriteFile></SpriteEntry></Sprite>");
    CLogLevelCapture warnings(LogWarning);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("data/dev/d0.xml"));
    EXPECT_EQ(sprite->GetType(), SpriteTypeCollection);
    EXPECT_EQ(CountLinesWith(warnings.lines, "descriptions deep"), 1u);
    EXPECT_EQ(CountLinesWith(warnings.lines, "cannot read"), 0u);
}

TEST_F(SpriteFactory, EachDescriptionFileIsReadOnceWhateverTheSpelling)
{
    // A level naming one description for hundreds of objects used to read it for each.
    CTemporaryFolder folder(true);
    factory.AddPicture("a.png", 4, 2);
    const std::string file =
        folder.Write("data/dev/d.xml", "<Sprite><ImageFilename>a.png</ImageFilename>"
                                       "<ImageRect x=\"0\" y=\"0\" w=\"4\" h=\"2\"/></Sprite>");
    CLogLevelCapture warnings(LogWarning);
    for (const char* name :
         {"data/dev/d.xml", "data//dev/./d.xml", "data\\dev\\d.xml", "data/dev/../dev/d.xml"})
    {
        std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite(name));
        EXPECT_EQ(sprite->GetRect(), CRect(0, 0, 4, 2)) << name;
        EXPECT_EQ(sprite->GetName(), name);
        // Gone after the first read: the later sprites come from what that read kept.
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(SpriteFactory, AFileThatGivesNoDescriptionIsToldOnceAndGivesAnEmptySprite)
{
    CTemporaryFolder folder(true);
    const std::string level = "<Level>" + std::string(CSpriteFactory::MaxDescriptionBytes, ' ') + "</Level>";
    folder.Write("big.xml", level);
    folder.Write("data/dev/text.xml", "no element here");
    CLogLevelCapture warnings(LogWarning);
    for (int i = 0; i < 3; ++i)
    {
        for (const char* name : {"big.xml", "data/dev/text.xml", "data/dev/missing.xml"})
        {
            std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite(name));
            EXPECT_EQ(sprite->GetType(), SpriteTypeBase) << name;
            EXPECT_EQ(sprite->GetRect(), CRect()) << name;
            EXPECT_EQ(sprite->GetName(), name);
            EXPECT_EQ(sprite->GetParent(), GetScreenLayer()) << name;
        }
    }
    EXPECT_EQ(CountLinesWith(warnings.lines, "big.xml holds " + std::to_string(level.size()) +
                                                 " bytes, more than a sprite description may"),
              1u);
    EXPECT_EQ(CountLinesWith(warnings.lines, "cannot read the sprite description data/dev/text.xml"), 1u);
    EXPECT_EQ(CountLinesWith(warnings.lines, "cannot read the sprite description data/dev/missing.xml"), 1u);
}

TEST_F(SpriteFactory, NamesWrittenInADescriptionStayInsideTheProgramFolder)
{
    // A level's description used to open files anywhere: a refused name is told once and
    // opened by no one. Read, the file beside the program folder would say that it makes no
    // sprite of its kind.
    CTemporaryFolder folder(true);
    const std::string outside = folder.Path() + "_outside.xml";
    std::ofstream(outside) << "<Sprite type=\"sprite_nonsense\"/>";
    const std::string leaf = std::filesystem::path(outside).filename().string();
    const std::string escapes[] = {outside, "../" + leaf, "/proc/self/root" + outside,
                                   "/proc/self/cwd/../x.xml", "data\\..\\..\\" + leaf};
    const struct
    {
        const char* before;
        const char* after;
        bool refused;
    } holders[] = {
        {"<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>",
         "</SpriteFile></SpriteEntry></Sprite>", true},
        {"<Sprite type=\"sprite_slider\"><TopSprite>", "</TopSprite></Sprite>", true},
        {"<Sprite><ImageFilename>", "</ImageFilename></Sprite>", true},
        // The reader fetches no external document type or entity.
        {"<!DOCTYPE Sprite SYSTEM \"", "\"><Sprite><ImageRect x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></Sprite>",
         false},
    };
    CLogLevelCapture warnings(LogWarning);
    for (const auto& holder : holders)
    {
        for (const std::string& escape : escapes)
        {
            folder.Write("data/dev/holder.xml", holder.before + escape + holder.after);
            GetSpriteFactory().ForgetDescriptions();
            warnings.lines.clear();
            factory.loaded.clear();
            std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("data/dev/holder.xml"));
            const std::string line = "file name '" + escape + "' refused";
            EXPECT_EQ(warnings.lines.size(), holder.refused ? 1u : 0u) << holder.before << escape;
            EXPECT_EQ(CountLinesWith(warnings.lines, line), holder.refused ? 1u : 0u)
                << holder.before << escape;
            EXPECT_EQ(std::count(factory.loaded.begin(), factory.loaded.end(), escape), 0)
                << holder.before << escape;
        }
    }
    std::filesystem::remove(outside);
}

TEST_F(SpriteFactory, EverySpellingOfOneFileIsOneDescription)
{
    // A collection of its own file in other spellings (a link among them) used to nest once
    // for each spelling at every depth; a hostile one never finished loading.
    CTemporaryFolder folder(true);
    std::string members;
    const char* spellings[] = {"data/dev/c.xml", "data//dev/./c.xml", "data/dev/link.xml",
                               "data/linked/c.xml"};
    for (const char* spelling : spellings)
        members += std::string("<SpriteEntry><SpriteFile>") + spelling + "</SpriteFile></SpriteEntry>";
    const std::string file =
        folder.Write("data/dev/c.xml", "<Sprite type=\"sprite_collection\">" + members + "</Sprite>");
    std::filesystem::create_symlink("c.xml", folder.Path("data/dev/link.xml"));
    std::filesystem::create_directory_symlink(folder.Path("data/dev"), folder.Path("data/linked"));
    CLogLevelCapture warnings(LogWarning);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("data/dev/c.xml"));
    ASSERT_EQ(sprite->GetType(), SpriteTypeCollection);
    EXPECT_EQ(static_cast<CSpriteCollection&>(*sprite).GetEntries().size(), std::size(spellings));
    EXPECT_EQ(CountLinesWith(warnings.lines, "names itself"), 1u);
    EXPECT_EQ(warnings.lines.size(), 1u);

    // The program's own names may be absolute: through /proc/self/cwd, a link or the folder,
    // the file is the one read already, whose new contents are not read.
    std::ofstream(file) << "<Sprite type=\"sprite_animated\"/>";
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    for (const std::string& spelling :
         {std::string("/proc/self/cwd/data/dev/c.xml"), folder.Path("data/linked/link.xml"),
          std::string("data/dev/link.xml")})
    {
        std::unique_ptr<CSprite> again(GetSpriteFactory().LoadSprite(spelling));
        EXPECT_EQ(again->GetType(), SpriteTypeCollection) << spelling;
    }
    std::filesystem::current_path(current);

    // Two loose files whose names differ only in case are two files.
    folder.Write("data/dev/d.xml", "<Sprite type=\"sprite_animated\"/>");
    folder.Write("data/dev/D.xml", "<Sprite type=\"sprite_layer\"/>");
    EXPECT_EQ(std::unique_ptr<CSprite>(GetSpriteFactory().LoadSprite("data/dev/d.xml"))->GetType(),
              SpriteTypeAnimated);
    EXPECT_EQ(std::unique_ptr<CSprite>(GetSpriteFactory().LoadSprite("data/dev/D.xml"))->GetType(),
              SpriteTypeLayer);
}

/// Keeps account as a level does: refuses names outside the program folder, records each read
/// charged and refuses every read past `reads`.
class CTestAccount : public IDataFileAccount
{
public:
    CTestAccount() { SetDataFileAccount(this); }
    ~CTestAccount() override { SetDataFileAccount(nullptr); }

    bool MayOpen(const std::string& name, const std::string&) override
    {
        asked.push_back(name);
        return IsConfinedDataName(name);
    }
    bool ChargeRead(const std::string& reader, std::optional<uint64_t> bytes) override
    {
        charged.push_back(reader + " " + (bytes ? std::to_string(*bytes) : "none"));
        return int(charged.size()) <= reads;
    }

    std::vector<std::string> asked;
    std::vector<std::string> charged;
    int reads = 1000;
};

TEST_F(SpriteFactory, WithAnAccountEveryNameAndEveryReadIsPutToIt)
{
    CTemporaryFolder folder(true);
    const std::string inner = "<Sprite type=\"sprite_animated\"/>";
    const std::string outer =
        "<Sprite type=\"sprite_collection\">"
        "<SpriteEntry><SpriteFile>data/dev/inner.xml</SpriteFile></SpriteEntry>"
        "<SpriteEntry><SpriteFile>data/dev/inner.xml</SpriteFile></SpriteEntry></Sprite>";
    folder.Write("data/dev/inner.xml", inner);
    folder.Write("data/dev/outer.xml", outer);
    const std::string innerRead = "sprite description 'data/dev/inner.xml' " + std::to_string(inner.size());
    CTestAccount account;
    // Read once each; a file named in a description costs again at each use, since each use
    // makes all it describes anew, while the level's own names cost only their first read.
    for (int i = 0; i < 2; ++i)
        std::unique_ptr<CSprite>(GetSpriteFactory().LoadSprite("data/dev/outer.xml"));
    EXPECT_EQ(account.charged, (std::vector<std::string>{"sprite description 'data/dev/outer.xml' " +
                                                             std::to_string(outer.size()),
                                                         innerRead, innerRead, innerRead, innerRead}));
    EXPECT_EQ(account.asked.size(), 6u);
    // A name the account refuses is not looked at; nor is a file whose read it refuses, which
    // is read once the account lets it.
    const std::string fresh = folder.Write("data/dev/fresh.xml", inner);
    account.charged.clear();
    account.reads = 0;
    for (const std::string& name : {std::string("data/dev/fresh.xml"), fresh})
    {
        std::unique_ptr<CSprite> refused(GetSpriteFactory().LoadSprite(name));
        EXPECT_EQ(refused->GetType(), SpriteTypeBase) << name;
        EXPECT_EQ(refused->GetName(), name);
    }
    EXPECT_EQ(account.charged.size(), 1u);
    account.reads = 1000;
    EXPECT_EQ(std::unique_ptr<CSprite>(GetSpriteFactory().LoadSprite("data/dev/fresh.xml"))->GetType(),
              SpriteTypeAnimated);
}

/// A kind registered from outside, as the text sprite registers itself.
TEST_F(SpriteFactory, OtherKindsRegisterThemselvesByTypeId)
{
    // The text sprite registers itself at start-up, as the game does; the table outlives the
    // factory, so a stand-in registered here would stay for every later case of the process.
    RegisterTextSprite();
    std::unique_ptr<CSprite> sprite(FromXml("<Sprite type=\"sprite_text\">"
                                            "<ImageRect x=\"0\" y=\"0\" w=\"100\" h=\"100\"/></Sprite>"));
    ASSERT_EQ(sprite->GetType(), SpriteTypeText);
    ASSERT_NE(dynamic_cast<CTextSprite*>(sprite.get()), nullptr);
    EXPECT_EQ(sprite->GetRect(), CRect(0, 0, 78, 62)) << "its description's rectangle in screen pixels";
}
} // namespace
} // namespace tulk::test
