#include "fuzz/levelroles.h"

#include "fuzz/levelelements.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace fuzz
{
namespace
{
/// The most members, brush images, recorded actions and element file names one role gets: a
/// little past what a level may hold of a kind, or what a description's 64 KB holds.
constexpr size_t MostMembers = 400;
constexpr size_t MostBrushImages = 64;
constexpr size_t MostActions = 3000;
constexpr size_t MostNamers = 520;
/// The background elements a level may hold: most counts of elements keep to it, so that the level is
/// read and played.
constexpr size_t MostElements = 500;
/// The most strokes an element file gets: every element naming it builds them all again.
constexpr size_t MostElementStrokes = 2000;
/// The most timers adding an element of the file at play, and the most tutorial pages.
constexpr size_t MostAddingTimers = 16;
constexpr size_t MostPages = 300;
/// The most bodies or stars made to name the level's file in one edit: each may make its own
/// copy of what the file describes.
constexpr size_t MostPictureNamers = 60;

const char* const BigPictures[] = {BigPicture, BigPicture, ScreenPicture, "data/gfx/objects/star.png"};
/// Names a description may hold that lie outside the program folder.
const char* const OutsideNames[] = {
    "../x.xml",      "../../x.xml", "/etc/xml/catalog.xml", "/etc/passwd", "/proc/self/cwd/../../x.xml",
    "/proc/self/mem"};

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

CLevelNode Text(const std::string& name, const std::string& text)
{
    return CLevelNode{name, {}, text, {}};
}

CLevelNode Point(const std::string& name, double x, double y)
{
    return CLevelNode{name, {{"x", Number(x)}, {"y", Number(y)}}, {}, {}};
}

/// The level's own file as a name the level gives where it names a file itself: mostly as it
/// is (other spellings through "/proc" or ".." are refused there).
std::string OwnName(CFuzzRandom& random)
{
    return random.OneIn(4) ? PathSpelling(OwnLevelFile, random.Below(PathSpellings)) : OwnLevelFile;
}

std::string BigPictureName(CFuzzRandom& random, uint32_t variant)
{
    return Respell(random.Pick(BigPictures), variant);
}

/// A side of a picture or stroke: mostly the largest the game allows, sometimes past it.
size_t Side(CFuzzRandom& random, size_t most)
{
    return random.OneIn(2) ? most : random.Magnitude(most * 2);
}

/// How many of an item of `itemBytes` fit the budget, spread over orders of magnitude.
size_t CountThatFits(CFuzzRandom& random, size_t most, size_t budget, size_t itemBytes)
{
    return random.Magnitude(std::min(most, budget / std::max<size_t>(1, itemBytes)));
}

/// How many of an item fit the budget: half the time as many as may be, else spread over orders
/// of magnitude; for shapes whose cost is in their count.
size_t ManyThatFit(CFuzzRandom& random, size_t most, size_t budget, size_t itemBytes)
{
    const size_t fit = std::min(most, budget / std::max<size_t>(1, itemBytes));
    return random.OneIn(2) ? std::max<size_t>(1, fit) : random.Magnitude(fit);
}

void AddStartScript(CLevelNode& level, const std::string& script)
{
    CLevelNode event{"OnEvent", {{"event", "event_startup"}}, {}, {Text("ExecuteScript", script)}};
    ListAt(level, ListPath(ElementKind::Event)).children.push_back(std::move(event));
}

/// `count` bodies and stars made to show the level's own file as their picture, spread over
/// the level.
void NamePictures(CFuzzRandom& random, CLevelNode& level, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const bool star = random.OneIn(3);
        CLevelNode element =
            MakeElement(random, star ? ElementKind::Star : ElementKind::PictureBody, 0, 0, 0);
        PlaceOnGrid(element, i + 1);
        if (star)
            element.SetAttribute("gfx_file", OwnName(random));
        else
            element.Child("Gfx").Child("GfxFilename").text = OwnName(random);
        ListAt(level, ListPath(star ? ElementKind::Star : ElementKind::PictureBody))
            .children.push_back(std::move(element));
    }
}

CLevelNode ResizedSprite(CFuzzRandom& random, uint32_t variant)
{
    const std::string side = Number(double(Side(random, 2048)));
    return CLevelNode{"Sprite",
                      {},
                      {},
                      {Text("ImageFilename", BigPictureName(random, variant)),
                       CLevelNode{"ImageRect", {{"w", "800"}, {"h", "960"}}, {}, {}},
                       CLevelNode{"Resize", {{"size_x", side}, {"size_y", side}}, {}, {}}}};
}

void GiveDescription(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    const CLevelNode sprite = ResizedSprite(random, random.Below(64));
    for (const CLevelNode& key : sprite.children)
        level.Child(key.name) = key;
    const size_t bodyBytes = LevelXmlSize(MakeElement(random, ElementKind::PictureBody, 0, 0, 0));
    NamePictures(random, level, CountThatFits(random, MostPictureNamers, budget, bodyBytes));
}

/// A collection member naming a file: the level itself by another path, a description, or a
/// name outside the program folder; or a text sprite whose backdrop is such a name.
CLevelNode FileMember(CFuzzRandom& random)
{
    const uint32_t pick = random.Below(8);
    const std::string name = pick < 4   ? PathSpelling(OwnLevelFile, random.Below(PathSpellings))
                             : pick < 6 ? PickFileName(random, FileKind::SpriteDescription)
                                        : std::string(random.Pick(OutsideNames));
    if (random.OneIn(6))
        return CLevelNode{"SpriteEntry",
                          {},
                          {},
                          {CLevelNode{"Sprite",
                                      {{"type", "sprite_text"}},
                                      {},
                                      {CLevelNode{"ImageRect", {{"w", "400"}, {"h", "32"}}, {}, {}},
                                       Text("BackdropFile", name), Text("Text", "x")}}}};
    return CLevelNode{"SpriteEntry", {}, {}, {Text("SpriteFile", name)}};
}

void GiveCollection(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    level.SetAttribute("type", "sprite_collection");
    const bool resizedOnly = !random.OneIn(3);
    const size_t memberBytes = LevelXmlSize(CLevelNode{"SpriteEntry", {}, {}, {ResizedSprite(random, 0)}});
    const size_t members = CountThatFits(random, MostMembers, budget, memberBytes);
    for (size_t i = 0; i < members; ++i)
        level.children.push_back(resizedOnly || random.OneIn(4)
                                     ? CLevelNode{"SpriteEntry", {}, {}, {ResizedSprite(random, uint32_t(i))}}
                                     : FileMember(random));
    NamePictures(random, level, random.Magnitude(3));
}

/// A stroke of the brush across the screen, in the design space (1024 x 768).
CLevelNode LongStroke(CFuzzRandom& random, const std::string& brush)
{
    const double y = double(random.Below(700));
    CLevelNode stroke{"DrawData", {{"version", "1.3.1"}}, {}, {}};
    stroke.children.push_back(Text("BrushFile", brush));
    stroke.children.push_back(CLevelNode{
        "Points", {}, {}, {Text("DrawData", "20," + Number(y) + ";1000," + Number(700 - y) + ";")}});
    return stroke;
}

void GiveBrush(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    static const char* const jitters[] = {"1", "1", "0.01", "0", "1000"};
    static const char* const repeats[] = {"4", "1", "0.5", "20", "0"};
    const size_t images = CountThatFits(random, MostBrushImages, budget / 2, 48);
    for (size_t i = 0; i < images; ++i)
        level.children.push_back(
            CLevelNode{"BrushImage", {{"image_file", BigPictureName(random, uint32_t(i))}}, {}, {}});
    level.Child("AngleJitter").text = random.Pick(jitters);
    level.Child("Repeat").text = random.Pick(repeats);
    if (random.OneIn(3))
        level.Child("ScatterVector") =
            Point("ScatterVector", double(random.Below(50)), double(random.Below(50)));
    // Strokes the level has are drawn with it, and bodies drawn with it across the screen.
    std::vector<CLevelNode*> strokes{&level};
    while (!strokes.empty())
    {
        CLevelNode* node = strokes.back();
        strokes.pop_back();
        if (node->name == "DrawData" && node->FindChild("BrushFile") && random.OneIn(2))
            node->Child("BrushFile").text = OwnName(random);
        for (CLevelNode& child : node->children)
            strokes.push_back(&child);
    }
    for (size_t i = random.Magnitude(8); i > 0; --i)
    {
        CLevelNode body = MakeElement(random, ElementKind::DrawnBody, 0, 0, 0);
        PlaceOnGrid(body, i);
        CLevelNode& drawing = body.Child("Gfx").Child("DrawingData");
        drawing.children.assign(1, LongStroke(random, OwnName(random)));
        ListAt(level, ListPath(ElementKind::DrawnBody)).children.push_back(std::move(body));
    }
}

/// The children of a recorded stroke: a square outline or a line of the side, screen pixels.
std::vector<CLevelNode> StrokeChildren(CFuzzRandom& random, double side)
{
    const double x = double(random.Below(700));
    const double y = double(random.Below(400));
    const bool line = random.OneIn(3);
    std::string points = Number(x) + "," + Number(y) + ";" + Number(x + side) + "," + Number(y) + ";";
    if (!line)
        points += Number(x + side) + "," + Number(y + side) + ";" + Number(x) + "," + Number(y + side) + ";" +
                  Number(x) + "," + Number(y + 1) + ";";
    const double bottom = line ? y : y + side;
    return {Point("RectMin", x, y),
            Point("RectMax", x + side, bottom),
            Point("PLeft", x, y),
            Point("PRight", x + side, y),
            Point("PTop", x, y),
            Point("PBottom", x, bottom),
            CLevelNode{"PathPoints", {}, {}, {Text("PData", points)}},
            CLevelNode{"SimplifiedPathPoints", {}, {}, {Text("PData", points)}}};
}

void GiveStroke(CFuzzRandom& random, CLevelNode& level)
{
    for (CLevelNode& child : StrokeChildren(random, double(Side(random, 4096))))
        level.Child(child.name) = std::move(child);
    const std::string load = "Game::DebugLoadShape( " + OwnName(random) + " )";
    const size_t count = random.Magnitude(12);
    AddStartScript(level, random.OneIn(3) ? "s = \"" + RepeatedStatement(load, count) +
                                                "; SetTimeout( s, 1 )\"; SetTimeout( s, 1 )"
                                          : RepeatedStatement(load, count));
}

CLevelNode RecordedAction(CFuzzRandom& random, size_t time, size_t side)
{
    CLevelNode action{"PlaybackData", {{"action", "2"}, {"time", std::to_string(time)}}, {}, {}};
    action.children.push_back(Point("Position", double(random.Below(800)), double(random.Below(480))));
    const uint32_t pick = random.Below(50);
    if (pick < 2)
        action.SetAttribute("action", pick == 0 ? "3" : "5");
    else if (pick < 10)
        action.SetAttribute("action", pick < 6 ? "1" : "4");
    else
        action.children.push_back(CLevelNode{"MousePath", {}, {}, StrokeChildren(random, double(side))});
    return action;
}

void GiveRecording(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    const size_t side = random.OneIn(3) ? Side(random, 4096) : random.Magnitude(60);
    const size_t actions =
        CountThatFits(random, MostActions, budget, LevelXmlSize(RecordedAction(random, 1, side)) + 8);
    const size_t perPass = random.Magnitude(30);
    for (size_t i = 0; i < actions; ++i)
        level.children.push_back(RecordedAction(random, 1 + i / perPass, side));
    AddStartScript(level,
                   std::string(random.OneIn(4) ? "Game::DebugOpenRecording( " : "Game::RecordingPlay( ") +
                       OwnName(random) + " )");
}

/// `t = "<statement>; SetTimeout( t, <delay> )"` armed `timers` times: the statement runs
/// every `delay` milliseconds (every pass for the shortest), as often as there are timers.
template <size_t N>
std::string SelfArmingTimers(CFuzzRandom& random, const std::string& statement, size_t timers,
                             const char* const (&delays)[N])
{
    const std::string arm = std::string("SetTimeout( t, ") + random.Pick(delays) + " )";
    return "t = \"" + statement + "; " + arm + "\"; " + RepeatedStatement(arm, timers);
}

void GiveElementFile(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    static const char* const types[] = {"show_always", "show_always", "hidden", "show_after_userpin"};
    level.SetAttribute("type", random.Pick(types));
    CLevelNode& drawing = level.Child("BackgroundDrawingData");
    const size_t strokes = ManyThatFit(random, MostElementStrokes, budget / 2, 160);
    for (size_t i = 0; i < strokes; ++i)
    {
        const double x = 200 + double(i * 7 % 380);
        const double y = 100 + double(i * 13 % 470);
        CLevelNode stroke = LongStroke(random, "data/gfx/skribo_brush.xml");
        stroke.Child("Points").Child("DrawData").text =
            Number(x) + "," + Number(y) + ";" + Number(x + 5) + "," + Number(y + 9) + ";";
        drawing.children.push_back(std::move(stroke));
    }
    // Elements naming the file, mostly each under an id of its own; or none, the file's
    // elements all added at play.
    const uint32_t when = random.Below(3);
    if (when != 0)
    {
        CLevelNode& elements = ListAt(level, ListPath(ElementKind::ExternalBackgroundElement));
        const size_t namers = random.OneIn(8) ? CountThatFits(random, MostNamers, budget / 2, 60)
                                              : ManyThatFit(random, MostElements, budget / 2, 60);
        const size_t ids = random.OneIn(4) ? random.Magnitude(8) : namers;
        for (size_t i = 0; i < namers; ++i)
            elements.children.push_back(
                CLevelNode{"ExternalBackgroundElement",
                           {{"filename", OwnName(random)}, {"id", "e" + std::to_string(i % ids)}},
                           {},
                           {}});
    }
    static const char* const everyPass[] = {"1", "1", "0", "17"};
    if (when != 1)
        AddStartScript(level,
                       SelfArmingTimers(random, "Game::BackgroundAddElement( " + OwnName(random) + ", e )",
                                        random.Magnitude(MostAddingTimers), everyPass));
}

/// A tutorial page showing the file: it ends as soon as a page may, at its time-out, or by an
/// event.
CLevelNode Page(CFuzzRandom& random, const std::string& image)
{
    static const char* const timeouts[] = {"0", "0", "1", "2500", "100000"};
    static const char* const events[] = {"event_draw_object", "event_access_menu", "event_draw_none", "x"};
    CLevelNode page{"TutorialPage", {{"image_filename", image}}, {}, {}};
    page.SetAttribute("timeout", random.Pick(timeouts));
    page.SetAttribute("use_timeout", random.OneIn(5) ? "0" : "1");
    if (random.OneIn(3))
        page.SetAttribute("event_trigger", random.Pick(events));
    return page;
}

void GiveTutorial(CFuzzRandom& random, CLevelNode& level, size_t budget)
{
    const size_t pages = ManyThatFit(random, MostPages, budget / 4, 80);
    for (size_t i = 0; i < pages; ++i)
        level.children.push_back(
            Page(random, random.OneIn(8) ? BigPictureName(random, uint32_t(i)) : OwnName(random)));
    // What each page shows: the level read as a collection of resized members, or as one.
    if (random.OneIn(3))
        GiveDescription(random, level, budget / 2);
    else
        GiveCollection(random, level, budget / 2);
    // Started again and again, each time once the first page shows, or every pass.
    static const char* const restarts[] = {"2100", "3600", "1"};
    const std::string start = "Game::TutorialStart( " + OwnName(random) + " )";
    AddStartScript(level,
                   random.OneIn(4) ? SelfArmingTimers(random, start, random.Magnitude(4), restarts) : start);
}
} // namespace

void GiveOwnFileRole(CFuzzRandom& random, CLevelNode& level, OwnFileRole role, size_t budget)
{
    switch (role)
    {
    case OwnFileRole::Description:
        return GiveDescription(random, level, budget);
    case OwnFileRole::Collection:
        return GiveCollection(random, level, budget);
    case OwnFileRole::Brush:
        return GiveBrush(random, level, budget);
    case OwnFileRole::Stroke:
        return GiveStroke(random, level);
    case OwnFileRole::Recording:
        return GiveRecording(random, level, budget);
    case OwnFileRole::ElementFile:
        return GiveElementFile(random, level, budget);
    default:
        return GiveTutorial(random, level, budget);
    }
}
} // namespace fuzz
