/*
 * Tests the PNG codec: EncodePng and DecodePng between a CPngPicture (8-bit RGBA rows and key/text
 * pairs) and PNG bytes, and SavePngFile and DecodePngFile for files. pngtest builds input by
 * chunk, so the decoder is fed other colour types, texts on both sides of the image data, damaged
 * chunks and texts that inflate far past their bounds. Every failing decode is checked to leave an
 * empty picture. The text bounds are checked before libpng reads the texts, and a work ceiling
 * stops reads that would take too much memory.
 */
#include "skribo_full/share/pngcodec.h"

#include "tests/skribo_full/share/pngchunks.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/workceiling.h"

#include <gtest/gtest.h>

namespace
{
using pngtest::File;
using pngtest::Idat;
using pngtest::Iend;
using pngtest::Ihdr;
using pngtest::Text;

CPngPicture Pattern(int width, int height)
{
    CPngPicture picture;
    picture.width = width;
    picture.height = height;
    // Byte i is (i * 7 + 3) modulo 256, so neighbouring bytes differ and a swapped or shifted
    // channel shows up.
    for (int i = 0; i < width * height * 4; ++i)
        picture.rgba.push_back(uint8_t(i * 7 + 3));
    return picture;
}

std::vector<std::string> Keys(const CPngPicture& picture)
{
    std::vector<std::string> keys;
    for (const CPngText& text : picture.texts)
        keys.push_back(text.key + "=" + text.text);
    return keys;
}

TEST(PngCodec, EncodedPicturesDecodeToTheSamePixelsAndTextsWrittenBehindTheImage)
{
    CPngPicture picture = Pattern(5, 3);
    // A repeated key, an empty text, and a non-ASCII byte with a line feed all have to come back
    // unchanged.
    picture.texts = {{"B", "second"}, {"A", std::string("\xe4 latin-1 and\nlines", 19)}, {"B", ""}};
    std::string bytes;
    ASSERT_EQ(EncodePng(picture, bytes), PngError::None);
    // The encoder writes every text after the image data.
    EXPECT_EQ(pngtest::ChunkTypes(bytes),
              (std::vector<std::string>{"IHDR", "IDAT", "tEXt", "tEXt", "tEXt", "IEND"}));
    CPngPicture decoded;
    ASSERT_EQ(DecodePng(bytes, decoded), PngError::None);
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.rgba, picture.rgba);
    EXPECT_EQ(Keys(decoded), Keys(picture));
}

TEST(PngCodec, TextsOnBothSidesOfTheImageDataAreReadInFileOrder)
{
    // The filter byte 0 followed by one RGBA pixel.
    const std::string row = std::string(1, '\0') + "\x10\x20\x30\x40";
    const std::string bytes =
        File({Ihdr(1, 1), Text("first", "1"), Idat(row), Text("second", "2"), Text("first", "3"), Iend()});
    CPngPicture decoded;
    ASSERT_EQ(DecodePng(bytes, decoded), PngError::None);
    // Texts before and after the image data come back in one list in file order, not grouped by
    // key.
    EXPECT_EQ(Keys(decoded), (std::vector<std::string>{"first=1", "second=2", "first=3"}));
    EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
}

TEST(PngCodec, EveryColourTypeDecodesToEightBitRgba)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<uint8_t> rgba;
    };
    const std::string grayRow = std::string(1, '\0') + "\x80\x10";
    const std::string rgb16Row = std::string(1, '\0') + std::string("\x12\x34\x56\x78\x9a\xbc", 6);
    const Case cases[] = {
        {"grey gets an opaque alpha",
         {Ihdr(2, 1, 8, 0), Idat(grayRow), Iend()},
         {0x80, 0x80, 0x80, 255, 0x10, 0x10, 0x10, 255}},
        {"16-bit RGB keeps the high bytes",
         {Ihdr(1, 1, 16, 2), Idat(rgb16Row), Iend()},
         {0x12, 0x56, 0x9a, 255}},
        {"a palette with a transparent entry",
         {Ihdr(2, 1, 8, 3), pngtest::Chunk("PLTE", "\x01\x02\x03\x04\x05\x06"),
          pngtest::Chunk("tRNS", std::string(1, '\0')), Idat(std::string("\0\0\1", 3)), Iend()},
         {1, 2, 3, 0, 4, 5, 6, 255}},
    };
    for (const Case& c : cases)
    {
        CPngPicture decoded;
        ASSERT_EQ(DecodePng(File(c.chunks), decoded), PngError::None) << c.name;
        EXPECT_EQ(decoded.rgba, c.rgba) << c.name;
    }
}

TEST(PngCodec, HostileOrBrokenFilesFailWithTheirNumberAndAnEmptyPicture)
{
    const std::string goodRow = std::string(1, '\0') + "\x10\x20\x30\x40";
    std::string badCrc = File({Ihdr(1, 1), Idat(goodRow), Iend()});
    badCrc[8 + 12 + 13 + 12 + 10] ^= 0x55; // inside the image data
    // A text chunk behind the image claiming 128 MB in a file of a few bytes.
    const std::string text = Text("k", "v");
    // A real tEXt chunk whose length field was replaced, so its claimed data runs far past the end
    // of the file.
    const std::string overlong = File({Ihdr(1, 1), Idat(goodRow)}) + pngtest::BigEndian(0x08000060) +
                                 text.substr(4) + Iend();
    struct Case
    {
        const char* name;
        std::string bytes;
        PngError expected;
    };
    const Case cases[] = {
        {"empty", "", PngError::NotPng},
        {"not a PNG", "GIF89a, certainly not a PNG at all", PngError::NotPng},
        {"the first chunk is no IHDR", File({Text("k", "v"), Ihdr(1, 1), Idat(goodRow), Iend()}),
         PngError::NotPng},
        {"a huge header", File({Ihdr(100000, 100000), Iend()}), PngError::ImageTooLarge},
        {"too many pixels", File({Ihdr(4096, 4096), Iend()}), PngError::ImageTooLarge},
        {"a zero width", File({Ihdr(0, 1), Iend()}), PngError::ImageTooLarge},
        {"cut off in the image data", File({Ihdr(1, 1), Idat(goodRow)}).substr(0, 50), PngError::Corrupt},
        {"no image data", File({Ihdr(1, 1), Iend()}), PngError::Corrupt},
        {"a damaged image chunk", badCrc, PngError::Corrupt},
        {"too little image data", File({Ihdr(4, 4), Idat(goodRow), Iend()}), PngError::Corrupt},
        {"a chunk reaching past the end of the file", overlong, PngError::Corrupt},
        {"no end chunk", File({Ihdr(1, 1), Idat(goodRow)}), PngError::Corrupt},
        {"a bad bit depth", File({Ihdr(1, 1, 7, 6), Idat(goodRow), Iend()}), PngError::Corrupt},
    };
    for (const Case& c : cases)
    {
        CPngPicture decoded;
        // Set beforehand, so the check below shows that a failure resets the picture instead of
        // leaving it as it was.
        decoded.width = 3;
        EXPECT_EQ(DecodePng(c.bytes, decoded), c.expected) << c.name;
        EXPECT_EQ(decoded.width, 0) << c.name;
        EXPECT_TRUE(decoded.rgba.empty()) << c.name;
        EXPECT_TRUE(decoded.texts.empty()) << c.name;
    }
}

TEST(PngCodec, ATextChunkWithABadCrcIsSkipped)
{
    const std::string row = std::string(1, '\0') + "\x10\x20\x30\x40";
    std::string text = Text("SkriboLevel", "<Level>");
    // Flips a bit of the chunk's CRC; the decode still succeeds and only this text is missing.
    text.back() ^= 1;
    CPngPicture decoded;
    ASSERT_EQ(DecodePng(File({Ihdr(1, 1), Idat(row), text, Text("Checksum", "x"), Iend()}), decoded),
              PngError::None);
    EXPECT_EQ(Keys(decoded), (std::vector<std::string>{"Checksum=x"}));
}

TEST(PngCodec, TextsPastTheirBoundsTogetherAreRefusedBeforeLibpngReadsThem)
{
    using pngtest::IText;
    using pngtest::ZText;
    const std::string row = std::string(1, '\0') + "\x10\x20\x30\x40";
    const auto letters = [](size_t count) { return std::string(count, 'a'); };
    const auto times = [](int count, const std::string& chunk)
    { return std::vector<std::string>(size_t(count), chunk); };
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // What counts is each chunk's data with its text inflated: a tEXt "k" holds 2 bytes besides
    // its text, a zTXt 3, an iTXt 6.
    const size_t sides = 1000;
    // The three chunks' data then fills MaxPngTextBytes exactly: (2 + fill) + (3 + 1000) + (6 +
    // 1000) is the bound.
    const size_t fill = MaxPngTextBytes - 2 - 3 - 6 - 2 * sides;
    // 64 bytes short of 8 MB, but still past the bound by itself.
    const std::string huge = ZText("k", letters((size_t(8) << 20) - 64));
    struct Case
    {
        const char* name;
        std::vector<std::string> texts;
        PngError expected;
    };
    const Case cases[] = {
        {"one zTXt of a letter 8 million times", {huge}, PngError::TooMuchText},
        {"a hundred of them", times(100, huge), PngError::TooMuchText},
        {"zTXt of 64 KB, past the bound only together", times(20, ZText("k", letters(65536))),
         PngError::TooMuchText},
        {"one compressed iTXt past the bound",
         {IText("k", letters(MaxPngTextBytes), true)},
         PngError::TooMuchText},
        {"iTXt of 64 KB, compressed and not",
         join(times(10, IText("k", letters(65536), true)), times(10, IText("k", letters(65536), false))),
         PngError::TooMuchText},
        {"tEXt of 600 KB", times(2, Text("k", letters(600000))), PngError::TooMuchText},
        {"the three kinds filling the bound to its last byte",
         {Text("k", letters(fill)), ZText("k", letters(sides)), IText("k", letters(sides), true)},
         PngError::None},
        {"one byte past it",
         {Text("k", letters(fill + 1)), ZText("k", letters(sides)), IText("k", letters(sides), true)},
         PngError::TooMuchText},
        {"as many texts as a file may hold", times(MaxPngTextChunks, Text("k", "")), PngError::None},
        {"one text more", times(MaxPngTextChunks + 1, Text("k", "")), PngError::TooMuchText},
    };
    for (const Case& c : cases)
    {
        CPngPicture decoded;
        EXPECT_EQ(DecodePng(File(join(join({Ihdr(1, 1), Idat(row)}, c.texts), {Iend()})), decoded),
                  c.expected)
            << c.name;
        // A refused file keeps no text; an accepted one keeps every text.
        EXPECT_EQ(decoded.texts.size(), c.expected == PngError::None ? c.texts.size() : 0) << c.name;
    }

    // libpng stops at damaged image data and never reaches the texts behind it: the refusal
    // came before it read them.
    std::string damaged = File({Ihdr(1, 1), Idat(row), huge, Iend()});
    // Damages the image data as in the broken-files test, so libpng would stop before the huge
    // text behind it.
    damaged[8 + 12 + 13 + 12 + 10] ^= 0x55;
    CPngPicture decoded;
    EXPECT_EQ(DecodePng(damaged, decoded), PngError::TooMuchText);
}

TEST(PngCodec, WhatTheReadingWouldHoldIsAskedAboutBeforeLibpngReadsIt)
{
    // The pixels of a 1024 x 1024 picture take 4 MB, a text of 600 KB twice that as libpng keeps
    // it and it is copied out: past a ceiling of 1 MB, neither is made.
    const std::string row = std::string(1, '\0') + "\x10\x20\x30\x40";
    const std::string files[] = {
        File({Ihdr(1024, 1024), Idat(std::string(size_t(1024) * (1 + 1024 * 4), '\0')), Iend()}),
        File({Ihdr(1, 1), Idat(row), pngtest::ZText("k", std::string(600000, 'a')), Iend()}),
    };
    // A memory ceiling of 1 MB for the reads below; Begin starts a fresh count for each file.
    test::CWorkCeiling work(1 << 20);
    for (const std::string& file : files)
    {
        work.Begin();
        CPngPicture decoded;
        EXPECT_EQ(DecodePng(file, decoded), PngError::Stopped);
        EXPECT_TRUE(decoded.rgba.empty());
        // The ledger names memory as the reason the work was stopped.
        EXPECT_EQ(work.GetLedger().GetCause(), tulk::CWorkLedger::Cause::Memory);
    }
    work.Begin();
    CPngPicture decoded;
    // A 1 x 1 picture stays under the same ceiling and decodes.
    EXPECT_EQ(DecodePng(File({Ihdr(1, 1), Idat(row), Iend()}), decoded), PngError::None) << "within it";
}

TEST(PngCodec, CompressedTextsDecodeAsWritten)
{
    const std::string row = std::string(1, '\0') + "\x10\x20\x30\x40";
    const std::string level = "<Level>" + std::string(5000, 'x') + "</Level>";
    CPngPicture decoded;
    // A zTXt, an uncompressed iTXt and a compressed iTXt all decode to their plain texts.
    ASSERT_EQ(DecodePng(File({Ihdr(1, 1), Idat(row), pngtest::ZText("SkriboLevel", level),
                              pngtest::IText("Checksum", "abc", false),
                              pngtest::IText("Version", "1.0.0", true), Iend()}),
                        decoded),
              PngError::None);
    EXPECT_EQ(Keys(decoded),
              (std::vector<std::string>{"SkriboLevel=" + level, "Checksum=abc", "Version=1.0.0"}));
}

TEST(PngCodec, TheEncoderRefusesWhatAPngCannotHold)
{
    struct Case
    {
        const char* name;
        CPngText text;
        PngError expected;
    };
    // A key must be 1 to 79 bytes with no leading blank and no line feed, and a text may hold no
    // zero byte; 79 bytes is the longest key accepted.
    const Case cases[] = {
        {"an empty key", {"", "x"}, PngError::BadTextKey},
        {"a key of 80 bytes", {std::string(80, 'k'), "x"}, PngError::BadTextKey},
        {"a key with a leading blank", {" key", "x"}, PngError::BadTextKey},
        {"a key with a line feed", {"a\nb", "x"}, PngError::BadTextKey},
        {"a text with a zero byte", {"key", std::string("a\0b", 3)}, PngError::BadText},
        {"a key of 79 bytes", {std::string(79, 'k'), "x"}, PngError::None},
    };
    for (const Case& c : cases)
    {
        CPngPicture picture = Pattern(1, 1);
        picture.texts = {c.text};
        // Starts non-empty, so a refused encode is seen to clear the output rather than leave old
        // bytes.
        std::string bytes = "old";
        EXPECT_EQ(EncodePng(picture, bytes), c.expected) << c.name;
        EXPECT_EQ(bytes.empty(), c.expected != PngError::None) << c.name;
    }
    CPngPicture empty;
    std::string bytes;
    EXPECT_EQ(EncodePng(empty, bytes), PngError::BadPictureSize);
    CPngPicture short_ = Pattern(2, 2);
    // 15 bytes for a 2 x 2 picture that needs 16.
    short_.rgba.pop_back();
    EXPECT_EQ(EncodePng(short_, bytes), PngError::BadPictureSize);
}

TEST(PngCodec, FilesAreReplacedWholeOrLeftAlone)
{
    tulk::CTemporaryFolder folder(true);
    const std::string old = folder.Write("picture.png", "old bytes");
    CPngPicture bad;
    // An encoding failure leaves the existing file's bytes in place.
    EXPECT_EQ(SavePngFile(bad, "picture.png"), PngError::BadPictureSize);
    EXPECT_EQ(tulk::CTemporaryFolder::Read(old), "old bytes");
    // The save fails when the target's folder does not exist.
    EXPECT_EQ(SavePngFile(Pattern(2, 2), "missing/picture.png"), PngError::WriteFailed);

    ASSERT_EQ(SavePngFile(Pattern(2, 2), "picture.png"), PngError::None);
    CPngPicture decoded;
    ASSERT_EQ(DecodePngFile("picture.png", decoded), PngError::None);
    EXPECT_EQ(decoded.rgba, Pattern(2, 2).rgba);
    EXPECT_EQ(DecodePngFile("none.png", decoded), PngError::FileUnreadable);
    // A folder cannot be read as a file, whatever its name.
    EXPECT_EQ(DecodePngFile(folder.Path(), decoded), PngError::FileUnreadable) << "a folder";
    EXPECT_EQ(DescribePngError(PngError::Corrupt), "error: 5");
}
} // namespace
