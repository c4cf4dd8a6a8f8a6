#pragma once

class b2Body;

/// An object the physics task tells before every world step (the constant forces of rockets and
/// scripts). The task owns its step listeners and drops those of a body that is reset or
/// destroyed.
class IStepListener
{
public:
    virtual ~IStepListener() = default;
    /// Called before every world step, also while the world stands still; seconds.
    virtual void Step(float timeStep) = 0;
    /// True when the listener acts on that body.
    virtual bool RefersTo(const b2Body* body) const = 0;
};
