// The level fuzz target's mutator: what it writes is a level the game's XML reader reads,
// within the size libFuzzer allows and the same for the same seed; from a small level it
// reaches the shapes it exists for.
#include "fuzz/levelmutator.h"
#include "fuzz/levelxml.h"

#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
// Reads the named seed from the level corpus under the source folder as raw bytes; a file that
// cannot be opened yields an empty string.
std::string ReadSeed(const std::string& name)
{
    std::ifstream file(std::string(SKRIBO_SOURCE_DIR) + "/fuzz/corpus/level/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Mutate(const std::string& level, size_t maxSize, unsigned seed)
{
    // The buffer is the larger of the two sizes, so the mutator can grow the level up to maxSize
    // in place and an input already over maxSize still fits.
    std::vector<uint8_t> data(std::max(maxSize, level.size()));
    std::copy(level.begin(), level.end(), data.begin());
    // The mutator rewrites the buffer in place and returns the new length, which the copy below
    // uses to drop the unused tail.
    const size_t size = fuzz::MutateLevel(data.data(), level.size(), maxSize, seed, nullptr);
    return std::string(data.begin(), data.begin() + std::ptrdiff_t(size));
}

std::string CrossOver(const std::string& first, const std::string& second, size_t maxSize, unsigned seed)
{
    // The output buffer is exactly maxSize bytes; a returned size of zero gives the empty string
    // that the last check of the cross-over test expects for a first input that is not a level.
    std::vector<uint8_t> out(maxSize);
    const size_t size = fuzz::CrossOverLevels(reinterpret_cast<const uint8_t*>(first.data()), first.size(),
                                              reinterpret_cast<const uint8_t*>(second.data()), second.size(),
                                              out.data(), maxSize, seed);
    return std::string(out.begin(), out.begin() + std::ptrdiff_t(size));
}

// Strips spaces, tabs, CR and LF from both ends, so "  ab \n" gives "ab" (first is 2, last is 3,
// length 2); an all-blank or empty text gives "".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// The tree as the game's reader sees it: names, attributes, trimmed texts and children.
std::string Describe(const tulk::CXmlNode& node)
{
    // Flattens the tree to name[attr=value;...]{text}(children), so <A x="1">hi<B/></A> becomes
    // "A[x=1;]{hi}(B[]{}())". Trimming the text keeps whitespace the writer adds or drops from
    // counting as a difference.
    std::string text = node.GetName() + "[";
    for (size_t i = 0; i < node.GetAttributeCount(); ++i)
        text += node.GetAttributeName(i) + "=" + node.GetAttributeValue(i)->GetString() + ";";
    text += "]{" + Trimmed(node.GetText()) + "}(";
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        text += Describe(*child);
    return text + ")";
}

/// Every element below the node, the node included.
void Walk(const tulk::CXmlNode& node, std::vector<const tulk::CXmlNode*>& nodes)
{
    // Pre-order: the parent is listed before its children, and the recursion goes as deep as the
    // tree.
    nodes.push_back(&node);
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        Walk(*child, nodes);
}

/// What a mutated level holds of the hostile shapes.
struct CShapes
{
    // The deepest parenthesis nesting found in any one ExecuteScript text.
    size_t nesting = 0;
    // Distinct raw spellings of picture names that contain credit.png once lowered and given
    // forward slashes.
    size_t pictureSpellings = 0;
    // Whether some picture name, lowered and given forward slashes, is exactly level.xml.
    bool namesItself = false;
    // Whether some script has ` = "` followed later by SetTime.
    bool timer = false;
};

CShapes FindShapes(const tulk::CXmlNode& level)
{
    std::vector<const tulk::CXmlNode*> nodes;
    Walk(level, nodes);
    CShapes shapes;
    std::set<std::string> spellings;
    for (const tulk::CXmlNode* node : nodes)
    {
        // A GfxFilename element's text is the picture name, but a gfx_file attribute on the same
        // node takes its place.
        std::string file = node->GetName() == "GfxFilename" ? node->GetText() : std::string();
        if (const tulk::CTypedValue* attribute = node->GetAttribute("gfx_file"))
            file = attribute->GetString();
        std::string plain;
        for (const char c : file)
            plain += char(std::tolower(static_cast<unsigned char>(c == '\\' ? '/' : c)));
        if (plain.find("credit.png") != std::string::npos)
            spellings.insert(file);
        // An exact match, so "data/level.xml" does not count here, unlike NamesOwnFile below.
        shapes.namesItself = shapes.namesItself || plain == "level.xml";
        if (node->GetName() != "ExecuteScript")
            continue;
        const std::string& script = node->GetText();
        size_t depth = 0;
        for (const char c : script)
        {
            // Depth never drops below zero: an unmatched ')' is ignored, so "((a)b)" gives 2 and
            // ")(" gives 1.
            depth += c == '(' ? 1 : 0;
            depth -= c == ')' && depth > 0 ? 1 : 0;
            shapes.nesting = std::max(shapes.nesting, depth);
        }
        const size_t assigned = script.find(" = \"");
        shapes.timer = shapes.timer || (assigned != std::string::npos &&
                                        script.find("SetTime", assigned) != std::string::npos);
    }
    shapes.pictureSpellings = spellings.size();
    return shapes;
}
} // namespace

// Both the game's reader and the fuzz reader must take each case; the fuzz writer's output, read
// again by the game's reader, must describe the same tree as the input did.
TEST(LevelMutator, ItsTreeWritesWhatTheGamesReaderRead)
{
    const std::string cases[] = {
        ReadSeed("coast_cannon.xml"), ReadSeed("level_05_legacy11.xml"), ReadSeed("nested_calls.xml"),
        ReadSeed("case_variant_pictures.xml"),
        "<?xml version=\"1.0\"?><!-- a comment --><Level version=\"1.7.0\"><Events><OnEvent event=\"a "
        "&quot;&lt;b&gt;\"><ExecuteScript>Not( 1 ) // 1 &lt; 2 &amp;&amp; x</ExecuteScript></OnEvent>"
        "</Events><World/></Level>"};
    for (const std::string& level : cases)
    {
        const tulk::CXmlNodePtr read = tulk::ReadXmlString(level);
        const std::optional<fuzz::CLevelNode> tree = fuzz::ReadLevelXml(level);
        ASSERT_TRUE(read && tree) << level.substr(0, 200);
        const std::string written = fuzz::WriteLevelXml(*tree);
        // LevelXmlSize must predict the written length exactly, with no need to write the text.
        EXPECT_EQ(written.size(), fuzz::LevelXmlSize(*tree));
        const tulk::CXmlNodePtr reread = tulk::ReadXmlString(written);
        ASSERT_TRUE(reread);
        EXPECT_EQ(Describe(*read), Describe(*reread));
    }
}

TEST(LevelMutator, WritesLevelsTheReaderReadsWithinTheSize)
{
    struct CCase
    {
        const char* name;
        std::string input;
        size_t maxSize;
    };
    // Limits are in bytes: 64 << 10 is 64 KiB, 8 << 10 is 8 KiB.
    const CCase cases[] = {
        {"shipped level", ReadSeed("coast_cannon.xml"), 64 << 10},
        {"legacy level", ReadSeed("level_04_legacy121.xml"), 64 << 10},
        {"many stars", ReadSeed("many_stars.xml"), 32 << 10},
        {"hostile scripts", ReadSeed("timer_bomb.xml"), 8 << 10},
        {"reserved characters",
         "<Level><Events><OnEvent event=\"a &quot;&lt;b&gt;&quot;\"><ExecuteScript>Not( 1 ) // 1 &lt; 2 "
         "&amp;&amp; "
         "&#65;</ExecuteScript></OnEvent></Events></Level>",
         8 << 10},
        {"no XML", "\x01\x02 not a level <", 16 << 10},
        {"nothing", "", 16 << 10},
    };
    for (const CCase& test : cases)
    {
        // Each output is mutated again: the mutator reads what it writes.
        std::string level = test.input;
        // Sixty chained mutations; the last two cases show that even input that is not XML, or
        // none at all, must become a level whose root is Level.
        for (unsigned seed = 1; seed <= 60; ++seed)
        {
            level = Mutate(level, test.maxSize, seed);
            // The limit holds after every step, not only for the final output.
            ASSERT_LE(level.size(), test.maxSize) << test.name << ", seed " << seed;
            const tulk::CXmlNodePtr root = tulk::ReadXmlString(level);
            ASSERT_TRUE(root) << test.name << ", seed " << seed << ":\n" << level.substr(0, 400);
            EXPECT_EQ("Level", root->GetName()) << test.name << ", seed " << seed;
        }
    }
}

// The same input and seed must give the same bytes, and different seeds must mostly give different
// levels.
TEST(LevelMutator, SameInputAndSeedGiveTheSameLevel)
{
    const std::string level = ReadSeed("one_box.xml");
    std::set<std::string> outputs;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        const std::string once = Mutate(level, 64 << 10, seed);
        EXPECT_EQ(once, Mutate(level, 64 << 10, seed)) << "seed " << seed;
        outputs.insert(once);
    }
    // More than 15 distinct outputs across 20 seeds.
    EXPECT_GT(outputs.size(), 15u);
}

// Grafts from the many-pins level into the one-box level; each output must be a non-empty readable
// level within 16 KiB.
TEST(LevelMutator, CrossOverGraftsIntoALevelWithinTheSize)
{
    const std::string first = ReadSeed("one_box.xml");
    const std::string second = ReadSeed("many_pins.xml");
    size_t grown = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        const std::string level = CrossOver(first, second, 16 << 10, seed);
        ASSERT_LE(level.size(), size_t(16) << 10);
        ASSERT_FALSE(level.empty()) << "seed " << seed;
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(level);
        ASSERT_TRUE(root) << "seed " << seed;
        // An output counts as grown when it is more than 200 bytes longer than the first level,
        // which shows material was taken from the second.
        grown += level.size() > first.size() + 200 ? 1 : 0;
    }
    EXPECT_GT(grown, 0u);
    EXPECT_TRUE(CrossOver("no level", second, 16 << 10, 1).empty());
}

namespace
{
/// Hands `look` each level the mutator makes of a small level, one a seed, as the game's reader
/// reads it.
template <class Look> void LookAtMutatedSmallLevels(unsigned seeds, size_t maxSize, Look look)
{
    // Each seed mutates the original small level once; results are not chained as in the size
    // test.
    const std::string level = ReadSeed("one_box.xml");
    for (unsigned seed = 1; seed <= seeds; ++seed)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(Mutate(level, maxSize, seed));
        // A failed ASSERT returns from this helper, so later seeds are not looked at.
        ASSERT_TRUE(root) << "seed " << seed;
        look(*root);
    }
}
} // namespace

TEST(LevelMutator, ReachesTheHostileShapesFromASmallLevel)
{
    CShapes most;
    // Each threshold below must be met by one level; the maxima and flags are taken across the 400
    // levels, never summed.
    LookAtMutatedSmallLevels(400, 256 << 10,
                             [&most](const tulk::CXmlNode& root)
                             {
                                 const CShapes shapes = FindShapes(root);
                                 most.nesting = std::max(most.nesting, shapes.nesting);
                                 most.pictureSpellings =
                                     std::max(most.pictureSpellings, shapes.pictureSpellings);
                                 most.namesItself = most.namesItself || shapes.namesItself;
                                 most.timer = most.timer || shapes.timer;
                             });
    EXPECT_GE(most.nesting, 3000u);
    EXPECT_GE(most.pictureSpellings, 300u);
    EXPECT_TRUE(most.namesItself);
    EXPECT_TRUE(most.timer);
}

namespace
{
bool NamesOwnFile(const std::string& name)
{
    // A case-sensitive suffix match: "data/level.xml" and "mylevel.xml" count, "LEVEL.XML" does
    // not.
    return name.size() >= 9 && name.compare(name.size() - 9, 9, "level.xml") == 0;
}

std::string Lowered(const std::string& text)
{
    std::string lowered;
    for (const char c : text)
        lowered += char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

/// What a mutated level holds of the level's own file in other roles, and of long values.
struct COwnFileShapes
{
    // A Resize child with size_x exactly "2048" together with a picture whose name ends in
    // level.xml.
    bool resizedDescription = false;
    // SpriteEntry children of the level, counted only when its type is sprite_collection.
    size_t collectionMembers = 0;
    // A non-zero AngleJitter, a credit.png image_file and a BrushFile ending in level.xml, all in
    // one level.
    bool turningBrush = false;
    // A PathPoints child together with a script calling DebugLoadShape( that mentions level.xml.
    bool stroke = false;
    size_t recordedActions = 0;
    // ExternalBackgroundElement nodes anywhere whose filename ends in level.xml.
    size_t elementFileNamers = 0;
    // A script text, filename or gfx_file holding both /proc/self/ and level.xml.
    bool throughProc = false;
    // Length of the quoted text after `v = "` in a script.
    size_t longestValue = 0;
    bool blinking = false;
    /// Elements naming the level as their element file, and timers adding one at play, where
    /// the file holds a thousand strokes or more.
    size_t namersOfManyStrokes = 0;
    bool addedOfManyStrokes = false;
    /// Tutorial pages showing the level, where it starts itself as a tutorial and is a
    /// collection of 40 or more members.
    size_t pagesOfBigCollection = 0;

    // Counts take the larger value and flags are OR-ed, so one seed's level must reach each
    // threshold alone.
    void Merge(const COwnFileShapes& other)
    {
        namersOfManyStrokes = std::max(namersOfManyStrokes, other.namersOfManyStrokes);
        addedOfManyStrokes = addedOfManyStrokes || other.addedOfManyStrokes;
        pagesOfBigCollection = std::max(pagesOfBigCollection, other.pagesOfBigCollection);
        resizedDescription = resizedDescription || other.resizedDescription;
        collectionMembers = std::max(collectionMembers, other.collectionMembers);
        turningBrush = turningBrush || other.turningBrush;
        stroke = stroke || other.stroke;
        recordedActions = std::max(recordedActions, other.recordedActions);
        elementFileNamers = std::max(elementFileNamers, other.elementFileNamers);
        throughProc = throughProc || other.throughProc;
        longestValue = std::max(longestValue, other.longestValue);
        blinking = blinking || other.blinking;
    }
};

COwnFileShapes FindOwnFileShapes(const tulk::CXmlNode& level)
{
    COwnFileShapes shapes;
    bool resized = false;
    bool jitter = false;
    bool bigBrushImage = false;
    bool pathPoints = false;
    size_t members = 0;
    size_t strokes = 0;
    size_t pages = 0;
    // Only the level's direct children are looked at here; the pass over every node comes after.
    for (const tulk::CXmlNode* child = level.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const std::string& name = child->GetName();
        // DrawData children of every direct BackgroundDrawingData child add up into one stroke
        // count.
        if (name == "BackgroundDrawingData")
            for (const tulk::CXmlNode* s = child->GetFirstChild(); s; s = s->GetNextSibling())
                strokes += s->GetName() == "DrawData" ? 1 : 0;
        const tulk::CTypedValue* pageImage = child->GetAttribute("image_filename");
        pages += name == "TutorialPage" && pageImage && NamesOwnFile(pageImage->GetString()) ? 1 : 0;
        const tulk::CTypedValue* sizeX = child->GetAttribute("size_x");
        resized = resized || (name == "Resize" && sizeX && sizeX->GetString() == "2048");
        members += name == "SpriteEntry" ? 1 : 0;
        shapes.recordedActions += name == "PlaybackData" ? 1 : 0;
        // Any text other than exactly "0" counts as jitter, "0.0" included.
        jitter = jitter || (name == "AngleJitter" && child->GetText() != "0");
        const tulk::CTypedValue* image = child->GetAttribute("image_file");
        bigBrushImage =
            bigBrushImage || (image && Lowered(image->GetString()).find("credit.png") != std::string::npos);
        pathPoints = pathPoints || name == "PathPoints";
    }
    const tulk::CTypedValue* type = level.GetAttribute("type");
    // A level of another type, or with no type, gives zero members however many SpriteEntry
    // children it has.
    shapes.collectionMembers = type && type->GetString() == "sprite_collection" ? members : 0;

    std::vector<const tulk::CXmlNode*> nodes;
    Walk(level, nodes);
    bool pictureNamesItself = false;
    bool brushNamesItself = false;
    size_t namers = 0;
    bool addedAtPlay = false;
    bool startsItsTutorial = false;
    for (const tulk::CXmlNode* node : nodes)
    {
        const std::string& name = node->GetName();
        const tulk::CTypedValue* picture = node->GetAttribute("gfx_file");
        pictureNamesItself = pictureNamesItself || (name == "GfxFilename" && NamesOwnFile(node->GetText())) ||
                             (picture && NamesOwnFile(picture->GetString()));
        brushNamesItself = brushNamesItself || (name == "BrushFile" && NamesOwnFile(node->GetText()));
        const tulk::CTypedValue* file = node->GetAttribute("filename");
        namers += name == "ExternalBackgroundElement" && file && NamesOwnFile(file->GetString()) ? 1 : 0;
        // The node's text, its filename and its gfx_file are each checked; an absent attribute
        // gives an empty string that cannot match.
        for (const std::string& text :
             {node->GetText(), file ? file->GetString() : std::string(), picture ? picture->GetString() : ""})
            shapes.throughProc = shapes.throughProc || (text.find("/proc/self/") != std::string::npos &&
                                                        text.find("level.xml") != std::string::npos);
        if (name != "ExecuteScript")
            continue;
        const std::string& script = node->GetText();
        shapes.stroke = shapes.stroke || (pathPoints && script.find("DebugLoadShape(") != std::string::npos &&
                                          script.find("level.xml") != std::string::npos);
        const size_t value = script.find("v = \"");
        if (value != std::string::npos)
            shapes.longestValue = std::max(shapes.longestValue, script.find('"', value + 5) - (value + 5));
        shapes.blinking = shapes.blinking || (script.find("BackgroundShowElement") != std::string::npos &&
                                              script.find("BackgroundHideElement") != std::string::npos);
        addedAtPlay = addedAtPlay || (script.find("BackgroundAddElement( level.xml") != std::string::npos &&
                                      script.find("SetTimeout( t") != std::string::npos);
        startsItsTutorial =
            startsItsTutorial || script.find("TutorialStart( level.xml )") != std::string::npos;
    }
    shapes.elementFileNamers = namers;
    // The namers count only when the level holds 1,000 strokes or more; otherwise the field stays
    // zero.
    shapes.namersOfManyStrokes = strokes >= 1000 ? namers : 0;
    shapes.addedOfManyStrokes = strokes >= 1000 && addedAtPlay;
    // Pages count only when a script starts the level's own tutorial and the collection has at
    // least 40 members.
    shapes.pagesOfBigCollection = startsItsTutorial && shapes.collectionMembers >= 40 ? pages : 0;
    shapes.resizedDescription = resized && pictureNamesItself;
    shapes.turningBrush = jitter && bigBrushImage && brushNamesItself;
    return shapes;
}
} // namespace

TEST(LevelMutator, ReachesTheLevelsOwnFileInEveryRoleAndLongValuesFromASmallLevel)
{
    COwnFileShapes most;
    // 600 seeds with a 1 MiB limit, larger than the other tests use, leave room for the 100 KiB
    // value checked below.
    LookAtMutatedSmallLevels(600, 1 << 20,
                             [&most](const tulk::CXmlNode& root) { most.Merge(FindOwnFileShapes(root)); });
    EXPECT_TRUE(most.resizedDescription);
    EXPECT_GE(most.collectionMembers, 40u);
    EXPECT_TRUE(most.turningBrush);
    EXPECT_TRUE(most.stroke);
    EXPECT_GE(most.recordedActions, 1000u);
    EXPECT_GE(most.elementFileNamers, 60u);
    EXPECT_TRUE(most.throughProc);
    EXPECT_GE(most.longestValue, size_t(100) << 10);
    EXPECT_TRUE(most.blinking);
    EXPECT_GE(most.namersOfManyStrokes, 270u);
    EXPECT_TRUE(most.addedOfManyStrokes);
    EXPECT_GE(most.pagesOfBigCollection, 200u);
}

TEST(LevelMutator, OpensTheGameScreensOverALevelAtItsBoundOfShownScreens)
{
    // With its background, 19 bodies showing the screen-sized picture bring a level to the 20
    // screens it may show.
    std::set<std::string> opened;
    LookAtMutatedSmallLevels(400, 256 << 10,
                             [&opened](const tulk::CXmlNode& root)
                             {
                                 std::vector<const tulk::CXmlNode*> nodes;
                                 Walk(root, nodes);
                                 size_t screens = 0;
                                 std::string scripts;
                                 for (const tulk::CXmlNode* node : nodes)
                                 {
                                     // Only GfxFilename elements whose text is exactly this path
                                     // count; gfx_file attributes and other spellings do not.
                                     screens += node->GetName() == "GfxFilename" &&
                                                        node->GetText() == "data/gfx/background_01.png"
                                                    ? 1
                                                    : 0;
                                     scripts += node->GetName() == "ExecuteScript" ? node->GetText() : "";
                                 }
                                 // A command counts only in a level with 19 or more such pictures;
                                 // the test needs both commands, each reached in some level.
                                 for (const char* command : {"Game::MenuOpen()", "Game::MovieBarsOpen()"})
                                     if (screens >= 19 && scripts.find(command) != std::string::npos)
                                         opened.insert(command);
                             });
    EXPECT_EQ(2u, opened.size());
}

TEST(LevelMutator, BringsALevelToItsBoundOfElementsAndAttributesAndOnePast)
{
    // A file of tiny elements makes a tree many times its size: a level file may make 50,000
    // elements and attributes.
    std::set<size_t> sides;
    LookAtMutatedSmallLevels(400, 256 << 10,
                             [&sides](const tulk::CXmlNode& root)
                             {
                                 std::vector<const tulk::CXmlNode*> nodes;
                                 Walk(root, nodes);
                                 size_t items = 0;
                                 // Each element counts once, plus once per attribute.
                                 for (const tulk::CXmlNode* node : nodes)
                                     items += 1 + node->GetAttributeCount();
                                 // Totals of 49,999, 50,000 or 50,001 are recorded; at least two
                                 // distinct totals must turn up across the seeds.
                                 if (items + 1 >= 50000 && items <= 50001)
                                     sides.insert(items);
                             });
    EXPECT_GE(sides.size(), 2u) << "at the bound and past it";
}
