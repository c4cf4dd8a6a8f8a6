#pragma once

#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/ctaskbodybuilder.h"
#include "skribo_full/level/levellegacy.h"
#include "skribo_full/level/levellists.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/iphysicstasklistener.h"
#include "tulk/xml/cxmlnode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ILevelBodyBuilder;

namespace tulk
{
class CWorkLedger;
class CXmlSerializer;
}

/// A level file around the physics task that holds its bodies and objects: reads the Level
/// element of every version ("1.1" on) into the task and writes the task back as version
/// "1.7.0". Owns the level's background and the ropes and legacy bodies read while no body
/// builder makes them; follows the task's level (cleared with it) as one of its listeners. The
/// task must outlive the level.
///
/// The Level element holds, in the order written: Events, Background, Collectables, WallPins,
/// ForceObjects, UserPins, World, Ropes. On reading, the order in the file does not matter.
///
/// Levels come from files that players exchange, so reading one is bounded: a level file of
/// more than MaxFileBytes is refused before it is read (its tree would take many times its
/// size), and so is one whose file makes more than MaxLevelXmlItems elements and attributes
/// (a tree costs many times the text of tiny elements); a level with more than MaxBodies bodies, more than MaxObjects stars, user pins, wall
/// pins and force objects in all (each a sprite or a joint, made, drawn and tested in every
/// frame), ropes of more than MaxRopePieces pieces in all (each piece is a body), background
/// elements beyond the background's bounds (CBackgroundHandler: their number and their files),
/// or pictures that take more than the drawing budget while it is read (CDrawingBudget: the
/// pixels they hold, the screen they cover, the stamps painted; the level's account keeps them
/// for its play too) is refused; so is a load whose work, whatever it made, passes the backstop
/// (the world's tulk::CWorkLedger: the memory it takes, the processor time it takes). A refusal is an [ERROR] line,
/// and the world is left empty. The game's own levels use a small part of each limit (files of
/// at most 20 KB, at most 8 bodies, 5 objects and some 20 rope pieces).
class CSkriboLevel : public IPhysicsTaskListener
{
public:
    static constexpr size_t MaxBodies = CPhysicsTask::MaxBodies;
    static constexpr double MaxRopePieces = double(CPhysicsTask::MaxRopePieces);
    static constexpr uint64_t MaxFileBytes = uint64_t(1) << 20;
    static constexpr size_t MaxObjects = 500;
    /// What a file without any element holds, as GetRefusal says it.
    static constexpr const char* NoLevel = "no level";
    /// The root element's name as the level is written (GetRootName: the game reads any root).
    static constexpr const char* RootName = "Level";

    using EventsSerializer = std::function<void(tulk::CXmlSerializer&)>;

    /// A limit a level passes: what the level holds, for the log ("501 bodies, more than
    /// 500"), and which bound in a few words, for the player ("more than 500 bodies": at most
    /// 22 letters, which a message box line holds beside its "Cannot be read: ").
    struct COverrun
    {
        std::string holds;
        std::string bound;
    };

    /// What a level holds of the elements it may hold only so many of.
    struct CElementCounts
    {
        size_t bodies = 0;
        /// Stars, user pins, wall pins and force objects.
        size_t objects = 0;
        size_t backgroundElements = 0;
        /// Every element and attribute of the tree, the root's included.
        size_t xmlItems = 0;
    };

    /// What reading a Level element took of a level's bounds (MeasureRead).
    struct CReadMeasure
    {
        /// The most the pictures made for it held (those read from files apart, in
        /// sharedPixels) and showed at once while it was read, and the pixels its strokes asked
        /// to paint.
        int64_t heldPixels = 0;
        int64_t shownPixels = 0;
        int64_t paintedPixels = 0;
        /// About how many pieces its ropes make.
        double ropePieces = 0.0;
        /// Pictures a read of a level holding it may make besides, which the whole level makes
        /// once however many of its parts ask for them (picture files, every rope sprite file a
        /// piece may pick at random, the turned copies of a brush's masks), by what they are.
        std::map<std::string, int64_t> sharedPixels;
        /// What the read passed, as a refusal says it (a bound of its own, or the backstop's);
        /// empty when it kept within every one. A level holding what was read passes it too.
        std::string refusal;
    };

    explicit CSkriboLevel(CPhysicsTask& task);
    ~CSkriboLevel() override;
    CSkriboLevel(const CSkriboLevel&) = delete;
    CSkriboLevel& operator=(const CSkriboLevel&) = delete;

    /// Reads and writes the Events element's content; without one the element is kept as read
    /// and written back unchanged.
    void SetEventsSerializer(EventsSerializer events) { myEvents = std::move(events); }
    /// Makes legacy bodies and ropes: the task's own builders unless another is set (not
    /// owned); with none they stay records (GetRopes, GetLegacyBodies).
    void SetBodyBuilder(ILevelBodyBuilder* builder) { myBuilder = builder; }

    /// The content of a Level element, read (replacing the whole level) or written.
    void Serialize(tulk::CXmlSerializer& serializer);
    /// Reads a level file (a relative name from the program folder or its packs). False, the
    /// level unchanged, when the file holds no element; false, the world empty, when the level
    /// is beyond the limits above; a file cut short is read as far as it goes, with a warning.
    bool LoadLevel(const std::string& fileName);
    /// Reads a parsed Level element (whatever its name) as LoadLevel does; null does nothing
    /// and answers false. `name` names the level in log lines.
    bool LoadLevelFromXml(const tulk::CXmlNode* node, const std::string& name = "(Level element)");
    /// Why the last read gave no level, as what the level "holds": NoLevel for a file without
    /// an element, or the limit it passes ("501 bodies, more than 500"); empty when it gave one.
    const std::string& GetRefusal() const { return myRefusal; }
    /// Which bound the last read passed, in a few words for a message box ("more than 500
    /// bodies", "too much memory", "no level in its file"); empty when it gave a level.
    const std::string& GetRefusedBound() const { return myRefusedBound; }
    /// Which limit of the backstop the work passed, in a few words ("too much memory", "too
    /// slow to load"); empty while it goes on.
    static std::string DescribeWorkBound(const tulk::CWorkLedger& work);
    /// The last file read ended before its root element closed (what could be read was loaded).
    bool WasCutShort() const { return myCutShort; }
    /// The root element's name in the last file read (empty when it held none). The game reads
    /// any root as a level; a writer that must not take another file for one checks the name.
    const std::string& GetRootName() const { return myRootName; }
    /// Why the game would refuse the Level element, as GetRefusal says it; empty when it would
    /// take it. Written as a file it must fit MaxFileBytes; then it is read into a world of its
    /// own, which goes with the pictures it made. The refusal is not logged.
    static std::string FindRefusal(const tulk::CXmlNode& level);
    /// The counted elements anywhere below the node (not the node itself), as the reader counts
    /// them before it reads a level; its elements and attributes (the node's own included).
    static CElementCounts CountElements(const tulk::CXmlNode& node);
    /// The refusals of what a level holds, as GetRefusal and GetRefusedBound say them: the
    /// counts past their bound (the first in the reader's order; empty when none is), a file
    /// of `bytes`, pictures past the drawing budget (`what` as the level's picture account says
    /// it) and ropes past MaxRopePieces.
    static COverrun DescribeCountsOverrun(const CElementCounts& counts);
    static COverrun DescribeFileSize(uint64_t bytes);
    static COverrun DescribePicturesOverrun(const std::string& what);
    static COverrun DescribeRopesOverrun();
    /// Reads the Level element into a world of its own as FindRefusal does, within the same
    /// bounds, without painting its strokes (their stamps are charged all the same, see
    /// CUnpaintedStrokesScope) and, when `paper` is false, without the paper shown behind a
    /// bare background; nothing is logged but what the reading logs. What a level of many such
    /// elements takes is at most what they take together, besides their shared pictures.
    static CReadMeasure MeasureRead(const tulk::CXmlNode& level, bool paper);
    /// A new Level element of the whole level, for the caller.
    tulk::CXmlNodePtr SaveLevelToXml();
    /// Writes the level as a file through a temporary file: false (logged as an error) when it
    /// cannot be written, and then the old file stays as it was.
    bool SaveLevel(const std::string& fileName);

    /// The version of the level read last ("1.7.0" before any).
    const std::string& GetVersion() const { return myVersion; }
    CBackgroundHandler& GetBackground() { return myBackground; }
    /// The ropes read; the builder's records are written once it has built them.
    const std::vector<CRopeData>& GetRopes() const { return myRopes; }
    /// Legacy bodies not made: no builder, a kind it does not know, or values far outside.
    const std::vector<COldBodyRecord>& GetLegacyBodies() const { return myLegacyBodies; }
    /// The Events element as read (compact XML), when no events serializer took it.
    const std::string& GetEventsText() const { return myEventsText; }

    void OnBodyLeaving(b2Body*) override {}
    void OnLevelTime(int) override {}
    void OnLevelCleared() override;
    /// The first game pin shows or hides the background elements waiting for it.
    void OnGamePinAdded() override { myBackground.TriggerElements(); }
    /// The background's strokes lie behind the bodies in the level's picture.
    void AddToLevelPicture(CSkriboDrawingGroup& picture) const override;

private:
    /// Reads a level file: LoadLevel inside its window of work.
    bool ReadLevelFile(const std::string& fileName);
    /// Begins the world's account of work for the level and runs `read` in a load's window of it;
    /// past the backstop the level is refused (logged; `name` names it), however far it got.
    bool LoadWithinWork(const std::string& name, const std::function<bool()>& read);
    /// A load stopped by the backstop, as a refusal says what the level holds.
    static COverrun DescribeStoppedWork(const tulk::CWorkLedger& work);
    /// Reads the element within the limits; `name` names the level in the refusal.
    bool ReadWithinLimits(const tulk::CXmlNode& root, const std::string& name);
    /// Reads the element, its pictures charged to a new account of the level's, and answers
    /// the limit it passes, or nothing. `name` names the level in the account's lines.
    COverrun ReadOverrun(const tulk::CXmlNode& root, const std::string& name);
    /// Keeps the refusal, empties the world and logs what the level holds beyond the limits
    /// (once the program is asked to end, only that it is not loaded).
    void Refuse(const std::string& name, const COverrun& overrun);
    void ReadCurrent(tulk::CXmlSerializer& serializer);
    void ReadLegacy(tulk::CXmlSerializer& serializer);
    void ReadEvents(tulk::CXmlSerializer& serializer);
    void WriteEvents(tulk::CXmlSerializer& serializer);
    void ReadRopes(tulk::CXmlSerializer& serializer);
    void WriteRopes(tulk::CXmlSerializer& serializer);
    /// Wall-pin joints and user pins on their bodies.
    void SetUpAfterLoad();

    CPhysicsTask& myTask;
    CTaskBodyBuilder myTaskBuilder;
    ILevelBodyBuilder* myBuilder = &myTaskBuilder;
    EventsSerializer myEvents;
    std::string myVersion;
    CBackgroundHandler myBackground;
    /// The Events element as read, when no events serializer takes it.
    std::string myEventsText;
    std::vector<CRopeData> myRopes;
    std::vector<COldBodyRecord> myLegacyBodies;
    /// The ropes read last would make more than MaxRopePieces pieces; none was built.
    bool myRopesTooLong = false;
    std::string myRefusal;
    std::string myRefusedBound;
    /// A level read without a background shows the paper (off while a part is measured).
    bool myShowsPaper = true;
    bool myCutShort = false;
    std::string myRootName;
};
