#pragma once

#include "tulk/xml/cxmlnode.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// The level editor's check of its level against the level reader's named bounds, made at every
/// undo state, save, run and test play. It decides from what each of the level's parts (a body,
/// a star, a pin, a rope, the background) was measured to take, each part measured once, when
/// it first appears, and never reads the whole level: a level it takes, the game loads (the
/// backstop's limits lie above what the bounds together allow). Its refusals say what the
/// reader's say. Owned by the editor; one check for one process's edited level, as what a part
/// takes of the pictures depends on the pictures the process already holds (the edited world
/// holds those its level names).
class CLevelCheck
{
public:
    CLevelCheck();

    /// Why the game would refuse the Level element, as CSkriboLevel::FindRefusal says it; empty
    /// when it would take it. Nothing is logged but what reading a new part logs. A level of an
    /// older format, which the editor never writes, is read whole.
    std::string FindRefusal(const tulk::CXmlNode& level);

    /// Parts measured and whole levels read so far.
    size_t GetPartsMeasured() const { return myPartsMeasured; }
    size_t GetWholeReads() const { return myWholeReads; }

private:
    /// What a part, or the parts together, take of the level's bounds.
    struct CMeasures
    {
        /// Bytes of the level's file (a part's written alone, without its place when that is
        /// counted apart).
        uint64_t bytes = 0;
        /// Its elements and attributes.
        size_t xmlItems = 0;
        size_t bodies = 0;
        size_t objects = 0;
        size_t elements = 0;
        int64_t heldPixels = 0;
        int64_t shownPixels = 0;
        int64_t paintedPixels = 0;
        double ropePieces = 0.0;
    };
    /// What one part takes of the level's bounds, as measured when it first appeared.
    struct CPartCost : CMeasures
    {
        /// The lines the part's bytes stand on.
        uint64_t lines = 0;
        /// The shared pictures it may ask for (myShared indexes).
        std::vector<size_t> shared;
        /// What the part alone passes, as the reader says it; a level holding it passes it too.
        std::string refusal;
        /// The check that last met it.
        uint64_t lastCheck = 0;
    };
    /// What the parts of the level being checked take together.
    struct CTotals;

    /// The refusal of the level whose parts take the totals; empty within every bound.
    static std::string DescribeTotals(const CTotals& totals, int64_t heldPixels);
    /// Adds the part, read (unless `wrapper` is null) inside the elements the wrapper names
    /// ("World/Bodies"), at the depth it lies in the file.
    void AddPart(CTotals& totals, const tulk::CXmlNode* part, const char* wrapper, bool paper, int depth);
    /// `place`: the part's place, left out of its key and counted apart (a body's Position).
    CPartCost Measure(const tulk::CXmlNode* part, const char* wrapper, bool paper,
                      const tulk::CXmlNode* place);
    /// The bytes of the lines of a body's Position written at depth 0.
    uint64_t PlaceBytes(const tulk::CXmlNode& place);
    /// Forgets parts no recent check met, once there are many.
    void Prune(size_t partsMet);

    uint64_t mySeed;
    /// The version of the level being checked and what else a part's measure depends on, for
    /// the parts' keys.
    std::string myVersion;
    bool myHasVersion = false;
    uint64_t myContext = 0;
    std::unordered_map<uint64_t, CPartCost> myParts;
    /// Pictures parts share, by what they are (CSkriboLevel::CReadMeasure::sharedPixels), and
    /// the most each was measured to hold.
    std::unordered_map<std::string, size_t> mySharedIndex;
    std::vector<int64_t> mySharedPixels;
    /// PlaceBytes by the place's two numbers.
    std::unordered_map<uint64_t, uint64_t> myPlaceBytes;
    uint64_t myChecks = 0;
    size_t myPartsMeasured = 0;
    size_t myWholeReads = 0;
};
