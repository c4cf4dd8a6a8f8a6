/*
 * Implements the process-wide table of reasons for two bodies not to collide, keyed by the pair's
 * addresses with the larger first, with pins' and scripts' reasons counted apart. ShouldCollide
 * allows a pair only while both counts sum to 0. The free functions change the counts and then
 * queue both bodies for a refilter; the set and vector of the queue keep each body once, in
 * first-queued order, until RefilterQueued runs before the world's step.
 */
#include "skribo_full/world/ccollisionpairtable.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <limits>

CCollisionPairTable::Key CCollisionPairTable::MakeKey(const b2Body* a, const b2Body* b)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(a);
    const uintptr_t second = reinterpret_cast<uintptr_t>(b);
    // Example: a at 0x200 and b at 0x100 give (0x200, 0x100), as do b and a.
    return first > second ? Key(first, second) : Key(second, first);
}

bool CCollisionPairTable::ShouldCollide(const b2Body* a, const b2Body* b) const
{
    // An empty table allows every pair without a lookup.
    return myReasons.empty() || GetReasonCount(a, b) < 1;
}

void CCollisionPairTable::AddReason(const b2Body* a, const b2Body* b)
{
    int16_t& count = myReasons[MakeKey(a, b)].pins;
    // Saturates at 32767 instead of wrapping negative, which would let the pair collide.
    if (count < std::numeric_limits<int16_t>::max())
        ++count;
}

void CCollisionPairTable::TakeBackReason(const b2Body* a, const b2Body* b)
{
    const auto entry = myReasons.find(MakeKey(a, b));
    // find, not operator[], so taking back an unknown pair adds no entry.
    if (entry != myReasons.end() && entry->second.pins > 0)
        --entry->second.pins;
}

void CCollisionPairTable::AddScriptReason(const b2Body* a, const b2Body* b)
{
    int16_t& count = myReasons[MakeKey(a, b)].script;
    if (count < std::numeric_limits<int16_t>::max())
        ++count;
}

void CCollisionPairTable::DropScriptReasons(const b2Body* a, const b2Body* b)
{
    const auto entry = myReasons.find(MakeKey(a, b));
    // Entries stay even at zero counts, so the table need not be empty once every reason is gone.
    if (entry != myReasons.end())
        entry->second.script = 0;
}

int CCollisionPairTable::GetReasonCount(const b2Body* a, const b2Body* b) const
{
    const auto entry = myReasons.find(MakeKey(a, b));
    // The two 16-bit counts are promoted to int, so their sum cannot overflow.
    return entry == myReasons.end() ? 0 : entry->second.pins + entry->second.script;
}

void CCollisionPairTable::RemoveBody(const b2Body* body)
{
    // The order vector holds the body only if the set did, so find cannot return end here.
    if (myRefilters.erase(const_cast<b2Body*>(body)) > 0)
        myRefilterOrder.erase(std::find(myRefilterOrder.begin(), myRefilterOrder.end(), body));
    const uintptr_t address = reinterpret_cast<uintptr_t>(body);
    // erase returns the next iterator, keeping the scan valid while removing.
    for (auto entry = myReasons.begin(); entry != myReasons.end();)
    {
        if (entry->first.first == address || entry->first.second == address)
            entry = myReasons.erase(entry);
        else
            ++entry;
    }
}

CCollisionPairTable& GetCollisionPairTable()
{
    // Created on first call and kept for the process.
    static CCollisionPairTable table;
    return table;
}

void CCollisionPairTable::QueueRefilter(b2Body* body)
{
    // Null is ignored; a duplicate insert fails, so a body enters the order vector once.
    if (body && myRefilters.insert(body).second)
        myRefilterOrder.push_back(body);
}

void CCollisionPairTable::RefilterQueued()
{
    // Queue order, not address order, so runs repeat the same sequence.
    for (b2Body* body : myRefilterOrder)
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->Refilter();
    }
    myRefilters.clear();
    myRefilterOrder.clear();
}

void RefilterBody(b2Body* body)
{
    // Only queues the refilter; the fixtures are refiltered by RefilterQueued.
    GetCollisionPairTable().QueueRefilter(body);
}

void DisableCollisionBetween(b2Body* a, b2Body* b)
{
    GetCollisionPairTable().AddReason(a, b);
    // Both bodies are queued so every fixture pair between them is reconsidered.
    RefilterBody(a);
    RefilterBody(b);
}

void DisableCollisionByScript(b2Body* a, b2Body* b)
{
    GetCollisionPairTable().AddScriptReason(a, b);
    RefilterBody(a);
    RefilterBody(b);
}

void EnableCollisionByScript(b2Body* a, b2Body* b)
{
    GetCollisionPairTable().DropScriptReasons(a, b);
    // The library keeps a refused pair refused until the fixtures' boxes part; overlapping
    // bodies would pass through each other until then.
    RefilterBody(a);
    RefilterBody(b);
}

std::unique_ptr<CCollisionPairRecord> DisableCollisionForPin(b2Body* a, b2Body* b)
{
    DisableCollisionBetween(a, b);
    // The record only names the bodies; the count itself stays in the table.
    auto record = std::make_unique<CCollisionPairRecord>();
    record->a = a;
    record->b = b;
    return record;
}
