#pragma once

#include "tulk/util/cvector2.h"

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <optional>
#include <string>
#include <vector>

// How the game speaks to the rigid-body library. A body's "position" throughout the game is its
// centre of mass in world units (y down), not the body origin; local points of level files and
// scripts are taken in the centre-of-mass frame.

inline b2Vec2 ToB2(const tulk::CVector2& v)
{
    return b2Vec2(v.x, v.y);
}

inline tulk::CVector2 ToVector2(const b2Vec2& v)
{
    return tulk::CVector2(v.x, v.y);
}

/// An angle read from a file (radians): one that is not finite, or too large to turn a picture
/// by (past a million radians), is a damaged value: logged as a warning naming the reader, and
/// 0 instead.
float CheckedBodyAngle(float radians, const char* reader);

/// The body's centre of mass in world units.
inline tulk::CVector2 GetBodyPosition(const b2Body* body)
{
    return ToVector2(body->GetWorldCenter());
}

/// Puts the body's centre of mass at `centre` with the angle (radians); its fixtures follow at
/// once. The body is woken: the physics task follows only awake bodies (and static ones) after a
/// step, so whatever moves a body by hand goes through here.
void SetBodyPosition(b2Body* body, const tulk::CVector2& centre, float angle);

/// A point given in the body's centre-of-mass frame, in world units.
tulk::CVector2 GetCentreFramePoint(const b2Body* body, const tulk::CVector2& local);
/// A world point in the body's centre-of-mass frame.
tulk::CVector2 GetCentreFrameLocal(const b2Body* body, const tulk::CVector2& world);

/// The damping rate (1/s) that takes away the same share of velocity per fixed step as a
/// per-step factor d did: d is clamped to [0, 1] and becomes d / ((1 - d) x 0.017); a factor of
/// 1 gives the largest float.
float DampingRateFromStepFactor(float factor);

/// A convex polygon shape from world or local points, or none (with a warning naming
/// `context`) when they are unusable: fewer than 3 distinct points, more than the library's
/// vertex limit, an area too small, or a concave outline. Clockwise points are reversed.
std::optional<b2PolygonShape> MakeConvexPolygon(const std::vector<tulk::CVector2>& points,
                                                const std::string& context);

/// Adds the fixture to the body, or logs a warning naming `context` and adds nothing when the
/// library could not give the body a mass with it: a density that is negative or not a number,
/// a polygon too flat to have an area, or a dynamic body whose turning inertia about its centre
/// of mass would vanish (a tiny shape far from the body's origin). The library stops the program
/// on such bodies, and level files, options and drawings can all ask for one.
b2Fixture* CreateCheckedFixture(b2Body* body, const b2FixtureDef& definition, const std::string& context);

/// A body whose fixtures all have density 0 becomes static (the library would give a dynamic
/// body without mass a mass of 1 instead). Run after the fixtures are made.
void MakeStaticWhenMassless(b2Body* body);
