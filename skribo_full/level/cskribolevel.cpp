#include "skribo_full/level/cskribolevel.h"

#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/level/cphysicsserializer.h"
#include "skribo_full/level/ilevelbodybuilder.h"
#include "skribo_full/level/levelversion.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"
#include "tulk/xml/xmlfilecheck.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace
{
/// The loading bar once a file is read.
constexpr int LoadedProgress = 90;
constexpr const char* RopeTagPart = "da_rope";

/// What a level read only to learn whether the game would take it is called in its lines.
constexpr const char* CheckedLevelName = "(level being checked)";

/// A file without any element, as a refusal names it for the player.
constexpr const char* NoLevelBound = "no level in its file";

/// A file or tree of too many elements and attributes (the reader stops counting at the bound),
/// or a tree of `items` of them.
CSkriboLevel::COverrun DescribeXmlItems(size_t items = 0)
{
    const std::string bound = std::to_string(MaxLevelXmlItems);
    return {items == 0 ? "more than " + bound + " elements and attributes"
                       : std::to_string(items) + " elements and attributes, more than " + bound,
            "too many elements"};
}

/// Adds the counted elements in the tree below `node` (the tree's depth is bounded by its
/// reader).
void AddCountedElements(const tulk::CXmlNode& node, CSkriboLevel::CElementCounts& counts)
{
    constexpr std::string_view objects[] = {"Collectable", "UserPin", "WallPin", "ForceObject"};
    constexpr std::string_view elements[] = {"BackgroundElement", "ExternalBackgroundElement"};
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const std::string& name = child->GetName();
        counts.xmlItems += 1 + child->GetAttributeCount();
        counts.bodies += name == "Body" ? 1 : 0;
        counts.objects +=
            std::find(std::begin(objects), std::end(objects), name) != std::end(objects) ? 1 : 0;
        counts.backgroundElements +=
            std::find(std::begin(elements), std::end(elements), name) != std::end(elements) ? 1 : 0;
        AddCountedElements(*child, counts);
    }
}

/// About how many pieces the ropes make: their lines' length over the piece length, added
/// rope by rope (so that the editor's check, which adds what each rope makes, adds the same).
double EstimatedRopePieces(const std::vector<CRopeData>& ropes)
{
    const double pieceLength = std::max(0.001f, GetGameOptions().GetGameplay().ropeExtents.x);
    double pieces = 0.0;
    for (const CRopeData& rope : ropes)
    {
        double ropePieces = 0.0;
        for (size_t i = 1; i < rope.points.size(); ++i)
            ropePieces += double((rope.points[i] - rope.points[i - 1]).Length()) / pieceLength;
        pieces += ropePieces;
    }
    return pieces;
}

/// Reads every rope sprite file the ropes' pieces may pick (each of its colour's set), so that
/// the current account notes each by its file: a piece shows one of its set picked at random,
/// and a read of a level holding the rope may pick another.
void ReadRopeSpriteFiles(const std::vector<CRopeData>& ropes)
{
    for (const CRopeData& rope : ropes)
        for (int index = 1; index <= CPhysicsTask::RopeSpriteCount; ++index)
            tulk::CSharedPtr<tulk::CSprite>(
                tulk::GetSpriteFactory().LoadSprite(CPhysicsTask::RopeSpriteFile(rope.color, index)));
}

/// Runs `part` inside the child element `name`: writing makes it, reading only when present.
template <class Part> void InElement(tulk::CXmlSerializer& serializer, const char* name, Part part)
{
    if (!serializer.BeginNode(name))
        return;
    part(serializer);
    serializer.EndNode(name);
}
} // namespace

CSkriboLevel::CSkriboLevel(CPhysicsTask& task)
    : myTask(task), myTaskBuilder(task), myVersion(CurrentLevelVersion)
{
    myTask.AddTaskListener(this);
}

CSkriboLevel::~CSkriboLevel()
{
    myTask.RemoveTaskListener(this);
}

void CSkriboLevel::OnLevelCleared()
{
    myBackground.Clear();
    myEventsText.clear();
    myRopes.clear();
    myLegacyBodies.clear();
    myVersion = CurrentLevelVersion;
}

void CSkriboLevel::AddToLevelPicture(CSkriboDrawingGroup& picture) const
{
    if (const CSkriboDrawingGroup* strokes = myBackground.GetDrawing())
        AddDrawingToGroup(picture, CloneDrawingData(strokes));
}

void CSkriboLevel::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        serializer.SetAttribute("version", tulk::CTypedValue(CurrentLevelVersion));
        WriteEvents(serializer);
        tulk::SerializeObject(serializer, "Background", myBackground);
        InElement(serializer, "Collectables", [this](auto& s) { SerializeCollectableList(s, myTask); });
        InElement(serializer, "WallPins", [this](auto& s) { SerializeWallPinList(s, myTask); });
        InElement(serializer, "ForceObjects", [this](auto& s) { SerializeForceObjectList(s, myTask); });
        InElement(serializer, "UserPins", [this](auto& s) { SerializeUserPinList(s, myTask); });
        InElement(serializer, "World",
                  [this](auto& s) { SerializeBodies(s, *myTask.GetWorld(), myTask.GetGroundBody()); });
        InElement(serializer, "Ropes", [this](auto& s) { WriteRopes(s); });
        return;
    }
    std::string version = CurrentLevelVersion;
    tulk::SerializeAttribute(serializer, "version", version);
    myTask.ClearLevel();
    myVersion = version;
    if (GetLevelFormat(version) != LevelFormat::Current)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] The current file is in older version of the game");
        tulk::LogLine(tulk::LogWarning, "[WARNING] This might cause some problems.");
        ReadLegacy(serializer);
    }
    else
        ReadCurrent(serializer);
    // The screen behind the level is the level's own, also when its file names no background.
    if (myShowsPaper)
        myBackground.ShowPaperIfBare();
}

void CSkriboLevel::ReadCurrent(tulk::CXmlSerializer& serializer)
{
    if (HasLevelEvents(myVersion))
        ReadEvents(serializer);
    tulk::SerializeObject(serializer, "Background", myBackground);
    InElement(serializer, "Collectables", [this](auto& s) { SerializeCollectableList(s, myTask); });
    InElement(serializer, "WallPins", [this](auto& s) { SerializeWallPinList(s, myTask); });
    InElement(serializer, "ForceObjects", [this](auto& s) { SerializeForceObjectList(s, myTask); });
    InElement(serializer, "UserPins", [this](auto& s) { SerializeUserPinList(s, myTask); });
    InElement(serializer, "World",
              [this](auto& s) { SerializeBodies(s, *myTask.GetWorld(), myTask.GetGroundBody()); });
    // A rope's ends join the user pins they lie on as the rope is built, so the pins take their
    // bodies first; otherwise the level's ropes would fall free of their pins.
    if (myTask.GetSetUpAfterLoad())
        myTask.GetUserPins().AttachAllPins();
    InElement(serializer, "Ropes", [this](auto& s) { ReadRopes(s); });
    myTask.ApplyDefaultRestitution(HasRestitutionForAllBodies(myVersion));
    if (myTask.GetSetUpAfterLoad())
    {
        myTask.StoreResetPositions();
        SetUpAfterLoad();
    }
}

void CSkriboLevel::ReadLegacy(tulk::CXmlSerializer& serializer)
{
    const LevelFormat format = GetLevelFormat(myVersion);
    if (format == LevelFormat::Version121)
        tulk::SerializeObject(serializer, "Background", myBackground);
    else
    {
        std::string spriteName;
        tulk::SerializeElement(serializer, "Background", spriteName);
        myBackground.LoadImage(spriteName);
    }
    if (format == LevelFormat::Version11)
    {
        // Version 1.1 keeps its stars directly under Level.
        SerializeCollectableList(serializer, myTask);
    }
    else
    {
        InElement(serializer, "Collectables", [this](auto& s) { SerializeCollectableList(s, myTask); });
        InElement(serializer, "WallPins", [this](auto& s) { SerializeWallPinList(s, myTask); });
        InElement(serializer, "UserPins", [this](auto& s) { SerializeUserPinList(s, myTask); });
    }
    myLegacyBodies = ReadLegacyWorld(serializer.HasChild("World") ? serializer.GetChild("World") : nullptr);
    if (myBuilder)
        AddLegacyBodiesToWorld(*myBuilder, myLegacyBodies);
    else if (!myLegacyBodies.empty())
        tulk::LogLine(tulk::LogWarning, "[WARNING] level of version " + myVersion + ": " +
                                            std::to_string(myLegacyBodies.size()) +
                                            " bodies not made: no body builder");
    if (format != LevelFormat::Version11 && myTask.GetSetUpAfterLoad())
        SetUpAfterLoad();
}

void CSkriboLevel::SetUpAfterLoad()
{
    myTask.CreateWallPinJoints();
    myTask.GetUserPins().AttachAllPins();
}

void CSkriboLevel::ReadEvents(tulk::CXmlSerializer& serializer)
{
    if (!serializer.HasChild("Events"))
        return;
    if (myEvents)
    {
        InElement(serializer, "Events", myEvents);
        return;
    }
    myEventsText = tulk::WriteXmlString(*serializer.GetChild("Events"), true);
}

void CSkriboLevel::WriteEvents(tulk::CXmlSerializer& serializer)
{
    if (myEvents)
        InElement(serializer, "Events", myEvents);
    else if (tulk::CXmlNodePtr events = tulk::ReadXmlString(myEventsText))
        serializer.AddChild(std::move(events));
    else
        InElement(serializer, "Events", [](auto&) {});
}

void CSkriboLevel::ReadRopes(tulk::CXmlSerializer& serializer)
{
    SerializeRopeList(serializer, myRopes);
    if (!myBuilder)
        return;
    // Each piece is a body of its own: the level is refused before any is made.
    myRopesTooLong = EstimatedRopePieces(myRopes) > MaxRopePieces;
    if (myRopesTooLong)
        return;
    for (const CRopeData& rope : myRopes)
        myBuilder->BuildRope(rope.points, rope.color, rope.tag);
}

void CSkriboLevel::WriteRopes(tulk::CXmlSerializer& serializer)
{
    if (!myBuilder)
    {
        SerializeRopeList(serializer, myRopes);
        return;
    }
    std::vector<b2Body*> bodies;
    for (b2Body* body = myTask.GetWorld()->GetBodyList(); body; body = body->GetNext())
        bodies.push_back(body);
    std::reverse(bodies.begin(), bodies.end());
    std::vector<CRopeData> ropes;
    for (b2Body* body : bodies)
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge || bridge->GetTag().find(RopeTagPart) == std::string::npos)
            continue;
        const std::string& tag = bridge->GetTag();
        if (std::any_of(ropes.begin(), ropes.end(),
                        [&tag](const CRopeData& rope) { return rope.tag == tag; }))
            continue;
        CRopeData rope;
        if (!myBuilder->GetRopePoints(tag, rope.points))
            continue;
        rope.tag = tag;
        rope.color = bridge->GetColor();
        ropes.push_back(std::move(rope));
    }
    SerializeRopeList(serializer, ropes);
}

bool CSkriboLevel::LoadLevel(const std::string& fileName)
{
    return LoadWithinWork(fileName, [this, &fileName] { return ReadLevelFile(fileName); });
}

bool CSkriboLevel::ReadLevelFile(const std::string& fileName)
{
    const std::optional<uint64_t> size = tulk::GetXmlFileSize(fileName);
    if (size && *size > MaxFileBytes)
    {
        myCutShort = false;
        myRootName.clear();
        Refuse(fileName, DescribeFileSize(*size));
        return false;
    }
    const tulk::CXmlItemBound xmlItems(MaxLevelXmlItems);
    const tulk::CCheckedXmlFile file = tulk::ReadCheckedXmlFile(fileName);
    if (file.pastItemBound)
    {
        myCutShort = false;
        myRootName.clear();
        Refuse(fileName, DescribeXmlItems());
        return false;
    }
    myCutShort = file.root && !file.complete;
    myRootName = file.root ? file.root->GetName() : std::string();
    if (!file.root)
    {
        myRefusal = NoLevel;
        myRefusedBound = NoLevelBound;
        return false;
    }
    if (myCutShort)
        tulk::LogLine(tulk::LogWarning,
                      "[WARNING] level '" + fileName +
                          "' ends before its root element closes; what could be read is loaded");
    if (!ReadWithinLimits(*file.root, fileName))
        return false;
    tulk::Gfx::AdvanceLoadingProgress(LoadedProgress);
    return true;
}

bool CSkriboLevel::LoadLevelFromXml(const tulk::CXmlNode* node, const std::string& name)
{
    myCutShort = false;
    myRefusal = node ? std::string() : NoLevel;
    myRefusedBound = node ? std::string() : NoLevelBound;
    return node && LoadWithinWork(name, [this, node, &name] { return ReadWithinLimits(*node, name); });
}

bool CSkriboLevel::LoadWithinWork(const std::string& name, const std::function<bool()>& read)
{
    tulk::CWorkLedger& work = myTask.GetWorkLedger();
    work.Begin("level '" + name + "'");
    bool loaded = false;
    {
        const tulk::CWorkWindow window(work, tulk::CWorkWindow::Kind::Load);
        loaded = read();
    }
    // Whatever the reading made, and however far it got, a load past the backstop is refused
    // (a level refused for a bound of its own already said why).
    const bool refusedAlready = !loaded && !myRefusal.empty() && myRefusal != NoLevel;
    if (!work.IsStopped() || refusedAlready)
        return loaded;
    Refuse(name, DescribeStoppedWork(work));
    return false;
}

CSkriboLevel::COverrun CSkriboLevel::DescribeStoppedWork(const tulk::CWorkLedger& work)
{
    return {"work that asks for " + work.DescribeCause(), DescribeWorkBound(work)};
}

std::string CSkriboLevel::DescribeWorkBound(const tulk::CWorkLedger& work)
{
    switch (work.GetCause())
    {
    case tulk::CWorkLedger::Cause::Memory:
        return "too much memory";
    case tulk::CWorkLedger::Cause::LoadTime:
        return "too slow to load";
    case tulk::CWorkLedger::Cause::FrameTime:
        return "too slow to play";
    case tulk::CWorkLedger::Cause::End:
        return "the game is ending";
    case tulk::CWorkLedger::Cause::None:
        break;
    }
    return std::string();
}

std::string CSkriboLevel::FindRefusal(const tulk::CXmlNode& level)
{
    // The file the element would be written as must pass the size check a reader makes first.
    if (const size_t bytes = tulk::WriteXmlString(level).size(); bytes > MaxFileBytes)
        return DescribeFileSize(bytes).holds;
    // Every world's level clears the process's collision-pair table, this one's too: the
    // entries of the worlds in play come back once it is gone.
    const CCollisionPairTable pairs = GetCollisionPairTable();
    std::string refusal;
    {
        CPhysicsTask task;
        task.SetSetUpAfterLoad(false);
        CSkriboLevel reader(task);
        tulk::CWorkLedger& work = task.GetWorkLedger();
        work.Begin(CheckedLevelName);
        {
            const tulk::CWorkWindow window(work, tulk::CWorkWindow::Kind::Load);
            refusal = reader.ReadOverrun(level, CheckedLevelName).holds;
        }
        if (refusal.empty() && work.IsStopped())
            refusal = DescribeStoppedWork(work).holds;
    }
    GetCollisionPairTable() = pairs;
    return refusal;
}

CSkriboLevel::CElementCounts CSkriboLevel::CountElements(const tulk::CXmlNode& node)
{
    CElementCounts counts;
    counts.xmlItems = 1 + node.GetAttributeCount();
    AddCountedElements(node, counts);
    return counts;
}

CSkriboLevel::CReadMeasure CSkriboLevel::MeasureRead(const tulk::CXmlNode& level, bool paper)
{
    const CCollisionPairTable pairs = GetCollisionPairTable();
    CReadMeasure measure;
    {
        CPhysicsTask task;
        task.SetSetUpAfterLoad(false);
        CSkriboLevel reader(task);
        reader.myShowsPaper = paper;
        const CUnpaintedStrokesScope unpainted;
        // A part is a load of its own under the backstop: past it the part is refused as the
        // whole level's load would be.
        tulk::CWorkLedger& work = task.GetWorkLedger();
        work.Begin(CheckedLevelName);
        std::string overrun;
        {
            const tulk::CWorkWindow window(work, tulk::CWorkWindow::Kind::Load);
            overrun = reader.ReadOverrun(level, CheckedLevelName).holds;
        }
        measure.sharedPixels = unpainted.GetTurnReserves();
        measure.ropePieces = EstimatedRopePieces(reader.myRopes);
        measure.refusal = overrun.empty() && work.IsStopped() ? DescribeStoppedWork(work).holds : overrun;
        if (const std::shared_ptr<tulk::CPictureAccount>& account = task.GetPictureAccount())
        {
            {
                const tulk::CPictureScope scope(account);
                ReadRopeSpriteFiles(reader.myRopes);
            }
            // A picture file is held once by the level, however many of its parts show it.
            measure.heldPixels = account->GetUnsharedPeak();
            for (const auto& [file, pixels] : account->GetFilePeaks())
                measure.sharedPixels["picture " + file] = pixels;
            measure.shownPixels = account->GetPeak(tulk::CPictureAccount::Shown);
            measure.paintedPixels = account->GetPeak(tulk::CPictureAccount::Painted);
        }
    }
    GetCollisionPairTable() = pairs;
    return measure;
}

bool CSkriboLevel::ReadWithinLimits(const tulk::CXmlNode& root, const std::string& name)
{
    const COverrun overrun = ReadOverrun(root, name);
    if (!overrun.holds.empty())
    {
        Refuse(name, overrun);
        return false;
    }
    myRefusal.clear();
    myRefusedBound.clear();
    myTask.RecheckBallPosition();
    return true;
}

CSkriboLevel::COverrun CSkriboLevel::ReadOverrun(const tulk::CXmlNode& root, const std::string& name)
{
    if (COverrun counted = DescribeCountsOverrun(CountElements(root)); !counted.holds.empty())
        return counted;
    // Everything the level makes from here on, reading and playing, is charged to its own
    // account: pictures while they are held, the screen they cover while they show.
    const std::shared_ptr<tulk::CPictureAccount> account = CDrawingBudget::NewLevelAccount(name);
    myTask.SetPictureAccount(account);
    myBackground.SetPictureAccount(account);
    const tulk::CPictureScope scope(account);
    // The files it reads for its pictures are confined and paid for from the load's budget.
    const CLevelLoadScope loading;
    myRopesTooLong = false;
    tulk::XmlReadNode(&root, *this);
    const std::string pictures = CDrawingBudget::DescribeOverrun(*account);
    if (!myBackground.GetOverrun().empty())
        return {myBackground.GetOverrun(), "background elements too large"};
    if (!pictures.empty())
        return DescribePicturesOverrun(pictures);
    if (myRopesTooLong)
        return DescribeRopesOverrun();
    return COverrun();
}

CSkriboLevel::COverrun CSkriboLevel::DescribeCountsOverrun(const CElementCounts& counts)
{
    // The player's words name the things as few letters as a message box line holds.
    const auto more = [](size_t count, size_t limit, const std::string& things, const std::string& shortly)
    {
        return COverrun{std::to_string(count) + " " + things + ", more than " + std::to_string(limit),
                        "more than " + std::to_string(limit) + " " + shortly};
    };
    if (counts.xmlItems > MaxLevelXmlItems)
        return DescribeXmlItems(counts.xmlItems);
    if (counts.bodies > MaxBodies)
        return more(counts.bodies, MaxBodies, "bodies", "bodies");
    if (counts.objects > MaxObjects)
        return more(counts.objects, MaxObjects, "stars, pins and force objects", "stars, pins");
    if (counts.backgroundElements > CBackgroundHandler::MaxElements)
        return more(counts.backgroundElements, CBackgroundHandler::MaxElements, "background elements",
                    "elements");
    return COverrun();
}

CSkriboLevel::COverrun CSkriboLevel::DescribeFileSize(uint64_t bytes)
{
    return {std::to_string(bytes) + " bytes, more than " + std::to_string(MaxFileBytes),
            "a file over " + std::to_string(MaxFileBytes >> 20) + " MB"};
}

CSkriboLevel::COverrun CSkriboLevel::DescribePicturesOverrun(const std::string& what)
{
    return {"drawings and background elements that ask for " + what, "too much to draw"};
}

CSkriboLevel::COverrun CSkriboLevel::DescribeRopesOverrun()
{
    return {"ropes of more than " + std::to_string(int(MaxRopePieces)) + " pieces", "ropes too long"};
}

void CSkriboLevel::Refuse(const std::string& name, const COverrun& overrun)
{
    myRefusal = overrun.holds;
    myRefusedBound = overrun.bound;
    myTask.ClearLevel();
    // The program's end stops every load: no fault of the level's.
    if (tulk::IsWorkStopRequested())
    {
        tulk::LogLine(tulk::LogNormal, "level '" + name + "' is not loaded: the program is ending");
        return;
    }
    tulk::LogLine(tulk::LogError, "[ERROR] level '" + name + "' holds " + overrun.holds +
                                      " (more than a level may ask for); it is not loaded");
}

tulk::CXmlNodePtr CSkriboLevel::SaveLevelToXml()
{
    return tulk::XmlWriteNode(*this, RootName);
}

bool CSkriboLevel::SaveLevel(const std::string& fileName)
{
    return tulk::WriteXmlFile(*SaveLevelToXml(), fileName);
}
