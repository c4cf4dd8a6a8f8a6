#pragma once

#include "tulk/util/cvector2.h"

#include <memory>
#include <vector>

namespace tulk
{
class CScriptVariable;
class CXmlNode;
class CXmlSerializer;
} // namespace tulk

/// The game's 45 tuning values with their built-in defaults: screen and pin sizes, touch-pad
/// behaviour, physics defaults, stroke thinning, the ball, ropes, rockets, kicks, cursors and
/// a few menu switches. Fields are named as their keys; lengths are world units unless said.
/// Owned by the options object; readers take it from there at every use, so values changed
/// while the program runs apply at once.
class COptionsGameplay
{
public:
    /// Every key as a child element named after it, in the file's key order: scalars as text,
    /// the two vectors as attributes "x" and "y". Reading leaves a key without an element, or
    /// with a text that is not a value of its type, unchanged.
    void Serialize(tulk::CXmlSerializer& serializer);

    /// Size of the background canvas image, pixels.
    int screenWidth = 1024;
    int screenHeight = 768;
    /// A recognised drawing smaller than this in both directions makes nothing: 32 pixels at
    /// the camera's 32 pixels per unit.
    tulk::CVector2 userPinMaxWidths{1.0f, 1.0f};
    bool userPinsCanBeAttachedToTheBall = false;
    float userPinInGameRadius = 0.35f;
    float wallPinInGameRadius = 0.25f;
    bool userPinsAttachToMultipleBodies = true;
    bool showUserPinsAtSinglePointWallpins = true;
    bool touchpadControlsInUse = true;
    bool useTheRightMouseButton = true;
    /// Milliseconds.
    unsigned touchpadDoubleClickTime = 750;
    int mouseOnlyMenu = 1;
    bool showOnlySinglePointWallpins = true;
    bool showMapAfterLevelFinish = true;
    /// Half thickness of line boxes.
    float physicsLineBoxThickness = 0.035f;
    float physicsDefaultDensity = 1.0f;
    float physicsDefaultRestitution = 0.15f;
    /// Half extents of the world bound.
    float physicsWorldWidth = 50.0f;
    float physicsWorldHeight = 50.0f;
    bool physicsDoHollowObjectsIfSomethingIsInside = true;
    bool gameResetThingsIfLevelFinished = false;
    bool useOnlyLineMethod = false;
    // The stroke thinning tolerances are squared pixel distances, despite their names.
    float highDetailPixelPlot = 3.0f;
    float highDetailPixelChange = 0.15f;
    float lowDetailPixelPlot = 9.0f;
    float lowDetailPixelChange = 4.5f;
    float skriboBallRadius = 0.75f;
    float skriboBallRestitution = 0.3f;
    bool ropeInUse = true;
    /// Rope piece length and half thickness.
    tulk::CVector2 ropeExtents{1.0f, 0.2f};
    float ropeFriction = 0.9f;
    float ropeDensity = 0.5f;
    float ropeOverlap = 0.2f;
    float ropeUserPinExtraRadius = 0.3f;
    bool ropeOnePinRopesInUse = false;
    bool ropeAllowRopeFixing = true;
    float rocketImpactThreshold = 5.0f;
    bool ballClickForceInUse = true;
    float ballClickForceLinear = 190.0f;
    float ballClickForceAngular = 4.95f;
    /// Milliseconds of kick recharge; 0 for none.
    unsigned ballClickTimeout = 2500;
    bool customCursorsInUse = true;
    float editorMouseWheelRotationStep = 0.05f;
    bool mapCanWeDrawOnZoomOut = false;
    bool mainMenuStopMotion = false;
};

/// Reads the record from a node; a null node (the only kind the options object holds, since no
/// file supplies the record) changes nothing.
void ReloadGameplayOptions(const tulk::CXmlNode* node, COptionsGameplay& options);

/// The eleven tunable keys as console variables named "gameplay_" plus the key, bound by
/// reference (assigning one changes the record at once), in their registration order. The
/// record must outlive the variables.
std::vector<std::unique_ptr<tulk::CScriptVariable>> MakeGameplayVariables(COptionsGameplay& options);
