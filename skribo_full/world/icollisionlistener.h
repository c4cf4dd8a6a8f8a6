#pragma once

#include "tulk/util/cvector2.h"

#include <functional>
#include <memory>
#include <string>

class b2Body;

namespace tulk
{
class CXmlSerializer;
}

/// Hears every impact on one body after each world step. Owned by the body's graphics bridge,
/// which reads and writes it as its "CollisionListener" element. Kinds register a creator by
/// their type name (RegisterCollisionListenerType) and are made by CreateNew.
class ICollisionListener
{
public:
    using Creator = std::function<std::unique_ptr<ICollisionListener>()>;

    virtual ~ICollisionListener() = default;

    /// The type name, written as the element's "type" attribute.
    virtual std::string GetName() const = 0;
    /// Forgets what was measured so far (the body is reset or destroyed).
    virtual void Reset() = 0;
    /// The body listened on; not owned, set by whoever makes the body.
    virtual void SetBody(b2Body* body) { myBody = body; }
    /// `impact` is the relative speed at the contact point (world units per second);
    /// `contactPoint` a world point.
    virtual void OnCollision(b2Body* otherBody, float impact, const tulk::CVector2& contactPoint) = 0;
    /// The number the bridge drew for this listener when it was read.
    virtual void SetOwnerId(unsigned /*id*/) {}
    /// Reads or writes the element the serializer stands on, its "type" attribute included.
    virtual void Serialize(tulk::CXmlSerializer& serializer) = 0;

    b2Body* GetBody() const { return myBody; }

    /// A new listener of the kind registered under the exact name; none (with an error line)
    /// for a name nobody registered.
    static std::unique_ptr<ICollisionListener> CreateNew(const std::string& type);

protected:
    b2Body* myBody = nullptr;
};

/// Makes a kind known to CreateNew; a name registered again takes the new creator.
void RegisterCollisionListenerType(const std::string& type, ICollisionListener::Creator creator);
