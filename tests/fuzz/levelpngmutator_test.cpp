// The level picture fuzz target's mutator: what it writes is a PNG the game's decoder reads,
// within the size libFuzzer allows and the same for the same seed; from a small level picture
// it reaches many and large compressed texts of both kinds, and level texts whose checksum
// matches.
#include "fuzz/levelpngmutator.h"

#include "skribo_full/share/pngcodec.h"
#include "tulk/util/checksum.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
std::string ReadPictureSeed(const std::string& name)
{
    std::ifstream file(std::string(SKRIBO_SOURCE_DIR) + "/fuzz/corpus/levelpng/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string MutatePicture(const std::string& picture, size_t maxSize, unsigned seed)
{
    std::vector<uint8_t> data(std::max(maxSize, picture.size()));
    std::copy(picture.begin(), picture.end(), data.begin());
    const size_t size = fuzz::MutateLevelPicture(data.data(), picture.size(), maxSize, seed, nullptr);
    return std::string(data.begin(), data.begin() + std::ptrdiff_t(size));
}

/// A compressed text chunk: its kind and its stream.
struct CCompressedText
{
    std::string type;
    std::string stream;
};

/// The compressed texts of a PNG file, read from its chunks as they stand.
std::vector<CCompressedText> CompressedTexts(const std::string& png)
{
    std::vector<CCompressedText> texts;
    for (size_t at = 8; at + 12 <= png.size();)
    {
        const auto byte = [&png](size_t i) { return uint32_t(static_cast<uint8_t>(png[i])); };
        const size_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const size_t keyEnd = data.find('\0');
        if (type == "zTXt" && keyEnd != std::string::npos)
            texts.push_back({type, data.substr(keyEnd + 2)});
        if (type == "iTXt" && keyEnd != std::string::npos && keyEnd + 1 < data.size() &&
            data[keyEnd + 1] == 1)
        {
            const size_t language = data.find('\0', keyEnd + 3);
            const size_t translated = data.find('\0', language + 1);
            texts.push_back({type, data.substr(translated + 1)});
        }
        at += 12 + length;
    }
    return texts;
}

/// The bytes the stream inflates to, counted without keeping them.
size_t InflatedBytes(const std::string& stream)
{
    z_stream inflater{};
    inflateInit(&inflater);
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = uInt(stream.size());
    std::vector<Bytef> out(1 << 16);
    int result = Z_OK;
    while (result == Z_OK)
    {
        inflater.next_out = out.data();
        inflater.avail_out = uInt(out.size());
        result = inflate(&inflater, Z_NO_FLUSH);
    }
    const size_t inflated = inflater.total_out;
    inflateEnd(&inflater);
    return inflated;
}

/// The last text of the key, as the level picture's reader takes it.
std::string LastText(const CPngPicture& picture, const std::string& key)
{
    std::string found;
    for (const CPngText& text : picture.texts)
        if (text.key == key)
            found = text.text;
    return found;
}
} // namespace

TEST(LevelPictureMutator, WritesPicturesTheGamesDecoderReadsOrRefusesForTheirTextsWithinTheSize)
{
    struct CCase
    {
        const char* name;
        std::string input;
    };
    // A small size keeps what the decoder inflates small: a text or two of 8 MB.
    constexpr size_t MaxSize = 16 << 10;
    const CCase cases[] = {
        {"saved", ReadPictureSeed("saved.png")},
        {"compressed level", ReadPictureSeed("compressed_level.png")},
        {"thumbnail", ReadPictureSeed("thumbnail.png")},
        {"no PNG", "\x01\x02 not a picture"},
        {"nothing", ""},
    };
    for (const CCase& test : cases)
    {
        // Each output is mutated again: the mutator reads what it writes.
        std::string picture = test.input;
        for (unsigned seed = 1; seed <= 40; ++seed)
        {
            const std::string once = MutatePicture(picture, MaxSize, seed);
            ASSERT_EQ(once, MutatePicture(picture, MaxSize, seed)) << test.name << ", seed " << seed;
            picture = once;
            ASSERT_LE(picture.size(), MaxSize) << test.name << ", seed " << seed;
            // Read whole, or refused for its texts before any is inflated.
            CPngPicture decoded;
            const PngError error = DecodePng(picture, decoded);
            ASSERT_TRUE(error == PngError::None || error == PngError::TooMuchText)
                << test.name << ", seed " << seed << ": error " << int(error);
        }
    }
}

TEST(LevelPictureMutator, ReachesManyAndLargeCompressedTextsOfBothKindsFromASmallPicture)
{
    const std::string saved = ReadPictureSeed("saved.png");
    // The most texts of each kind in one picture that inflate to the reader's 8 MB (less a
    // key), and the most compressed texts of any size.
    std::map<std::string, size_t> mostLarge;
    size_t mostTexts = 0;
    std::map<std::string, size_t> inflated;
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        const std::vector<CCompressedText> texts = CompressedTexts(MutatePicture(saved, 1 << 20, seed));
        std::map<std::string, size_t> large;
        for (const CCompressedText& text : texts)
        {
            auto known = inflated.find(text.stream);
            if (known == inflated.end())
                known = inflated.emplace(text.stream, InflatedBytes(text.stream)).first;
            large[text.type] += known->second >= (size_t(8) << 20) - 256 ? 1 : 0;
        }
        for (const auto& [type, count] : large)
            mostLarge[type] = std::max(mostLarge[type], count);
        mostTexts = std::max(mostTexts, texts.size());
    }
    EXPECT_GE(mostLarge["zTXt"], 100u);
    EXPECT_GE(mostLarge["iTXt"], 100u);
    EXPECT_GE(mostTexts, 1000u);
}

TEST(LevelPictureMutator, MakesNewLevelTextsWhoseChecksumMatches)
{
    // A level text without its checksum is refused before it is parsed: the parse is reached
    // only by new level texts that carry theirs.
    const std::string saved = ReadPictureSeed("saved.png");
    CPngPicture original;
    ASSERT_EQ(PngError::None, DecodePng(saved, original));
    size_t parsed = 0;
    for (unsigned seed = 1; seed <= 150; ++seed)
    {
        CPngPicture picture;
        const PngError error = DecodePng(MutatePicture(saved, 16 << 10, seed), picture);
        // A picture of more texts than a level needs is refused before they are inflated.
        if (error == PngError::TooMuchText)
            continue;
        ASSERT_EQ(PngError::None, error) << "seed " << seed;
        const std::string level = LastText(picture, "SkriboLevel");
        if (level == LastText(original, "SkriboLevel") ||
            tulk::ComputeStringChecksum(level) != LastText(picture, "Checksum"))
            continue;
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(level);
        parsed += root && root->GetName() == "Level" ? 1 : 0;
    }
    EXPECT_GE(parsed, 10u);
}
