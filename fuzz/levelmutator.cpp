// Design note. Levels come from other players, so a level must be bounded by the work it makes
// the game do; the faults that broke that bound were shapes, not bytes: calls nested thousands
// deep in a script, hundreds of bodies whose pictures are one file spelt in other cases, a
// level naming its own file as a picture, a timer that re-arms itself and reads a file on
// every run; then the level read as its own description, brush, stroke or recording, names
// through /proc/self, a long value copied by every statement. Byte mutations of our levels almost never build
// them: each needs many edits that all agree (a thousand matching parentheses, five hundred copies of an
// element), and a single stray byte breaks the XML. So this mutator reads the input as an element tree (its
// own reader, levelxml.cpp, not the one under test) and edits it with the format's own
// pieces, one to three edits a call:
//  - a script slot (an event's, a scripted collision's, or a new one) gets a script of the
//    vocabulary: nested calls, repeated statements, self-arming timers, file readers, long
//    values answered and copied, elements shown and hidden for ever;
//  - an element of any list (bodies, stars, pins, wall pins, force objects, ropes, background
//    elements, events, collision rules, strokes, shapes, vertices) is repeated up to a little
//    past what a level may hold, exactly, spread over the level, or with its file name spelt
//    anew in each copy;
//  - a new element of a kind is inserted, once or many times;
//  - the file names of one kind of element are set to one file in many spellings (case,
//    "./", "\", "//", "..", "/proc/self/cwd"), or one to another data file: a picture, a
//    sprite description, a recording, a stroke, another level or the level itself;
//  - the level's own file takes another role (levelroles.h): its root becomes also a resized
//    sprite or a collection, a brush, a stroke, a recording, an element file or a tutorial, and
//    the level names itself for it;
//  - the level is brought to its bound of shown screens by bodies showing the screen-sized
//    picture, and a script opens the game's own screens over it (the menu, the movie bars);
//  - the level is brought to its bound of elements and attributes, or one past it, by tiny
//    elements nobody reads (a tree takes many times the bytes of such a file);
//  - a version, a number, an attribute is changed, or an element dropped or doubled.
// Counts and depths are drawn evenly over orders of magnitude, up to what the size libFuzzer
// allows leaves room for, so most outputs stay small and fast while every run also tries the
// thousands a bound is about. An edit that overflows the size is tried again smaller; input
// that holds no element starts a fresh small level. One call in sixteen is libFuzzer's own
// byte mutation, for what the grammar does not know. Rejected: generating whole levels from
// the grammar every time (it forgets what coverage found) and a text-level splicer (it cannot
// keep an element's copies whole).
#include "fuzz/levelmutator.h"

#include "fuzz/levelelements.h"
#include "fuzz/levelroles.h"
#include "fuzz/levelvocabulary.h"
#include "fuzz/levelxml.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace fuzz
{
namespace
{
/// The most copies one edit makes: a little more than a level may hold of a kind (500), so
/// that most repeated shapes are read and played, and some are refused.
constexpr size_t MostCopies = 600;
/// What a level may hold of a kind of element: bodies, or stars, pins and force objects.
constexpr size_t MostOfAKind = 500;
/// Fewer elements of a kind than this are often repeated before they are all renamed.
constexpr size_t FewElements = 50;
/// The most distinct ids the scripts are told of.
constexpr size_t MostIds = 64;
/// What a level file may make of elements and attributes together.
constexpr size_t MostXmlItems = 50000;

/// Elements that stand in lists, which the mutator repeats.
const char* const Repeatable[] = {
    "Body",     "Collectable", "UserPin",     "WallPin",           "ForceObject",
    "RopeBody", "OnEvent",     "OnCollision", "BackgroundElement", "ExternalBackgroundElement",
    "DrawData", "Shape",       "Vertex"};
/// Elements that name a file, and so get another name or spelling.
const char* const NamingFiles[] = {"Body",
                                   "Collectable",
                                   "UserPin",
                                   "WallPin",
                                   "DrawData",
                                   "BackgroundElement",
                                   "ExternalBackgroundElement"};
/// The lists a crossover grafts from one level into the other.
const char* const GraftedLists[] = {"Events",   "Collectables", "WallPins", "ForceObjects",
                                    "UserPins", "World/Bodies", "Ropes",    "Background/BackgroundHandler"};
const char* const Versions[] = {"1.7.0", "1.5.4", "1.5.0", "1.4.0", "1.3.0", "1.2.9",
                                "1.2.1", "1.2.0", "1.1",   "2.0",   "",      "1.10"};
const char* const ExtremeNumbers[] = {"0",      "-1",         "1e30",      "nan",    "inf",
                                      "-0",     "3.4e38",     "1e-30",     "100000", "-100000",
                                      "0.0001", "4294967295", "2147483648"};

bool IsOneOf(const std::string& name, const char* const* names, size_t count)
{
    return std::find_if(names, names + count, [&name](const char* n) { return name == n; }) != names + count;
}

template <size_t N> bool IsOneOf(const std::string& name, const char* const (&names)[N])
{
    return IsOneOf(name, names, N);
}

/// A child in its parent's list; stays valid until that list changes.
struct CSite
{
    CLevelNode* parent;
    size_t index;
    CLevelNode& Node() const { return parent->children[index]; }
};

/// Every child below `node` (depth first) for which `keep` holds.
template <class Keep> void CollectSites(CLevelNode& node, Keep keep, std::vector<CSite>& sites)
{
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        if (keep(node.children[i]))
            sites.push_back({&node, i});
        CollectSites(node.children[i], keep, sites);
    }
}

/// The element's file name: its picture, sprite description, brush or element file.
void SetFileName(CLevelNode& element, const std::string& name)
{
    if (element.name == "Body")
    {
        CLevelNode& gfx = element.Child("Gfx");
        gfx.SetAttribute("type", "file");
        gfx.Child("GfxFilename").text = name;
    }
    else if (element.name == "ExternalBackgroundElement")
        element.SetAttribute("filename", name);
    else if (element.name == "BackgroundElement")
        element.Child("BackgroundFile").text = name;
    else if (element.name == "DrawData")
        element.Child("BrushFile").text = name;
    else
        element.SetAttribute("gfx_file", name);
}

/// The file a spree of spellings names: mostly the big picture, else the level itself or a
/// sprite description.
std::string SpreeFile(CFuzzRandom& random)
{
    const uint32_t pick = random.Below(10);
    if (pick < 5)
        return BigPicture;
    if (pick < 8)
        return OwnLevelFile;
    return PickFileName(random, pick == 8 ? FileKind::SpriteDescription : FileKind::Any);
}

/// The file's `variant`-th spelling: in letter case and path for a packed file; the level's own
/// file, which lies loose in the program folder where only packed names are found in any case,
/// mostly keeps its name, and one name in four reaches it by another path (which the level
/// reader refuses where the level names it).
std::string Spelling(const std::string& file, uint32_t variant)
{
    if (file == OwnLevelFile)
        return variant % 4 == 0 ? PathSpelling(file, variant / 4) : file;
    const std::string respelt = Respell(file, variant);
    return variant % 8 == 7 ? PathSpelling(respelt, variant / 8) : respelt;
}

/// One edit of a level tree with room for `budget` more bytes.
class CEdit
{
public:
    CEdit(CFuzzRandom& random, CLevelNode& level, size_t budget)
        : myRandom(random), myLevel(level), myBudget(budget)
    {
    }

    void Any()
    {
        const uint32_t pick = myRandom.Below(100);
        if (pick < 25)
            Script();
        else if (pick < 43)
            Repeat();
        else if (pick < 57)
            Insert();
        else if (pick < 74)
            Rename();
        else if (pick < 86)
            GiveOwnFileRole(myRandom, myLevel, OwnFileRole(myRandom.Below(uint32_t(OwnFileRole::Count))),
                            myBudget);
        else if (pick < 89)
            GameScreensAtBound();
        else if (pick < 91)
            NotesAtItemBound();
        else
            Tweak();
    }

private:
    std::vector<std::string> Ids()
    {
        std::set<std::string> ids;
        std::vector<CSite> sites;
        CollectSites(
            myLevel,
            [](const CLevelNode& n) { return n.name == "GameSpecificData" || n.name == "BackgroundElement"; },
            sites);
        for (const CSite& site : sites)
        {
            const CLevelNode& node = site.Node();
            const std::string* id = node.FindAttribute("id");
            if (ids.size() < MostIds)
                ids.insert(node.name == "GameSpecificData" ? node.text : id ? *id : std::string());
        }
        ids.erase(std::string());
        return std::vector<std::string>(ids.begin(), ids.end());
    }

    void Script()
    {
        std::vector<CSite> slots;
        CollectSites(
            myLevel, [](const CLevelNode& n) { return n.name == "ExecuteScript"; }, slots);
        if (slots.empty() || myRandom.OneIn(3))
        {
            const float x = float(myRandom.Below(28)) - 14.0f;
            const float y = float(myRandom.Below(12)) - 6.0f;
            if (myRandom.OneIn(2))
            {
                ListAt(myLevel, "Events")
                    .children.push_back(MakeElement(myRandom, ElementKind::Event, x, y, myBudget));
                return;
            }
            // A scripted body and a drawing on it, so the rule's script runs at their first contact.
            CLevelNode& bodies = ListAt(myLevel, ListPath(ElementKind::ScriptedBody));
            bodies.children.push_back(MakeElement(myRandom, ElementKind::ScriptedBody, x, y, myBudget));
            bodies.children.push_back(MakeElement(myRandom, ElementKind::DrawnBody, x, y - 0.8f, 0));
            return;
        }
        std::string& text = myRandom.Pick(slots).Node().text;
        const bool append = !text.empty() && myRandom.OneIn(2);
        const size_t room = append ? (myBudget > 2 ? myBudget - 2 : 0) : myBudget + text.size();
        const std::string script = MakeScript(myRandom, CScriptContext{Ids(), room});
        text = append ? text + "; " + script : script;
    }

    enum class CopyMode
    {
        Exact,
        Spread,
        Respelt,
        Any,
    };

    /// `count` copies of the element after it: exact, spread over the level, or spread with
    /// the file name of copy i spelt the i-th way.
    void Copy(const CSite& site, size_t count, CopyMode how = CopyMode::Any)
    {
        const CLevelNode original = site.Node();
        const CopyMode mode = how == CopyMode::Any ? CopyMode(myRandom.Below(uint32_t(CopyMode::Any))) : how;
        const std::string file = mode == CopyMode::Respelt ? SpreeFile(myRandom) : std::string();
        std::vector<CLevelNode> copies(count, original);
        for (size_t i = 0; i < count; ++i)
        {
            if (mode != CopyMode::Exact)
                PlaceOnGrid(copies[i], i + 1);
            if (mode == CopyMode::Respelt && IsOneOf(original.name, NamingFiles))
                SetFileName(copies[i], Spelling(file, uint32_t(i + 1)));
        }
        auto& list = site.parent->children;
        list.insert(list.begin() + std::ptrdiff_t(site.index) + 1, std::make_move_iterator(copies.begin()),
                    std::make_move_iterator(copies.end()));
    }

    size_t CopiesThatFit(const CLevelNode& element)
    {
        return myRandom.Magnitude(
            std::min(MostCopies, myBudget / std::max<size_t>(1, LevelXmlSize(element))));
    }

    void Repeat()
    {
        std::vector<CSite> sites;
        CollectSites(
            myLevel, [](const CLevelNode& n) { return IsOneOf(n.name, Repeatable); }, sites);
        if (sites.empty())
            return Insert();
        // The kind first, so the few stars of a level are picked as often as its many vertices.
        const std::string kind = myRandom.Pick(sites).Node().name;
        sites.erase(std::remove_if(sites.begin(), sites.end(),
                                   [&kind](const CSite& s) { return s.Node().name != kind; }),
                    sites.end());
        const CSite site = myRandom.Pick(sites);
        Copy(site, CopiesThatFit(site.Node()));
    }

    void Insert()
    {
        const auto kind = ElementKind(myRandom.Below(uint32_t(ElementKind::Count)));
        const float x = float(myRandom.Below(28)) - 14.0f;
        const float y = float(myRandom.Below(12)) - 6.0f;
        CLevelNode& list = ListAt(myLevel, ListPath(kind));
        list.children.push_back(MakeElement(myRandom, kind, x, y, myBudget / 2));
        if (myRandom.OneIn(3))
            Copy(CSite{&list, list.children.size() - 1}, CopiesThatFit(list.children.back()));
    }

    void Rename()
    {
        std::vector<CSite> sites;
        CollectSites(
            myLevel, [](const CLevelNode& n) { return IsOneOf(n.name, NamingFiles); }, sites);
        if (sites.empty())
            return Insert();
        if (myRandom.OneIn(2))
        {
            const std::string name = PickFileName(myRandom, FileKind::Any);
            SetFileName(myRandom.Pick(sites).Node(),
                        myRandom.OneIn(2) ? name : Respell(name, myRandom.Below(1024)));
            return;
        }
        // Every element of one kind names one file, each in a spelling of its own; a kind the
        // level holds few of is often repeated first, so that the names are many. Naming may
        // add a child, which moves what lies inside the element: the walk goes backwards, so
        // no site left to visit lies inside one already changed.
        const CSite chosen = myRandom.Pick(sites);
        const std::string kind = chosen.Node().name;
        const auto ofKind = [&kind](const CLevelNode& n) { return n.name == kind; };
        const auto count = size_t(std::count_if(sites.begin(), sites.end(),
                                                [&ofKind](const CSite& s) { return ofKind(s.Node()); }));
        const std::string file = SpreeFile(myRandom);
        // Each name of the level's own file reads the whole level again: those names are made
        // as many as a level may hold.
        const bool ownFile = file == OwnLevelFile;
        if (count < FewElements && (ownFile || myRandom.OneIn(2)))
        {
            const size_t fit = myBudget / std::max<size_t>(1, LevelXmlSize(chosen.Node()));
            Copy(chosen, ownFile ? std::min(MostOfAKind - count, fit) : CopiesThatFit(chosen.Node()),
                 CopyMode::Spread);
            sites.clear();
            CollectSites(myLevel, ofKind, sites);
        }
        uint32_t variant = myRandom.Below(4);
        for (auto site = sites.rbegin(); site != sites.rend(); ++site)
            if (site->Node().name == kind)
                SetFileName(site->Node(), Spelling(file, variant++));
    }

    /// Fixed bodies showing the screen-sized picture, as many as bring what the level shows to
    /// its bound of twenty screens with its background, or one fewer or more; then a script
    /// opens the game's own screens over them, which are not the level's to pay for.
    void GameScreensAtBound()
    {
        constexpr size_t BodiesAtBound = 19;
        CLevelNode& bodies = ListAt(myLevel, ListPath(ElementKind::PictureBody));
        const size_t count = BodiesAtBound - 1 + myRandom.Below(3);
        for (size_t i = 0; i < count; ++i)
        {
            CLevelNode body = MakeElement(myRandom, ElementKind::PictureBody, 0, 0, 0);
            SetFileName(body, ScreenPicture);
            for (CLevelNode& shape : body.Child("Shapes").children)
                shape.Child("Density").text = "0";
            PlaceOnGrid(body, i + 1);
            bodies.children.push_back(std::move(body));
        }
        static const char* const screens[] = {"Game::MenuOpen()", "Game::MovieBarsOpen()",
                                              "Game::MovieBarsOpen(); Game::MenuOpen()",
                                              "Game::MovieBarsOpen(); Game::MovieBarsClose()"};
        const std::string open = myRandom.Pick(screens);
        const uint32_t when = myRandom.Below(3);
        const std::string script = when == 0 ? open
                                   : when == 1
                                       ? "SetTimeout( \"" + open + "\", 800 )"
                                       : "m = \"" + open + "; SetTimeout( m, 500 )\"; SetTimeout( m, 500 )";
        ListAt(myLevel, ListPath(ElementKind::Event))
            .children.push_back(CLevelNode{
                "OnEvent", {{"event", "event_startup"}}, {}, {CLevelNode{"ExecuteScript", {}, script, {}}}});
    }

    /// Tiny elements nobody reads, as many as bring the level's elements and attributes to the
    /// bound of a level file, or one fewer or more, as far as the room allows.
    void NotesAtItemBound()
    {
        const size_t wanted = MostXmlItems - 1 + myRandom.Below(3);
        const size_t items = CountItems(myLevel);
        // "<x/>" each, and the notes' own tags.
        const size_t room = myBudget > 32 ? (myBudget - 32) / 4 : 0;
        if (items + 1 >= wanted || room == 0)
            return Tweak();
        CLevelNode notes{"Notes", {}, {}, {}};
        notes.children.assign(std::min(wanted - items - 1, room), CLevelNode{"x", {}, {}, {}});
        myLevel.children.push_back(std::move(notes));
    }

    static size_t CountItems(const CLevelNode& node)
    {
        size_t items = 1 + node.attributes.size();
        for (const CLevelNode& child : node.children)
            items += CountItems(child);
        return items;
    }

    void Tweak()
    {
        std::vector<CSite> sites;
        CollectSites(
            myLevel, [](const CLevelNode&) { return true; }, sites);
        switch (sites.empty() ? 0 : myRandom.Below(5))
        {
        case 0:
            myLevel.SetAttribute("version", myRandom.Pick(Versions));
            break;
        case 1:
        {
            CLevelNode& node = myRandom.Pick(sites).Node();
            if (!node.attributes.empty() && myRandom.OneIn(2))
                node.attributes[myRandom.Below(uint32_t(node.attributes.size()))].second =
                    myRandom.Pick(ExtremeNumbers);
            else if (node.children.empty())
                node.text = myRandom.Pick(ExtremeNumbers);
            break;
        }
        case 2:
        {
            const CSite site = myRandom.Pick(sites);
            site.parent->children.erase(site.parent->children.begin() + std::ptrdiff_t(site.index));
            break;
        }
        case 3:
        {
            // Another spelling of an attribute's value: a type, an event name, an id.
            CLevelNode& node = myRandom.Pick(sites).Node();
            if (!node.attributes.empty())
            {
                std::string& value = node.attributes[myRandom.Below(uint32_t(node.attributes.size()))].second;
                value = Respell(value, 4 * (1 + myRandom.Below(255)));
            }
            break;
        }
        default:
        {
            const CSite site = myRandom.Pick(sites);
            if (LevelXmlSize(site.Node()) <= myBudget)
                site.parent->children.insert(site.parent->children.begin() + std::ptrdiff_t(site.index),
                                             CLevelNode(site.Node()));
            break;
        }
        }
    }

    CFuzzRandom& myRandom;
    CLevelNode& myLevel;
    size_t myBudget;
};

size_t Room(size_t maxSize, const CLevelNode& level)
{
    const size_t used = LevelXmlSize(level);
    return maxSize > used ? maxSize - used : 0;
}

size_t Output(const std::string& text, uint8_t* out, size_t maxSize)
{
    if (text.size() > maxSize)
        return 0;
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

/// The list below the level that the path names, or none.
CLevelNode* FindList(CLevelNode& level, const std::string& path)
{
    CLevelNode* node = &level;
    for (size_t start = 0; node && start <= path.size();)
    {
        const size_t slash = std::min(path.find('/', start), path.size());
        node = node->FindChild(path.substr(start, slash - start));
        start = slash + 1;
    }
    return node;
}
} // namespace

size_t MutateLevel(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutation bytes)
{
    CFuzzRandom random(seed);
    if (bytes && random.OneIn(16))
        return bytes(data, size, maxSize);
    std::optional<CLevelNode> read = ReadLevelXml(std::string(reinterpret_cast<const char*>(data), size));
    const CLevelNode level = read && !random.OneIn(64) ? std::move(*read) : MakeLevel(random);
    // An edit too big for the room left is made again with an eighth of the room.
    size_t shrink = 1;
    for (int attempt = 0; attempt < 4; ++attempt, shrink *= 8)
    {
        CLevelNode edited = level;
        const size_t edits = random.Magnitude(3);
        for (size_t i = 0; i < edits; ++i)
            CEdit(random, edited, Room(maxSize, edited) / shrink).Any();
        if (const size_t written = Output(WriteLevelXml(edited), data, maxSize))
            return written;
    }
    return bytes ? bytes(data, size, maxSize) : std::min(size, maxSize);
}

size_t CrossOverLevels(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize,
                       uint8_t* out, size_t maxOutSize, unsigned seed)
{
    CFuzzRandom random(seed);
    const std::optional<CLevelNode> into =
        ReadLevelXml(std::string(reinterpret_cast<const char*>(first), firstSize));
    std::optional<CLevelNode> from =
        ReadLevelXml(std::string(reinterpret_cast<const char*>(second), secondSize));
    if (!into || !from)
        return 0;
    std::vector<CSite> scripts;
    CollectSites(
        *from, [](const CLevelNode& n) { return n.name == "ExecuteScript"; }, scripts);
    // Fewer elements on each try, until the result fits.
    for (size_t most = MostCopies; most > 0; most /= 8)
    {
        CLevelNode level = *into;
        for (const char* path : GraftedLists)
        {
            const CLevelNode* list = FindList(*from, path);
            if (!list || list->children.empty() || !random.OneIn(2))
                continue;
            const size_t start = random.Below(uint32_t(list->children.size()));
            const size_t count = std::min(random.Magnitude(most), list->children.size() - start);
            auto& to = ListAt(level, path).children;
            to.insert(to.end(), list->children.begin() + std::ptrdiff_t(start),
                      list->children.begin() + std::ptrdiff_t(start + count));
        }
        std::vector<CSite> slots;
        CollectSites(
            level, [](const CLevelNode& n) { return n.name == "ExecuteScript"; }, slots);
        if (!scripts.empty() && !slots.empty() && random.OneIn(2))
            random.Pick(slots).Node().text = random.Pick(scripts).Node().text;
        if (const size_t written = Output(WriteLevelXml(level), out, maxOutSize))
            return written;
    }
    return 0;
}
} // namespace fuzz
