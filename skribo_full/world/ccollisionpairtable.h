#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class b2Body;

/// Reasons why two bodies must pass through each other: the bodies joined by a user pin or at
/// a wall pin, and pairs a level script names. Per unordered pair of bodies it counts the pins'
/// reasons and, apart from them, the script's; the pair may collide while both are 0. Pins'
/// reasons stack (two pins joining the same bodies) and each is given back on its own; a script
/// that lets a pair collide again drops only its own reasons, never a pin's. One table for the
/// process (GetCollisionPairTable); main thread only.
///
/// The table holds body addresses and never touches the bodies: whoever destroys a body drops
/// its entries (RemoveBody) first, so a new body at the same address starts clean.
class CCollisionPairTable
{
public:
    /// The two addresses, larger first; the same whichever body is named first.
    using Key = std::pair<uintptr_t, uintptr_t>;
    static Key MakeKey(const b2Body* a, const b2Body* b);

    bool ShouldCollide(const b2Body* a, const b2Body* b) const;
    /// One pin's reason more for a and b not to collide.
    void AddReason(const b2Body* a, const b2Body* b);
    /// One pin's reason less, never below 0.
    void TakeBackReason(const b2Body* a, const b2Body* b);
    /// One script reason more.
    void AddScriptReason(const b2Body* a, const b2Body* b);
    /// Drops every script reason of the pair; the pins' stay.
    void DropScriptReasons(const b2Body* a, const b2Body* b);
    /// All reasons of the pair, the pins' and the script's.
    int GetReasonCount(const b2Body* a, const b2Body* b) const;
    /// Drops every entry that names the body, on either side, and its waiting refilter.
    void RemoveBody(const b2Body* body);
    void Clear()
    {
        myReasons.clear();
        myRefilters.clear();
        myRefilterOrder.clear();
    }
    size_t GetSize() const { return myReasons.size(); }

    /// The body's fixtures are to be filtered again before the world's next step (RefilterBody).
    void QueueRefilter(b2Body* body);
    /// Filters the fixtures of every body queued since the last call again, each body once:
    /// the world's owner calls it before each step.
    void RefilterQueued();
    size_t GetQueuedRefilterCount() const { return myRefilters.size(); }

private:
    struct CReasons
    {
        int16_t pins = 0;
        int16_t script = 0;
    };

    std::map<Key, CReasons> myReasons;
    /// Bodies waiting for their refilter, each once, in the order they were queued: the order
    /// the library finds new pairs in, which a replayed recording depends on, stays the same
    /// from run to run (addresses do not).
    std::set<b2Body*> myRefilters;
    std::vector<b2Body*> myRefilterOrder;
};

CCollisionPairTable& GetCollisionPairTable();

/// One reason a user pin gave the table; the pin takes it back with TakeBackReason.
struct CCollisionPairRecord
{
    b2Body* a = nullptr;
    b2Body* b = nullptr;
};

/// Adds a pin's reason for a and b, then has the world filter every pair of their fixtures
/// again, so bodies already in contact stop colliding at the next step. Either body may be null.
void DisableCollisionBetween(b2Body* a, b2Body* b);
/// The same with a script's reason (a level script keeping two bodies apart).
void DisableCollisionByScript(b2Body* a, b2Body* b);
/// A level script lets the pair collide again: its own reasons go, those of pins stay; when
/// none is left, bodies that overlap now collide from the next step on.
void EnableCollisionByScript(b2Body* a, b2Body* b);
/// The same, returning the record of the reason for its pin to keep.
std::unique_ptr<CCollisionPairRecord> DisableCollisionForPin(b2Body* a, b2Body* b);
/// Has the world ask the contact filter again about every pair of the body's fixtures, at its
/// next step. A refilter hands each fixture's boxes to the library's broad phase as moved, and
/// the next step pairs every moved box with every box it overlaps, once for each time it was
/// handed over: a body refiltered for each of hundreds of bodies on one pin would make that
/// step pair millions of boxes. So the table queues the body, and the world's owner refilters
/// each queued body once before the step (RefilterQueued), which is when the library looks.
void RefilterBody(b2Body* body);
