#pragma once

class b2Body;

/// A part of a level that lives beside the bodies and follows the physics task's level: the
/// scripted events with their timed scripts, the background. The task tells its listeners
/// before a body is reset or destroyed, when level time advances and when the level is cleared.
class IPhysicsTaskListener
{
public:
    virtual ~IPhysicsTaskListener() = default;
    /// The body is about to be reset or destroyed: drop what is timed for it and reset its
    /// collision listener.
    virtual void OnBodyLeaving(b2Body* body) = 0;
    /// One world step of level time passed (only while playing, not while editing).
    virtual void OnLevelTime(int milliseconds) = 0;
    /// The level is being cleared: forget everything of it.
    virtual void OnLevelCleared() = 0;
};
