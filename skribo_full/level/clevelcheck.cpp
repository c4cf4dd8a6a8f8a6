// The check decides from a level's parts whether the level keeps within the reader's named
// bounds, and never reads the whole level.
//
// A part is what the reader reads on its own: the background, each star, wall pin, force
// object, user pin and rope, and each body. Reading a level makes each part's bodies, sprites
// and pictures in turn, and nothing one part makes depends on another (the editor's check
// reads without the set-up that joins pins and bodies). So what a level's read takes at its
// worst moment is at most what its parts take at their worst, added: the pictures one part
// holds while the next is read are at most the most it held, and pictures parts share (one
// picture file, one brush mask) are held once by the level but counted by each part. Each
// part is measured once by reading a level of that part alone, within the same bounds, and
// kept under a key of its content (a body's place left out: where it lies changes nothing
// its reading makes): an undo state after a stroke measures the one part that changed, and
// adds up the others. The counted elements, the elements and attributes and the bytes of the
// level's file add up exactly.
//
// The measuring read paints no stroke: painting is nearly all the cost of a level's read,
// and what a picture takes does not depend on what is painted on it. The stamps are charged
// as ever. Painting does make one kind of picture, the turned copies of brush masks (each
// mask's turn steps made once, then kept with the mask); the measure counts every turn step
// of each mask the level's brushes turn, once for the level. Rope pieces pick their sprite
// file at random: each file of the set is counted once for the level.
//
// The named bounds decide, not the backstop: its limits lie above what every bound together
// lets a level take, so a level within them always loads. A part that alone passes a bound
// (or meets the backstop in its own read) makes the level pass it too. Where the added
// measures come to more than the level's own read would take (a file two parts read is read
// once by the level; the read of files past the load's read budget is refused, and their
// pictures are never made), the check refuses a little more than the game, never less.
// Rejected: reading the whole level near a bound, to answer exactly (each read of a level at
// the picture budget took most of a second at every action, and held the level's pictures a
// second time); bounds worked out from the level's text without reading it (what pictures a
// sprite description, a brush or a turned body makes is only known by making them; an
// earlier count of that kind missed turned copies and files named in descriptions); and
// keeping the pictures of the edited world for the check (a picture the editor made as the
// author drew is not the one the reader makes).
//
// What a part takes of the picture budget depends on the pictures the process holds: a file
// already held is shared without a charge, by the edited world as by the whole level's read.
// The edited world holds the pictures of every part of the level it writes, so that a part's
// measure stays what a read of the whole level would take while its part is in it. The parts'
// keys also take in what else their reading depends on: the screen's size, whether force
// objects show their arrows, the options that size rope pieces and the background's drawing,
// the program folder and the graphics factory.
#include "skribo_full/level/clevelcheck.h"

#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/cphysicsserializer.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/level/levelversion.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>

namespace
{
/// What the level read to measure it is called, in the lines its reading writes.
constexpr const char* CheckedLevel = "(level being checked)";
/// The lists whose children the reader reads each on its own, under Level.
constexpr const char* ListSections[] = {"Collectables", "WallPins", "ForceObjects", "UserPins", "Ropes"};
constexpr const char* BodiesWrapper = "World/Bodies";
/// The lines a place of a body is written on: its start and end tags.
constexpr uint64_t PlaceLines = 2;
/// Parts kept besides those of the level being checked: the last states' parts, for an undo
/// and a redo, cost nothing to check again.
constexpr size_t KeptParts = 256;

/// A 64-bit hash of a sequence of words and texts: each word mixed in by a 128-bit product.
class CTreeHash
{
public:
    explicit CTreeHash(uint64_t seed) : myState(seed) {}

    void Add(uint64_t word)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(myState ^ word) * Multiplier;
        myState = uint64_t(product) ^ uint64_t(product >> 64);
    }
    void Add(std::string_view text)
    {
        Add(uint64_t(text.size()));
        size_t at = 0;
        for (; at + 8 <= text.size(); at += 8)
        {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            Add(word);
        }
        if (at < text.size())
        {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + at, text.size() - at);
            Add(word);
        }
    }
    void Add(const tulk::CTypedValue& value)
    {
        if (value.Holds<float>())
        {
            const float number = value.GetFloat();
            uint32_t bits = 0;
            std::memcpy(&bits, &number, sizeof(bits));
            Add(uint64_t(1) << 32 | bits);
        }
        else if (value.Holds<int>())
            Add(uint64_t(2) << 32 ^ uint64_t(uint32_t(value.GetInt())));
        else if (value.Holds<unsigned>())
            Add(uint64_t(3) << 32 ^ uint64_t(value.GetUnsigned()));
        else if (value.Holds<bool>())
            Add(uint64_t(4) << 32 ^ uint64_t(value.GetBool() ? 1 : 0));
        else if (value.Holds<tulk::CColor>())
            Add(uint64_t(5) << 32 ^ uint64_t(value.GetColor().Packed()));
        else if (value.IsEmpty())
            Add(uint64_t(6) << 32);
        else
        {
            Add(uint64_t(7) << 32);
            Add(std::string_view(value.GetString()));
        }
    }
    /// The node and everything below it: names, attributes, texts and the tree's shape; in
    /// place of `standIn` (and what lies below it) only a mark.
    void AddTree(const tulk::CXmlNode& node, const tulk::CXmlNode* standIn = nullptr)
    {
        if (&node == standIn)
        {
            Add(uint64_t(8) << 32);
            return;
        }
        Add(std::string_view(node.GetName()));
        Add(uint64_t(node.GetAttributeCount()));
        for (const tulk::CXmlAttribute& attribute : node.GetAttributes())
        {
            Add(std::string_view(attribute.first.GetString()));
            Add(attribute.second);
        }
        Add(std::string_view(node.GetText()));
        Add(uint64_t(node.GetChildCount()));
        for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
            AddTree(*child, standIn);
    }
    uint64_t Get() const { return myState; }

private:
    static constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    uint64_t myState;
};

tulk::CXmlNodePtr CloneTree(const tulk::CXmlNode& node)
{
    tulk::CXmlNodePtr copy = tulk::MakeXmlNode(node.GetName());
    copy->SetText(node.GetText());
    for (const tulk::CXmlAttribute& attribute : node.GetAttributes())
        copy->SetAttribute(attribute.first.GetString(), attribute.second);
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        copy->AddChild(CloneTree(*child));
    return copy;
}

/// Lines the writer writes for the node and everything below it: its start and end tags and
/// its text, each on a line of its own.
uint64_t CountLines(const tulk::CXmlNode& node)
{
    uint64_t lines = node.GetText().empty() ? 2 : 3;
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        lines += CountLines(*child);
    return lines;
}

/// The bytes of the lines written for the node itself (not its children) at the depth: each
/// line is indented by two blanks a level, the text one level deeper than the tags.
uint64_t OwnLineBytes(const tulk::CXmlNode& node, int depth)
{
    std::ostringstream stream;
    tulk::CXmlTextWriter writer;
    writer.WriteStartElement(node.GetName(), tulk::GetAttributeValues(node), stream);
    writer.WriteText(node.GetText(), stream);
    writer.WriteEndElement(node.GetName(), stream);
    const uint64_t lines = node.GetText().empty() ? 2 : 3;
    return uint64_t(stream.tellp()) + 2 * uint64_t(depth) * lines;
}

/// A body's place when it is only a place: where a body lies changes nothing of what its
/// reading makes, as long as the reader takes the place (a place too far out, or no number,
/// makes the reader put the body at the origin unturned). Only such a place is left out of the
/// body's key, so that a body dragged about is measured once: the body's one Position, of two
/// numbers no farther out than the reader takes (a unit of the file is less than a world unit).
const tulk::CXmlNode* PlainPosition(const tulk::CXmlNode& body)
{
    const tulk::CXmlNode* position = nullptr;
    for (const tulk::CXmlNode* child = body.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "Position")
            continue;
        if (position)
            return nullptr;
        position = child;
    }
    if (!position || position->GetChildCount() != 0 || !position->GetText().empty() ||
        position->GetAttributeCount() != 2)
        return nullptr;
    for (const char* axis : {"x", "y"})
    {
        const tulk::CTypedValue* value = position->GetAttribute(axis);
        if (!value || !value->Holds<float>() || !(std::fabs(value->GetFloat()) <= FarthestLevelUnits))
            return nullptr;
    }
    return position;
}

bool IsListSection(const std::string& name)
{
    for (const char* section : ListSections)
        if (name == section)
            return true;
    return false;
}
} // namespace

struct CLevelCheck::CTotals : CLevelCheck::CMeasures
{
    /// Adds an element that is no part (the level, a list section) without its children.
    void AddOwn(const tulk::CXmlNode& node, int depth)
    {
        bytes += OwnLineBytes(node, depth);
        xmlItems += 1 + node.GetAttributeCount();
    }

    /// Which shared pictures some part asks for (by mySharedPixels index).
    std::vector<bool> shared;
    /// The first refusal a part met alone.
    std::string refusal;
    size_t parts = 0;
};

// Keys of parts are content hashes; a seed of the check's own (where the process placed it)
// keeps a level made to collide with another part's key from being made once for all.
CLevelCheck::CLevelCheck() : mySeed(0x243F6A8885A308D3ull ^ uint64_t(reinterpret_cast<uintptr_t>(this))) {}

std::string CLevelCheck::FindRefusal(const tulk::CXmlNode& level)
{
    // The version the reader reads, as it reads it: only the current format's parts are known.
    std::string version = CurrentLevelVersion;
    {
        tulk::CXmlSerializer reader(const_cast<tulk::CXmlNode*>(&level), tulk::CXmlSerializer::Mode::Reading);
        tulk::SerializeAttribute(reader, "version", version);
    }
    if (GetLevelFormat(version) != LevelFormat::Current)
    {
        ++myWholeReads;
        return CSkriboLevel::FindRefusal(level);
    }
    const tulk::CTypedValue* versionValue = level.GetAttribute("version");
    myHasVersion = versionValue != nullptr;
    myVersion = versionValue ? versionValue->GetString() : std::string();
    CTreeHash context(mySeed);
    context.Add(uint64_t(myHasVersion));
    context.Add(std::string_view(myVersion));
    const tulk::CGfxSurface* screen = tulk::Gfx::GetScreen();
    context.Add(uint64_t(screen ? screen->GetWidth() : -1));
    context.Add(uint64_t(screen ? screen->GetHeight() : -1));
    context.Add(uint64_t(reinterpret_cast<uintptr_t>(tulk::Gfx::GetFactory())));
    context.Add(uint64_t(AreForceArrowsVisible()));
    // The options that shape what a read makes: the rope pieces, the background's drawing.
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    for (const float value : {options.ropeExtents.x, options.ropeExtents.y, options.ropeOverlap})
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        context.Add(bits);
    }
    context.Add(uint64_t(uint32_t(options.screenWidth)) << 32 | uint32_t(options.screenHeight));
    context.Add(std::string_view(tulk::GetProgramFolder()));
    myContext = context.Get();
    ++myChecks;

    CTotals totals;
    totals.shared.assign(mySharedPixels.size(), false);
    totals.AddOwn(level, 0);
    bool hasBackground = false;
    for (const tulk::CXmlNode* child = level.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const std::string& name = child->GetName();
        if (name == "Background")
        {
            // Only the first is read; a second one measured as read takes more, never less.
            AddPart(totals, child, "", true, 1);
            hasBackground = true;
        }
        else if (IsListSection(name))
        {
            totals.AddOwn(*child, 1);
            for (const tulk::CXmlNode* item = child->GetFirstChild(); item; item = item->GetNextSibling())
                AddPart(totals, item, name.c_str(), false, 2);
        }
        else if (name == "World")
        {
            totals.AddOwn(*child, 1);
            for (const tulk::CXmlNode* list = child->GetFirstChild(); list; list = list->GetNextSibling())
            {
                if (list->GetName() != "Bodies")
                {
                    AddPart(totals, list, nullptr, false, 2);
                    continue;
                }
                totals.AddOwn(*list, 2);
                for (const tulk::CXmlNode* body = list->GetFirstChild(); body; body = body->GetNextSibling())
                    AddPart(totals, body, BodiesWrapper, false, 3);
            }
        }
        else
            AddPart(totals, child, nullptr, false, 1);
    }
    // A level without a background shows the paper.
    if (!hasBackground)
        AddPart(totals, nullptr, "", true, 0);
    int64_t sharedPixels = 0;
    for (size_t index = 0; index < totals.shared.size(); ++index)
        sharedPixels += totals.shared[index] ? mySharedPixels[index] : 0;
    Prune(totals.parts);
    return DescribeTotals(totals, totals.heldPixels + sharedPixels);
}

std::string CLevelCheck::DescribeTotals(const CTotals& totals, int64_t heldPixels)
{
    // In the reader's order: the file's size, what it counts before reading, what a part
    // passes alone, then what the parts' pictures and ropes come to together.
    if (totals.bytes > CSkriboLevel::MaxFileBytes)
        return CSkriboLevel::DescribeFileSize(totals.bytes).holds;
    CSkriboLevel::CElementCounts counts;
    counts.bodies = totals.bodies;
    counts.objects = totals.objects;
    counts.backgroundElements = totals.elements;
    counts.xmlItems = totals.xmlItems;
    if (std::string counted = CSkriboLevel::DescribeCountsOverrun(counts).holds; !counted.empty())
        return counted;
    if (!totals.refusal.empty())
        return totals.refusal;
    const std::pair<tulk::CPictureAccount::Meter, int64_t> pictures[] = {
        {tulk::CPictureAccount::Held, heldPixels},
        {tulk::CPictureAccount::Shown, totals.shownPixels},
        {tulk::CPictureAccount::Painted, totals.paintedPixels},
    };
    const std::shared_ptr<tulk::CPictureAccount> budget = CDrawingBudget::NewLevelAccount(CheckedLevel);
    for (const auto& [meter, pixels] : pictures)
        if (pixels > budget->GetLimit(meter))
            return CSkriboLevel::DescribePicturesOverrun(budget->DescribeLimit(meter)).holds;
    // The reader adds its ropes' pieces rope by rope in the file's order, as the parts are.
    if (totals.ropePieces > CSkriboLevel::MaxRopePieces)
        return CSkriboLevel::DescribeRopesOverrun().holds;
    return std::string();
}

void CLevelCheck::AddPart(CTotals& totals, const tulk::CXmlNode* part, const char* wrapper, bool paper,
                          int depth)
{
    CTreeHash key(myContext);
    key.Add(std::string_view(wrapper ? wrapper : "-"));
    key.Add(uint64_t(paper));
    const tulk::CXmlNode* place =
        part && wrapper && std::string_view(wrapper) == BodiesWrapper ? PlainPosition(*part) : nullptr;
    if (part)
        key.AddTree(*part, place);
    auto found = myParts.find(key.Get());
    if (found == myParts.end())
        found = myParts.emplace(key.Get(), Measure(part, wrapper, paper, place)).first;
    CPartCost& cost = found->second;
    cost.lastCheck = myChecks;
    ++totals.parts;
    totals.bytes += cost.bytes + 2 * uint64_t(depth) * cost.lines;
    if (place)
        totals.bytes += PlaceBytes(*place) + 2 * uint64_t(depth + 1) * PlaceLines;
    totals.xmlItems += cost.xmlItems;
    totals.bodies += cost.bodies;
    totals.objects += cost.objects;
    totals.elements += cost.elements;
    totals.heldPixels += cost.heldPixels;
    totals.shownPixels += cost.shownPixels;
    totals.paintedPixels += cost.paintedPixels;
    totals.ropePieces += cost.ropePieces;
    if (totals.refusal.empty())
        totals.refusal = cost.refusal;
    for (const size_t index : cost.shared)
    {
        if (index >= totals.shared.size())
            totals.shared.resize(index + 1, false);
        totals.shared[index] = true;
    }
}

uint64_t CLevelCheck::PlaceBytes(const tulk::CXmlNode& place)
{
    uint64_t key = 0;
    for (const char* axis : {"x", "y"})
    {
        const float value = place.GetAttribute(axis)->GetFloat();
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        key = key << 32 | bits;
    }
    auto found = myPlaceBytes.find(key);
    if (found == myPlaceBytes.end())
    {
        // Places are few: the level's, and those of its last states.
        if (myPlaceBytes.size() > 2 * KeptParts + 4 * myParts.size())
            myPlaceBytes.clear();
        found = myPlaceBytes.emplace(key, OwnLineBytes(place, 0)).first;
    }
    return found->second;
}

CLevelCheck::CPartCost CLevelCheck::Measure(const tulk::CXmlNode* part, const char* wrapper, bool paper,
                                            const tulk::CXmlNode* place)
{
    CPartCost cost;
    // The part alone in a level of the same version, inside the elements it lies in.
    tulk::CXmlNodePtr level = tulk::MakeXmlNode("Level");
    if (myHasVersion)
        level->SetAttribute("version", tulk::CTypedValue(myVersion));
    tulk::CXmlNode* parent = level.get();
    for (std::string_view path = wrapper ? wrapper : ""; !path.empty();)
    {
        const size_t slash = path.find('/');
        parent = parent->AddChild(tulk::MakeXmlNode(path.substr(0, slash)));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (part)
    {
        parent->AddChild(CloneTree(*part));
        cost.bytes = tulk::WriteXmlString(*part).size();
        cost.xmlItems = CSkriboLevel::CountElements(*part).xmlItems;
        cost.lines = CountLines(*part);
        // The place is counted apart, as the part's key leaves it out.
        if (place)
        {
            cost.bytes -= OwnLineBytes(*place, 1);
            cost.lines -= PlaceLines;
        }
    }
    const CSkriboLevel::CElementCounts counts = CSkriboLevel::CountElements(*level);
    cost.bodies = counts.bodies;
    cost.objects = counts.objects;
    cost.elements = counts.backgroundElements;
    // Elements the reader does not read take only their place in the file.
    if (!wrapper)
        return cost;
    ++myPartsMeasured;
    const CSkriboLevel::CReadMeasure measure = CSkriboLevel::MeasureRead(*level, paper);
    cost.heldPixels = measure.heldPixels;
    cost.shownPixels = measure.shownPixels;
    cost.paintedPixels = measure.paintedPixels;
    cost.ropePieces = measure.ropePieces;
    cost.refusal = measure.refusal;
    for (const auto& [what, pixels] : measure.sharedPixels)
    {
        const auto [entry, added] = mySharedIndex.emplace(what, mySharedPixels.size());
        if (added)
            mySharedPixels.push_back(pixels);
        mySharedPixels[entry->second] = std::max(mySharedPixels[entry->second], pixels);
        cost.shared.push_back(entry->second);
    }
    return cost;
}

void CLevelCheck::Prune(size_t partsMet)
{
    if (myParts.size() <= 2 * partsMet + KeptParts)
        return;
    for (auto it = myParts.begin(); it != myParts.end();)
        it = it->second.lastCheck != myChecks ? myParts.erase(it) : std::next(it);
}
