/*
 * Maps every gameplay tuning field to an XML element of the same name, reloads the record from a
 * node, and exposes a chosen few fields as console variables that point straight into the record.
 * Serialize is the single list of keys for both reading and writing, and the reload goes through
 * it. The console variables are bound by address, so a console assignment is seen by the next code
 * that reads the field.
 */
#include "skribo_full/options/coptionsgameplay.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/xml/cxmlserializer.h"

#include <string>

namespace
{
using VariableList = std::vector<std::unique_ptr<tulk::CScriptVariable>>;

// T is deduced from the field, so each variable has the field's own type. The name is the key with
// the prefix, e.g. "ropeInUse" becomes "gameplay_ropeInUse".
template <class T> void AddVariable(VariableList& variables, const std::string& key, T& field)
{
    variables.push_back(std::make_unique<tulk::CScriptVariableRef<T>>("gameplay_" + key, &field));
}
} // namespace

void COptionsGameplay::Serialize(tulk::CXmlSerializer& serializer)
{
    using tulk::SerializeElement;
    SerializeElement(serializer, "screenWidth", screenWidth);
    SerializeElement(serializer, "screenHeight", screenHeight);
    // The vector fields go through SerializeObject, because SerializeElement is used here only for
    // scalar fields.
    tulk::SerializeObject(serializer, "userPinMaxWidths", userPinMaxWidths);
    SerializeElement(serializer, "userPinsCanBeAttachedToTheBall", userPinsCanBeAttachedToTheBall);
    SerializeElement(serializer, "userPinInGameRadius", userPinInGameRadius);
    SerializeElement(serializer, "userPinsAttachToMultipleBodies", userPinsAttachToMultipleBodies);
    SerializeElement(serializer, "showUserPinsAtSinglePointWallpins", showUserPinsAtSinglePointWallpins);
    SerializeElement(serializer, "wallPinInGameRadius", wallPinInGameRadius);
    SerializeElement(serializer, "touchpadControlsInUse", touchpadControlsInUse);
    SerializeElement(serializer, "useTheRightMouseButton", useTheRightMouseButton);
    SerializeElement(serializer, "touchpadDoubleClickTime", touchpadDoubleClickTime);
    SerializeElement(serializer, "mouseOnlyMenu", mouseOnlyMenu);
    SerializeElement(serializer, "physicsLineBoxThickness", physicsLineBoxThickness);
    SerializeElement(serializer, "physicsDefaultDensity", physicsDefaultDensity);
    SerializeElement(serializer, "physicsDefaultRestitution", physicsDefaultRestitution);
    SerializeElement(serializer, "physicsWorldWidth", physicsWorldWidth);
    SerializeElement(serializer, "physicsWorldHeight", physicsWorldHeight);
    SerializeElement(serializer, "physicsDoHollowObjectsIfSomethingIsInside",
                     physicsDoHollowObjectsIfSomethingIsInside);
    SerializeElement(serializer, "showMapAfterLevelFinish", showMapAfterLevelFinish);
    SerializeElement(serializer, "showOnlySinglePointWallpins", showOnlySinglePointWallpins);
    SerializeElement(serializer, "useOnlyLineMethod", useOnlyLineMethod);
    SerializeElement(serializer, "highDetailPixelPlot", highDetailPixelPlot);
    SerializeElement(serializer, "highDetailPixelChange", highDetailPixelChange);
    SerializeElement(serializer, "lowDetailPixelPlot", lowDetailPixelPlot);
    SerializeElement(serializer, "lowDetailPixelChange", lowDetailPixelChange);
    SerializeElement(serializer, "skriboBallRadius", skriboBallRadius);
    SerializeElement(serializer, "skriboBallRestitution", skriboBallRestitution);
    SerializeElement(serializer, "gameResetThingsIfLevelFinished", gameResetThingsIfLevelFinished);
    SerializeElement(serializer, "ropeInUse", ropeInUse);
    tulk::SerializeObject(serializer, "ropeExtents", ropeExtents);
    SerializeElement(serializer, "ropeFriction", ropeFriction);
    SerializeElement(serializer, "ropeDensity", ropeDensity);
    SerializeElement(serializer, "ropeOverlap", ropeOverlap);
    SerializeElement(serializer, "ropeUserPinExtraRadius", ropeUserPinExtraRadius);
    SerializeElement(serializer, "ropeOnePinRopesInUse", ropeOnePinRopesInUse);
    SerializeElement(serializer, "ropeAllowRopeFixing", ropeAllowRopeFixing);
    SerializeElement(serializer, "rocketImpactThreshold", rocketImpactThreshold);
    SerializeElement(serializer, "ballClickForceInUse", ballClickForceInUse);
    SerializeElement(serializer, "ballClickForceLinear", ballClickForceLinear);
    SerializeElement(serializer, "ballClickForceAngular", ballClickForceAngular);
    SerializeElement(serializer, "ballClickTimeout", ballClickTimeout);
    SerializeElement(serializer, "customCursorsInUse", customCursorsInUse);
    SerializeElement(serializer, "editorMouseWheelRotationStep", editorMouseWheelRotationStep);
    SerializeElement(serializer, "mapCanWeDrawOnZoomOut", mapCanWeDrawOnZoomOut);
    // A field with no line here is never read or written and keeps its built-in default.
    SerializeElement(serializer, "mainMenuStopMotion", mainMenuStopMotion);
}

void ReloadGameplayOptions(const tulk::CXmlNode* node, COptionsGameplay& options)
{
    // XmlReadNode drives Serialize over the node, so the element names used in Serialize are also
    // the names read here.
    tulk::XmlReadNode(node, options);
}

std::vector<std::unique_ptr<tulk::CScriptVariable>> MakeGameplayVariables(COptionsGameplay& options)
{
    VariableList variables;
    // Variables enter the vector in the order of these calls. Fields without a line can change
    // only through the XML record.
    AddVariable(variables, "mouseOnlyMenu", options.mouseOnlyMenu);
    AddVariable(variables, "touchpadControlsInUse", options.touchpadControlsInUse);
    // This field and ballClickTimeout are unsigned millisecond counts, so their variables are
    // CScriptVariableRef<unsigned>.
    AddVariable(variables, "touchpadDoubleClickTime", options.touchpadDoubleClickTime);
    AddVariable(variables, "ballClickForceInUse", options.ballClickForceInUse);
    AddVariable(variables, "ballClickForceAngular", options.ballClickForceAngular);
    AddVariable(variables, "ballClickTimeout", options.ballClickTimeout);
    AddVariable(variables, "customCursorsInUse", options.customCursorsInUse);
    AddVariable(variables, "userPinsCanBeAttachedToTheBall", options.userPinsCanBeAttachedToTheBall);
    AddVariable(variables, "rocketImpactThreshold", options.rocketImpactThreshold);
    AddVariable(variables, "ropeInUse", options.ropeInUse);
    AddVariable(variables, "ropeUserPinExtraRadius", options.ropeUserPinExtraRadius);
    // The caller takes ownership of every variable in the returned vector.
    return variables;
}
