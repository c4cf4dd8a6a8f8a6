#include "skribo_full/world/ccollisionpairtable.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <limits>

CCollisionPairTable::Key CCollisionPairTable::MakeKey(const b2Body* a, const b2Body* b)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(a);
    const uintptr_t second = reinterpret_cast<uintptr_t>(b);
    return first > second ? Key(first, second) : Key(second, first);
}

bool CCollisionPairTable::ShouldCollide(const b2Body* a, const b2Body* b) const
{
    if (myCounters.empty())
        return true;
    const auto entry = myCounters.find(MakeKey(a, b));
    return entry == myCounters.end() || entry->second < 1;
}

void CCollisionPairTable::AddReason(const b2Body* a, const b2Body* b)
{
    int16_t& counter = Counter(MakeKey(a, b));
    if (counter < std::numeric_limits<int16_t>::max())
        ++counter;
}

void CCollisionPairTable::TakeBackReason(const b2Body* a, const b2Body* b)
{
    const auto entry = myCounters.find(MakeKey(a, b));
    if (entry != myCounters.end() && entry->second > 0)
        --entry->second;
}

void CCollisionPairTable::RemoveBody(const b2Body* body)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(body);
    for (auto entry = myCounters.begin(); entry != myCounters.end();)
    {
        if (entry->first.first == address || entry->first.second == address)
            entry = myCounters.erase(entry);
        else
            ++entry;
    }
}

CCollisionPairTable& GetCollisionPairTable()
{
    static CCollisionPairTable table;
    return table;
}

void RefilterBody(b2Body* body)
{
    if (!body)
        return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->Refilter();
}

void DisableCollisionBetween(b2Body* a, b2Body* b)
{
    GetCollisionPairTable().AddReason(a, b);
    RefilterBody(a);
    RefilterBody(b);
}

std::unique_ptr<CCollisionPairRecord> DisableCollisionForPin(b2Body* a, b2Body* b)
{
    DisableCollisionBetween(a, b);
    auto record = std::make_unique<CCollisionPairRecord>();
    record->a = a;
    record->b = b;
    return record;
}
