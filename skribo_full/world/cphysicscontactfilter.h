#pragma once

#include <box2d/b2_world_callbacks.h>

class b2World;

/// The world's contact filter: decides whether two fixtures whose boxes start to overlap may
/// collide. It asks the body-pair table first (pins and scripts keep pairs apart), then the
/// library's usual group and category rule. It is also the pair-overflow guard: once the world
/// holds MaxContactPairs contacts, every new pair is refused and the overflow flag raised (the
/// physics task then stops stepping); pairs that already have a contact are never refused by it.
/// It counts the pairs it is asked in a step too: past MaxPairsAskedPerStep it refuses them all
/// and raises the flag, so boxes piled on one spot that never collide (ropes on top of each
/// other) cannot make each step sort out hundreds of thousands of pairs.
class CPhysicsContactFilter : public b2ContactFilter
{
public:
    /// The world whose contacts are counted; not owned, set by the world's owner.
    void SetWorld(const b2World* world) { myWorld = world; }
    /// A step begins: the pairs asked start again from none.
    void StartStep() { myPairsAsked = 0; }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    /// The group and category rule alone: fixtures of the same non-zero group collide exactly
    /// when the group is positive; otherwise each one's mask must admit the other's category.
    static bool FiltersAdmit(const b2Fixture* fixtureA, const b2Fixture* fixtureB);

private:
    static bool HaveContact(b2Fixture* fixtureA, b2Fixture* fixtureB);

    const b2World* myWorld = nullptr;
    int myPairsAsked = 0;
};
