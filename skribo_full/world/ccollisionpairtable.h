#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class b2Body;

/// Reasons why two bodies must pass through each other: the bodies joined by a user pin or at
/// a wall pin, and pairs a level script names. Per unordered pair of bodies it keeps a counter
/// of reasons; the pair may collide while the counter is below 1. Several reasons stack (two
/// pins joining the same bodies) and each is given back on its own. One table for the process
/// (GetCollisionPairTable); main thread only.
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
    /// The pair's counter, made at 0 when the pair has no entry.
    int16_t& Counter(const Key& key) { return myCounters[key]; }
    /// One reason more for a and b not to collide.
    void AddReason(const b2Body* a, const b2Body* b);
    /// One reason less, never below 0 (a script may have set the counter to 0 meanwhile).
    void TakeBackReason(const b2Body* a, const b2Body* b);
    /// Drops every entry that names the body, on either side.
    void RemoveBody(const b2Body* body);
    void Clear() { myCounters.clear(); }
    size_t GetSize() const { return myCounters.size(); }

private:
    std::map<Key, int16_t> myCounters;
};

CCollisionPairTable& GetCollisionPairTable();

/// One reason a user pin gave the table; the pin takes it back with TakeBackReason.
struct CCollisionPairRecord
{
    b2Body* a = nullptr;
    b2Body* b = nullptr;
};

/// Adds a reason for a and b, then has the world filter every pair of their fixtures again, so
/// bodies already in contact stop colliding at the next step. Either body may be null.
void DisableCollisionBetween(b2Body* a, b2Body* b);
/// The same, returning the record of the reason for its pin to keep.
std::unique_ptr<CCollisionPairRecord> DisableCollisionForPin(b2Body* a, b2Body* b);
/// Has the world ask the contact filter again about every pair of the body's fixtures.
void RefilterBody(b2Body* body);
