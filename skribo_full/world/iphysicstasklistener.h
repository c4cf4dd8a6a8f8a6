#pragma once

#include "skribo_full/recognition/cshaperecord.h"

class b2Body;
class CSkriboDrawingGroup;

/// What the player did, as the tutorial hears of it (the numbers are the tutorials' own).
enum class GameEvent : int
{
    DrawObject = 1,
    EraseObject = 2,
    ResetLevel = 3,
    AccessMenu = 4,
    DrawRope = 5,
    DrawPin = 6,
    BallClickLeft = 7,
    BallClickRight = 8,
};

/// A part of a level that lives beside the bodies and follows the physics task's level: the
/// scripted events with their timed scripts, the background. The task tells its listeners
/// before a body is reset or destroyed, when level time advances and when the level is cleared;
/// the physics facade tells them what the player drew and did.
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
    /// The player drew an object of that kind (before its body is made).
    virtual void OnObjectDrawn(ShapeType /*type*/) {}
    /// A tutorial event: a rope drawn, something erased, the ball kicked.
    virtual void OnGameEvent(GameEvent /*event*/) {}
    /// The player placed a game pin (the background shows or hides what waits for one).
    virtual void OnGamePinAdded() {}
    /// The level's picture is being composed: add what lies behind the bodies.
    virtual void AddToLevelPicture(CSkriboDrawingGroup& /*picture*/) const {}
};
