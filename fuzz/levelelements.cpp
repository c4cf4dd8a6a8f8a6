/*
 * Builds pieces of level XML as CLevelNode trees for the level mutator: a small starting level,
 * one element of each ElementKind with random choices from CFuzzRandom, the list path each kind
 * belongs under, and grid places for positions. Fixed XML templates are read through ReadLevelXml,
 * while small nodes are built directly. An element made by MakeElement goes under the list
 * ListPath names, which ListAt reaches through Child, the same call MakeLevel uses to lay the
 * lists out in the game's order. Scripts come from MakeScript within the budget the caller passes.
 */
#include "fuzz/levelelements.h"

#include <cstdio>

namespace fuzz
{
namespace
{
/// The lists of a level in the order the game writes them.
const char* const LevelLists[] = {"Events",       "Background", "Collectables", "WallPins",
                                  "ForceObjects", "UserPins",   "World",        "Ropes"};

// "%g" gives short forms with six significant digits: 1.25f becomes "1.25" and -15.0f becomes
// "-15".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

CLevelNode Parsed(const std::string& text)
{
    // The templates below are well formed; a reader that gave nothing would be a fault here.
    std::optional<CLevelNode> node = ReadLevelXml(text);
    // A failed read answers an empty Level node rather than nothing, so callers always get a node.
    return node ? std::move(*node) : CLevelNode{"Level", {}, {}, {}};
}

CLevelNode Element(const std::string& name, const std::string& text)
{
    return CLevelNode{name, {}, text, {}};
}

CLevelNode Point(const std::string& name, float x, float y)
{
    return CLevelNode{name, {{"x", Number(x)}, {"y", Number(y)}}, {}, {}};
}

// A fixed body gets density 0, a moving one 1; half the time the shape is type 0 with radius 0.6,
// otherwise type 2 with four vertices making a 1 by 0.8 box.
std::string ShapeXml(CFuzzRandom& random, bool fixed)
{
    const std::string density = fixed ? "0" : "1";
    if (random.OneIn(2))
        return "<Shapes><Shape shape_type=\"0\"><Density>" + density +
               "</Density><Radius>0.6</Radius></Shape></Shapes>";
    return "<Shapes><Shape shape_type=\"2\"><Density>" + density +
           "</Density><Vertices><Vertex x=\"-0.5\" y=\"-0.4\"/><Vertex x=\"0.5\" y=\"-0.4\"/>"
           "<Vertex x=\"0.5\" y=\"0.4\"/><Vertex x=\"-0.5\" y=\"0.4\"/></Vertices></Shape></Shapes>";
}

/// A stroke of the default brush through two design-space points near the element's place.
CLevelNode Drawing(const std::string& name)
{
    return Parsed("<" + name +
                  "><DrawData version=\"1.3.1\"><BrushFile>data/gfx/skribo_brush.xml</BrushFile>"
                  "<Points><DrawData>0,0;30,20;</DrawData></Points></DrawData></" +
                  name + ">");
}

// Position goes first and Gfx last, with DrawingData as Gfx's last child; MakeElement relies on
// that order when it edits the body.
CLevelNode Body(CFuzzRandom& random, float x, float y, const std::string& tag, bool fixed)
{
    CLevelNode body = Parsed("<Body linearDamping=\"0\" angularDamping=\"0\"><Rotation>0</Rotation>" +
                             ShapeXml(random, fixed) + "</Body>");
    body.children.insert(body.children.begin(), Point("Position", x, y));
    CLevelNode gfx{"Gfx", {{"type", "drawing_collection"}}, {}, {Element("GameSpecificData", tag)}};
    gfx.children.push_back(Drawing("DrawingData"));
    body.children.push_back(std::move(gfx));
    return body;
}

// The rule's time_out is 0 or 100, and its script keeps within scriptBudget.
CLevelNode ScriptRule(CFuzzRandom& random, size_t scriptBudget)
{
    CLevelNode rule{
        "OnCollision", {{"limit_type", "0"}, {"time_out", random.OneIn(2) ? "0" : "100"}}, {}, {}};
    rule.children.push_back(Element("ExecuteScript", MakeScript(random, CScriptContext{{}, scriptBudget})));
    return rule;
}
} // namespace

// Every kind not named below, including the four body kinds MakeElement builds, goes under
// World/Bodies.
const char* ListPath(ElementKind kind)
{
    switch (kind)
    {
    case ElementKind::Star:
        return "Collectables";
    case ElementKind::UserPin:
        return "UserPins";
    case ElementKind::WallPin:
        return "WallPins";
    case ElementKind::ForceObject:
        return "ForceObjects";
    case ElementKind::Rope:
        return "Ropes";
    case ElementKind::BackgroundElement:
    case ElementKind::ExternalBackgroundElement:
        return "Background/BackgroundHandler";
    case ElementKind::Event:
        return "Events";
    default:
        return "World/Bodies";
    }
}

// Walks the path one slash at a time: "World/Bodies" takes "World" (start 0, slash 5), then
// "Bodies" (start 6, slash 12), and stops at start 13.
CLevelNode& ListAt(CLevelNode& level, const std::string& path)
{
    CLevelNode* node = &level;
    for (size_t start = 0; start <= path.size();)
    {
        const size_t slash = std::min(path.find('/', start), path.size());
        node = &node->Child(path.substr(start, slash - start));
        start = slash + 1;
    }
    return *node;
}

CLevelNode MakeElement(CFuzzRandom& random, ElementKind kind, float x, float y, size_t scriptBudget)
{
    switch (kind)
    {
    case ElementKind::PictureBody:
    {
        CLevelNode body = Body(random, x, y, "removeable", random.OneIn(2));
        // Gfx is the body's last child, as Body builds it.
        CLevelNode& gfx = body.children.back();
        gfx.SetAttribute("type", "file");
        // Replaces the DrawingData child with a picture file name, making the body a picture
        // rather than a drawing.
        gfx.children.back() = Element("GfxFilename", PickFileName(random, FileKind::Picture));
        // The picture's own turn on its body, which a number tweak may make extreme.
        if (random.OneIn(3))
            gfx.children.insert(gfx.children.begin(), Element("InitialRotation", "0.5"));
        return body;
    }
    case ElementKind::DrawnBody:
        return Body(random, x, y, random.OneIn(2) ? "removeable" : "", random.OneIn(2));
    case ElementKind::ScriptedBody:
    {
        CLevelNode body = Body(random, x, y, "floor", true);
        CLevelNode listener{
            "CollisionListener", {{"type", "scripted"}}, {}, {ScriptRule(random, scriptBudget)}};
        // The scripted listener is added to Gfx, after the drawing data.
        body.children.back().children.push_back(std::move(listener));
        return body;
    }
    case ElementKind::Cannon:
    {
        CLevelNode body = Body(random, x, y, "cannon", true);
        body.children.back().children.push_back(
            Parsed("<CollisionListener type=\"cannon\"><RelativePosition x=\"1.5\" y=\"0\"/>"
                   "<ExplosionRadius>3</ExplosionRadius><ExplosionForce>300</ExplosionForce><ExplosionTime>" +
                   std::string(random.OneIn(2) ? "0" : "500") + "</ExplosionTime></CollisionListener>"));
        return body;
    }
    case ElementKind::Star:
        return CLevelNode{"Collectable",
                          {{"gfx_file", "data/gfx/collectable.xml"}},
                          {},
                          {Point("Position", x, y), Element("Radius", "1")}};
    case ElementKind::UserPin:
        return CLevelNode{"UserPin",
                          {{"gfx_file", "data/gfx/game_pin_01.xml"}, {"removeable", "1"}},
                          {},
                          {Point("Position", x, y), Element("Radius", "0.35")}};
    case ElementKind::WallPin:
        return CLevelNode{"WallPin",
                          {{"gfx_file", "data/gfx/pin_02.xml"}},
                          {},
                          {Point("Position", x, y), Element("Radius", "0.3")}};
    case ElementKind::ForceObject:
        return CLevelNode{
            "ForceObject", {}, {}, {Point("ForcePosition", x, y), Point("ForceDirection", 0, -5)}};
    case ElementKind::Rope:
        // Two rope vertices 3 units apart in x: x 2 and y 1 give "2,1;5,1;".
        return Parsed("<RopeBody game_specific=\"da_rope_" + std::to_string(random.Below(9)) +
                      "\"><Color r=\"90\" g=\"60\" b=\"30\" a=\"255\"/><RopeData><Vertices>" + Number(x) +
                      "," + Number(y) + ";" + Number(x + 3) + "," + Number(y) +
                      ";</Vertices></RopeData></RopeBody>");
    case ElementKind::BackgroundElement:
    {
        static const char* const types[] = {"show_always", "show_after_userpin", "hide_after_userpin",
                                            "hidden"};
        // Every background element made here has the id "e1".
        CLevelNode element{"BackgroundElement", {{"id", "e1"}, {"type", random.Pick(types)}}, {}, {}};
        element.children.push_back(Drawing("BackgroundDrawingData"));
        element.children.push_back(
            Element("BackgroundFile", PickFileName(random, FileKind::SpriteDescription)));
        return element;
    }
    case ElementKind::ExternalBackgroundElement:
    {
        // Half the time it names a level file, otherwise a sprite description.
        const FileKind kind = random.OneIn(2) ? FileKind::Level : FileKind::SpriteDescription;
        return CLevelNode{
            "ExternalBackgroundElement", {{"filename", PickFileName(random, kind)}, {"id", "e1"}}, {}, {}};
    }
    default:
    {
        // "event_startup" fills two of the four slots Pick chooses from.
        static const char* const events[] = {"event_startup", "event_startup", "event_drawanobject",
                                             "event_levelend"};
        CLevelNode event{"OnEvent", {{"event", random.Pick(events)}}, {}, {}};
        event.children.push_back(
            Element("ExecuteScript", MakeScript(random, CScriptContext{{}, scriptBudget})));
        return event;
    }
    }
}

// Lays out all eight lists in writing order, then a fixed ground body at (0, 4.8), a moving ball
// at (-2, 0) and a star at (6, 3).
CLevelNode MakeLevel(CFuzzRandom& random)
{
    CLevelNode level{"Level", {{"version", "1.7.0"}}, {}, {}};
    for (const char* list : LevelLists)
        level.Child(list);
    CLevelNode& bodies = ListAt(level, "World/Bodies");
    bodies.children.push_back(Body(random, 0, 4.8f, "", true));
    bodies.children.push_back(Body(random, -2, 0, "da_ball", false));
    ListAt(level, "Collectables").children.push_back(MakeElement(random, ElementKind::Star, 6, 3, 0));
    return level;
}

CLevelNode* FindPosition(CLevelNode& element)
{
    CLevelNode* position = element.FindChild("Position");
    return position ? position : element.FindChild("ForcePosition");
}

// A 25 by 14 grid of 350 places: i = 27 gives column 2 and row 1, so x -12.5 and y -7; i = 350
// wraps back to the place of i = 0. An element with neither Position nor ForcePosition is left
// unchanged.
void PlaceOnGrid(CLevelNode& element, size_t i)
{
    constexpr size_t Columns = 25;
    constexpr size_t Rows = 14;
    if (CLevelNode* position = FindPosition(element))
    {
        position->SetAttribute("x", Number(-15.0f + 1.25f * float(i % Columns)));
        position->SetAttribute("y", Number(-8.0f + float(i / Columns % Rows)));
    }
}
} // namespace fuzz
