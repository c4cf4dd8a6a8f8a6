/*
 * Decides for each fixture pair whether the world may make a contact, in this order: a per-step
 * count of questions, the collision-pair table, the group and category rule, then a cap on the
 * world's total contacts. Both caps raise the pair-overflow flag and refuse the pair. StartStep
 * must run before each world step, or the count keeps growing across steps.
 */
#include "skribo_full/world/cphysicscontactfilter.h"

#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/pairoverflow.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <string>

bool CPhysicsContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // The count grows before any other test, so pairs that are refused later still use up the
    // budget.
    if (++myPairsAsked > MaxPairsAskedPerStep)
    {
        RaisePairOverflow("more than " + std::to_string(MaxPairsAskedPerStep) +
                          " pairs of overlapping bodies to sort out in one step");
        return false;
    }
    if (!GetCollisionPairTable().ShouldCollide(fixtureA->GetBody(), fixtureB->GetBody()))
        return false;
    if (!FiltersAdmit(fixtureA, fixtureB))
        return false;
    // The world also asks again about existing contacts after a refilter; those stay.
    if (myWorld && myWorld->GetContactCount() >= MaxContactPairs && !HaveContact(fixtureA, fixtureB))
    {
        RaisePairOverflow("more than " + std::to_string(MaxContactPairs) + " contact pairs");
        return false;
    }
    return true;
}

bool CPhysicsContactFilter::FiltersAdmit(const b2Fixture* fixtureA, const b2Fixture* fixtureB)
{
    const b2Filter& a = fixtureA->GetFilterData();
    const b2Filter& b = fixtureB->GetFilterData();
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0)
        return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

bool CPhysicsContactFilter::HaveContact(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Only body A's contact list is scanned; every contact there involves that body, so checking
    // both fixture orders is enough.
    for (b2ContactEdge* edge = fixtureA->GetBody()->GetContactList(); edge; edge = edge->next)
    {
        const b2Contact* contact = edge->contact;
        if ((contact->GetFixtureA() == fixtureA && contact->GetFixtureB() == fixtureB) ||
            (contact->GetFixtureA() == fixtureB && contact->GetFixtureB() == fixtureA))
            return true;
    }
    return false;
}
