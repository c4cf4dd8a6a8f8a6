/*
 * Tests the level picture format: a level XML tree stored as text chunks of a PNG next to a
 * sampled picture of its drawing. SaveLevelPng writes the picture with the texts SkriboLevel,
 * Checksum and Version. LoadLevelPng takes the last SkriboLevel text and checks it against the
 * checksum, logging every refusal under the file's name. StampLevelWebId adds or replaces a WebId
 * text and writes a half-size thumbnail, and leaves both files alone when it fails. Container and
 * HostileTexts build files chunk by chunk through pngtest, so the tests can feed the loader what
 * SaveLevelPng never writes.
 */
#include "skribo_full/share/levelpng.h"

#include "skribo_full/level/cskribolevel.h"
#include "tests/skribo_full/share/pngchunks.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/checksum.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <gtest/gtest.h>

namespace
{
using tulk::CPixelBuffer;
using tulk::CTemporaryFolder;

// Includes an escaped ampersand and text with leading and trailing blanks, so the round trip has
// to keep both exactly.
const char* const LevelXml = R"(<Level version="1.7.0">
  <Ball x="120" y="300" />
  <Body tag="da_ball"><Drawing>points &amp; more</Drawing><Text>  spaced  </Text></Body>
  <Star x="400" y="100" />
</Level>)";

tulk::CXmlNodePtr Level()
{
    return tulk::ReadXmlString(LevelXml);
}

/// A drawing of width x height whose pixel (x, y) is 0xAARRGGBB with distinct bytes.
CPixelBuffer Drawing(int width, int height)
{
    CPixelBuffer pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.pitch = width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.words.push_back(0x80000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | 0x42u);
    return pixels;
}

std::vector<std::string> Keys(const CPngPicture& picture)
{
    std::vector<std::string> keys;
    for (const CPngText& text : picture.texts)
        keys.push_back(text.key);
    return keys;
}

CPngPicture Decode(const std::string& path)
{
    CPngPicture picture;
    EXPECT_EQ(DecodePngFile(path, picture), PngError::None) << path;
    return picture;
}

/// A container written chunk by chunk: a 1 x 1 picture and the given texts behind it.
std::string Container(const std::vector<std::pair<std::string, std::string>>& texts)
{
    // With the default 8-bit colour type of IHDR, a 1 x 1 row is one filter byte and four RGBA
    // bytes, five zero bytes in all.
    std::vector<std::string> chunks = {pngtest::Ihdr(1, 1), pngtest::Idat(std::string(5, '\0'))};
    for (const auto& [key, text] : texts)
        chunks.push_back(pngtest::Text(key, text));
    chunks.push_back(pngtest::Iend());
    return pngtest::File(chunks);
}

/// A 1 x 1 picture of twelve zTXt chunks of a letter 8 million times: 98 KB for 100 MB.
std::string HostileTexts()
{
    std::vector<std::string> chunks = {pngtest::Ihdr(1, 1), pngtest::Idat(std::string(5, '\0'))};
    // The same 8 MB chunk twelve times, about 96 MB once inflated.
    chunks.insert(chunks.end(), 12, pngtest::ZText("SkriboLevel", std::string(size_t(8) << 20, 'a')));
    chunks.push_back(pngtest::Iend());
    return pngtest::File(chunks);
}

class LevelPngTest : public ::testing::Test
{
protected:
    CTemporaryFolder myFolder{true};
};

TEST_F(LevelPngTest, ASavedLevelLoadsAsAnEqualTree)
{
    const tulk::CXmlNodePtr level = Level();
    // The drawing is as large as the sprite size it is given, 512 x 384, so the picture samples
    // every second pixel of it.
    ASSERT_TRUE(SaveLevelPng("my level.png", *level, Drawing(512, 384), 512, 384));
    const tulk::CXmlNodePtr loaded = LoadLevelPng("my level.png");
    ASSERT_TRUE(loaded);
    // DescribeTree compares names, attributes and texts, so escaped characters and blanks must
    // come back exactly as written.
    EXPECT_EQ(tulk::DescribeTree(loaded.get()), tulk::DescribeTree(level.get()));

    const CPngPicture picture = Decode(myFolder.Path("my level.png"));
    EXPECT_EQ(picture.width, LevelPngWidth);
    EXPECT_EQ(picture.height, LevelPngHeight);
    EXPECT_EQ(Keys(picture), (std::vector<std::string>{"SkriboLevel", "Checksum", "Version"}));
    // The checksum text is ComputeStringChecksum of the stored level text itself.
    EXPECT_EQ(picture.texts[1].text, tulk::ComputeStringChecksum(picture.texts[0].text));
    EXPECT_EQ(picture.texts[2].text, "1.0.0");
}

TEST_F(LevelPngTest, ThePictureSamplesTheDrawingNearestPoint)
{
    // A drawing of twice the picture's size: every second pixel of every second row.
    CPngPicture picture = SampleLevelPicture(Drawing(512, 384), 512, 384);
    // Reads one pixel's four RGBA bytes from rows of LevelPngWidth pixels.
    auto pixel = [&picture](int x, int y)
    {
        const uint8_t* p = &picture.rgba[(size_t(y) * LevelPngWidth + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0x42, 0x80}));
    EXPECT_EQ(pixel(3, 5), (std::vector<int>{6, 10, 0x42, 0x80}));
    EXPECT_EQ(pixel(255, 191), (std::vector<int>{510 % 256, 382 % 256, 0x42, 0x80}));

    // A drawing smaller than its sprite: the points beyond its pixels are transparent black.
    picture = SampleLevelPicture(Drawing(100, 50), 200, 100);
    EXPECT_EQ(pixel(100, 10), (std::vector<int>{78, 5, 0x42, 0x80})) << "column 78 of row 5";
    EXPECT_EQ(pixel(0, 100), (std::vector<int>{0, 0, 0, 0})) << "row 52 lies past the words";
}

TEST_F(LevelPngTest, BrokenOrTamperedContainersGiveNoLevel)
{
    const std::string text = tulk::WriteXmlString(*Level(), true);
    const std::string checksum = tulk::ComputeStringChecksum(text);
    std::string changed = text;
    // Turns the Ball's x="120" into x="920", a change the stored checksum no longer matches.
    changed[changed.find("120")] = '9';
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"a character changed", Container({{"SkriboLevel", changed}, {"Checksum", checksum}}),
         "checksum didn't match"},
        {"no checksum", Container({{"SkriboLevel", text}}), "checksum didn't match"},
        {"no text chunks", Container({}), "holds no level"},
        {"not a PNG", "<Level version=\"1.7.0\"></Level>", "error: 3"},
        {"a huge header", pngtest::File({pngtest::Ihdr(50000, 50000), pngtest::Iend()}), "error: 4"},
        {"a checksum of another text", Container({{"SkriboLevel", text}, {"Checksum", std::string(32, 'a')}}),
         "checksum didn't match"},
        {"two level chunks, the later one changed",
         Container({{"SkriboLevel", text}, {"Checksum", checksum}, {"SkriboLevel", changed}}),
         "checksum didn't match"},
        {"a checked text that is no XML",
         Container({{"SkriboLevel", "just words"}, {"Checksum", tulk::ComputeStringChecksum("just words")}}),
         "holds no level"},
        {"texts inflating past what a level needs", HostileTexts(),
         "error: 11: its texts are more than 64 chunks"},
    };
    // Each case overwrites the same file and gets a fresh log, so every check sees only that
    // case's message.
    for (const Case& c : cases)
    {
        const std::string path = myFolder.Write("tampered.png", c.bytes);
        test::CLogCapture log;
        EXPECT_FALSE(LoadLevelPng("tampered.png")) << c.name;
        // Every refusal is logged under the file's name, whatever its cause.
        EXPECT_TRUE(log.Has("[ERROR] level picture 'tampered.png': ")) << c.name << ": ";
        EXPECT_TRUE(log.Has(c.logged)) << c.name << ": ";
    }
    test::CLogCapture log;
    EXPECT_FALSE(LoadLevelPng("missing.png"));
    EXPECT_TRUE(log.Has("error: 1"));
}

TEST_F(LevelPngTest, TheLastOfTwoLevelChunksIsTheLevel)
{
    const std::string first = "<Level version=\"1.0\"></Level>";
    const std::string last = "<Level version=\"1.7.0\"><Ball x=\"1\" /></Level>";
    // Two levels, each with a matching checksum; loading keeps only the later one.
    myFolder.Write("two.png", Container({{"SkriboLevel", first},
                                         {"Checksum", tulk::ComputeStringChecksum(first)},
                                         {"SkriboLevel", last},
                                         {"Checksum", tulk::ComputeStringChecksum(last)}}));
    const tulk::CXmlNodePtr loaded = LoadLevelPng("two.png");
    EXPECT_EQ(tulk::DescribeTree(loaded.get()), "Level(version=1.7.0){Ball(x=1)}");
}

TEST_F(LevelPngTest, ALevelAsLargeAsALevelFileLoadsAndStampsFromCompressedChunks)
{
    const std::string head = "<Level version=\"1.7.0\"><Text>";
    const std::string tail = "</Text></Level>";
    // Exactly CSkriboLevel::MaxFileBytes long, the largest level file, filled with one repeated
    // letter.
    const std::string text =
        head + std::string(CSkriboLevel::MaxFileBytes - head.size() - tail.size(), 'w') + tail;
    myFolder.Write("large.png",
                   pngtest::File({pngtest::Ihdr(1, 1), pngtest::Idat(std::string(5, '\0')),
                                  pngtest::ZText("SkriboLevel", text),
                                  pngtest::IText("Checksum", tulk::ComputeStringChecksum(text), true),
                                  pngtest::Text("Version", "1.0.0"), pngtest::Text("WebId", "old"),
                                  pngtest::Text("LodePNG", "20080606"), pngtest::Iend()}));
    const tulk::CXmlNodePtr loaded = LoadLevelPng("large.png");
    ASSERT_TRUE(loaded);
    // Compared with EXPECT_TRUE, so a failure does not print two descriptions of a megabyte each.
    EXPECT_TRUE(tulk::DescribeTree(loaded.get()) == tulk::DescribeTree(tulk::ReadXmlString(text).get()))
        << "the level of 1 MB as written";
    // The stamp must pass the same text bounds as loading, or the stamped file would not load
    // again.
    ASSERT_TRUE(StampLevelWebId("large.png", "new", "thumb.png"));
    EXPECT_TRUE(LoadLevelPng("large.png"));
}

TEST_F(LevelPngTest, AReadingPastTheBackstopGivesNoLevel)
{
    // Within every bound of the decoder: the level of 1 MB takes more memory than the backstop
    // lets it here, as a shape no other bound sees would.
    const std::string head = "<Level version=\"1.7.0\"><Text>";
    const std::string tail = "</Text></Level>";
    const std::string text =
        head + std::string(CSkriboLevel::MaxFileBytes - head.size() - tail.size(), 'w') + tail;
    myFolder.Write("large.png", pngtest::File({pngtest::Ihdr(1, 1), pngtest::Idat(std::string(5, '\0')),
                                               pngtest::ZText("SkriboLevel", text),
                                               pngtest::Text("Checksum", tulk::ComputeStringChecksum(text)),
                                               pngtest::Iend()}));
    tulk::CWorkLimits tight = tulk::GetDefaultWorkLimits();
    // A budget of 512 KB of heap growth, below what reading the 1 MB level needs.
    tight.heapGrowthBytes = 512 * 1024;
    tulk::SetWorkLimits(tight);
    test::CLogCapture log;
    EXPECT_FALSE(LoadLevelPng("large.png"));
    // The defaults are restored before the last load, which must succeed under them; a test that
    // failed before this line would leave the tight limits in force.
    tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
    EXPECT_TRUE(log.Has("level picture 'large.png': its reading asks for more than 512 KB of memory"));
    EXPECT_TRUE(LoadLevelPng("large.png")) << "within the game's own limits";
}

TEST_F(LevelPngTest, StampingTwiceKeepsOneWebIdAndTheOtherTextsInOrder)
{
    // The drawing matches the sprite size, 256 x 192, so picture pixel (x, y) has red x and green
    // y.
    ASSERT_TRUE(SaveLevelPng("level.png", *Level(), Drawing(256, 192), 256, 192));
    const CPngPicture before = Decode(myFolder.Path("level.png"));
    ASSERT_TRUE(StampLevelWebId("level.png", "A", "thumb.png"));
    // The second stamp replaces the first WebId instead of adding another, and the value may
    // contain a blank.
    ASSERT_TRUE(StampLevelWebId("level.png", "B 2", "thumb.png"));

    const CPngPicture after = Decode(myFolder.Path("level.png"));
    EXPECT_EQ(Keys(after), (std::vector<std::string>{"SkriboLevel", "Checksum", "Version", "WebId"}));
    EXPECT_EQ(after.texts[3].text, "B 2");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after.texts[i].text, before.texts[i].text);
    // Stamping leaves the picture's pixels and earlier texts as they were and only appends WebId.
    EXPECT_EQ(after.rgba, before.rgba);
    EXPECT_TRUE(LoadLevelPng("level.png"));

    const CPngPicture thumbnail = Decode(myFolder.Path("thumb.png"));
    EXPECT_EQ(thumbnail.width, UploadThumbnailWidth);
    EXPECT_EQ(thumbnail.height, UploadThumbnailHeight);
    // The thumbnail carries only the WebId, not the level or its checksum.
    EXPECT_EQ(Keys(thumbnail), (std::vector<std::string>{"WebId"}));
    EXPECT_EQ(thumbnail.texts[0].text, "B 2");
    // Thumbnail pixel (5, 7) is the picture's (10, 14).
    EXPECT_EQ(std::vector<uint8_t>(thumbnail.rgba.begin() + (7 * 128 + 5) * 4,
                                   thumbnail.rgba.begin() + (7 * 128 + 6) * 4),
              (std::vector<uint8_t>{10, 14, 0x42, 0x80}));
}

TEST_F(LevelPngTest, StampingDropsAForeignCodecChunkAndAnOldWebId)
{
    const std::string text = "<Level></Level>";
    // WebId comes first and a LodePNG text last, neither where SaveLevelPng puts them.
    myFolder.Write("old.png", Container({{"WebId", "old"},
                                         {"SkriboLevel", text},
                                         {"Checksum", tulk::ComputeStringChecksum(text)},
                                         {"LodePNG", "20080606"}}));
    ASSERT_TRUE(StampLevelWebId("old.png", "new", "thumb.png"));
    const CPngPicture stamped = Decode(myFolder.Path("old.png"));
    // Both the old WebId and the LodePNG text are dropped; the new WebId goes after the level's
    // texts.
    EXPECT_EQ(Keys(stamped), (std::vector<std::string>{"SkriboLevel", "Checksum", "WebId"}));
}

TEST_F(LevelPngTest, TheThumbnailOfASmallPictureIsTransparentWhereThePictureEnds)
{
    CPngPicture small;
    small.width = 5;
    small.height = 3;
    // Pixel i (row i / 5, column i % 5) has red i and full alpha.
    for (int i = 0; i < 15; ++i)
        small.rgba.insert(small.rgba.end(), {uint8_t(i), 1, 2, 255});
    ASSERT_EQ(SavePngFile(small, "small.png"), PngError::None);
    ASSERT_TRUE(StampLevelWebId("small.png", "id", "thumb.png"));
    const CPngPicture thumbnail = Decode(myFolder.Path("thumb.png"));
    ASSERT_EQ(thumbnail.rgba.size(), size_t(128 * 96 * 4));
    // Packs a pixel's alpha above its red, so one number shows both whether it is painted and
    // which picture pixel it came from.
    auto pixel = [&thumbnail](int c, int r)
    {
        return int(thumbnail.rgba[(size_t(r) * 128 + size_t(c)) * 4 + 3]) << 8 |
               thumbnail.rgba[(size_t(r) * 128 + size_t(c)) * 4];
    };
    EXPECT_EQ(pixel(0, 0), 255 << 8 | 0);
    // The thumbnail samples every second picture pixel even here: (2, 1) reads (4, 2), index 2 * 5
    // + 4 = 14.
    EXPECT_EQ(pixel(2, 1), 255 << 8 | 14) << "the picture's (4, 2)";
    // Thumbnail (3, 0) reads picture (6, 0), past the 5 columns; reading it as a flat index would
    // give pixel 6 of the next row instead.
    EXPECT_EQ(pixel(3, 0), 0) << "past the picture's right edge, not the next row";
    // Thumbnail (0, 2) reads picture row 4, past its 3 rows.
    EXPECT_EQ(pixel(0, 2), 0) << "past the picture's last row";
}

TEST_F(LevelPngTest, AFailedStampWritesNeitherFile)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"not a PNG", "not a png", "error: 3"},
        {"texts inflating past what a level needs", HostileTexts(), "error: 11"},
    };
    for (const Case& c : cases)
    {
        const std::string path = myFolder.Write("level.png", c.bytes);
        test::CLogCapture log;
        EXPECT_FALSE(StampLevelWebId("level.png", "id", "thumb.png")) << c.name;
        EXPECT_TRUE(log.Has(c.logged)) << c.name;
        // The failed stamp left the level file byte for byte as it was.
        EXPECT_EQ(CTemporaryFolder::Read(path), c.bytes) << c.name;
        EXPECT_FALSE(std::filesystem::exists(myFolder.Path("thumb.png"))) << c.name;
    }

    ASSERT_TRUE(SaveLevelPng("level.png", *Level(), Drawing(4, 4), 4, 4));
    // A WebId with a zero byte cannot be a PNG text, so the stamp fails after reading a valid
    // file.
    EXPECT_FALSE(StampLevelWebId("level.png", std::string("a\0b", 3), "thumb.png"))
        << "an identity a PNG cannot hold";
    // The level still keeps its texts: the failed stamp did not replace the file with a
    // half-written one.
    EXPECT_FALSE(Decode(myFolder.Path("level.png")).texts.empty());
    EXPECT_FALSE(std::filesystem::exists(myFolder.Path("thumb.png")));
}
} // namespace
