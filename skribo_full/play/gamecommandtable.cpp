// The game commands of the private console, as one table: name, usage text, least number of
// arguments and the actions. Kind tests are exact (a number is not text); a failed one answers
// CGameCommand::WrongKind, which the command turns into its usage text.
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/ccameraanimator.h"
#include "skribo_full/play/cgamecommands.h"
#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cplaybackrecorder.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/play/igamescriptowner.h"
#include "skribo_full/play/recordingfiles.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/cconstantforce.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedevents.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/levelscript.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/xml/cxmlparser.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

using tulk::CScriptArgumentList;
using tulk::CVector2;
using tulk::ScriptValueKind;

namespace
{
using Owner = IGameScriptOwner;
using Arguments = CScriptArgumentList;

// Checks the bounds before the kind, so an index past the end answers false and reads nothing.
bool IsText(const Arguments& arguments, size_t index)
{
    return index < arguments.size() && tulk::IsArgumentOfKind(arguments, index, ScriptValueKind::String);
}

bool IsNumber(const Arguments& arguments, size_t index)
{
    return index < arguments.size() && tulk::IsArgumentOfKind(arguments, index, ScriptValueKind::Number);
}

// Missing or non-text arguments become empty text; numbers are not turned into text here.
std::string TextOrEmpty(const Arguments& arguments, size_t index)
{
    return IsText(arguments, index) ? tulk::GetArgumentString(arguments, index) : std::string();
}

// Missing or non-number arguments become 0; the double is narrowed to float.
float NumberOrZero(const Arguments& arguments, size_t index)
{
    return IsNumber(arguments, index) ? static_cast<float>(tulk::GetArgumentNumber(arguments, index)) : 0.0f;
}

/// Any kind, as text.
std::string AnyText(const Arguments& arguments, size_t index)
{
    // No bounds or kind check. Every caller in this file passes an index below its table entry's
    // least argument count.
    return tulk::GetArgumentString(arguments, index);
}

/// The first body whose tag is exactly the id; none without a world.
b2Body* FindBody(Owner& owner, const std::string& id)
{
    IDrawingWorld* world = owner.GetPhysics();
    return world ? world->GetTask().FindBodyById(id) : nullptr;
}

/// An explosion within the pass's bound of explosions; past it the command is refused
/// (ReportBeyondBound) and false answered.
bool Explode(Owner& owner, const char* command, const CVector2& centre, float radius, float force)
{
    // The explosion is counted against the pass's bound first; a refused one applies no force.
    if (!CountScriptExplosion())
    {
        ReportBeyondBound(command, MaxScriptExplosionsPerPass, "explosions in one physics pass");
        return false;
    }
    // Without a world the explosion still counts, and true is answered.
    if (IDrawingWorld* world = owner.GetPhysics())
        ForBodiesInRadius(*world->GetTask().GetWorld(), centre, radius, force);
    return true;
}

std::string SetProperty(Owner& owner, Arguments& arguments)
{
    // A missing or non-text id or property becomes empty text, which then fails the body lookup or
    // the property match.
    const std::string id = TextOrEmpty(arguments, 0);
    const std::string property = TextOrEmpty(arguments, 1);
    const float value = NumberOrZero(arguments, 2);
    const float value2 = NumberOrZero(arguments, 3);
    b2Body* body = FindBody(owner, id);
    if (!body)
        return "Error - Couldn't find body with id: " + id;
    // A script names the share of velocity taken away per step; outside [0, 1] it has no
    // meaning (a negative share would speed the body up without end).
    const float share = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Only the damping properties use the clamped share; the velocities take the raw value. For
    // example, 2.5 sets an angular velocity of 2.5, but linear damping from a share of 1.
    if (property == "linearDamping")
        body->SetLinearDamping(DampingRateFromStepFactor(share));
    else if (property == "angularDamping")
        body->SetAngularDamping(DampingRateFromStepFactor(share));
    else if (property == "angularVelocity")
        body->SetAngularVelocity(value);
    else if (property == "linearVelocity")
        body->SetLinearVelocity(b2Vec2(value, value2));
    else
        return "Error - Unknown property: " + property;
    // An empty answer means the command succeeded.
    return std::string();
}

std::string SetCollisionBetween(Owner& owner, Arguments& arguments)
{
    // The ids may be of any kind and are read as text.
    const std::string first = AnyText(arguments, 0);
    const std::string second = AnyText(arguments, 1);
    // The collide flag must be a number; any nonzero value turns collision on.
    if (!IsNumber(arguments, 2))
        return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a "
               "boolean value";
    const bool collide = tulk::GetArgumentNumber(arguments, 2) != 0.0;
    b2Body* a = FindBody(owner, first);
    if (!a)
        return "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with "
               "id: " +
               first;
    b2Body* b = FindBody(owner, second);
    if (!b)
        return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object "
               "with id: " +
               second;
    // Both bodies are found before anything changes, so a missing second body leaves the pair as
    // it was.
    if (collide)
        EnableCollisionByScript(a, b);
    else
        DisableCollisionByScript(a, b);
    return std::string();
}

std::string AddConstantForce(Owner& owner, Arguments& arguments)
{
    const std::string id = TextOrEmpty(arguments, 0);
    const CVector2 force(NumberOrZero(arguments, 1), NumberOrZero(arguments, 2));
    const float torque = NumberOrZero(arguments, 3);
    const CVector2 point(NumberOrZero(arguments, 4), NumberOrZero(arguments, 5));
    // is_relative defaults to true. When a seventh argument is given it must be a number, and
    // nonzero means true.
    bool relative = true;
    if (arguments.size() > 6)
    {
        if (!IsNumber(arguments, 6))
            return "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, "
                   "angular_force, "
                   "apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value";
        relative = tulk::GetArgumentNumber(arguments, 6) != 0.0;
    }
    b2Body* body = FindBody(owner, id);
    if (!body)
        return "Error - Couldn't find body with id: " + id;
    // FindBody found a body through GetPhysics, so the world exists here.
    IDrawingWorld* world = owner.GetPhysics();
    // The bound is checked against the task's count of step listeners. Past it the force is
    // refused and reported, and the answer is still empty.
    if (world->GetTask().GetStepListenerCount() >= MaxConstantForces)
    {
        ReportBeyondBound("PhysicsAddConstantForce", MaxConstantForces, "constant forces");
        return std::string();
    }
    world->GetTask().AddStepListener(std::make_unique<CConstantForce>(body, force, torque, point, relative));
    // A new force changes the level, so the facade takes a new undo state.
    world->UpdateUndoState();
    return std::string();
}

std::string PlayRecording(Owner& owner, const char* command, const std::string& fileName)
{
    // A name the script may not open, or a read beyond the budget, is refused before anything is
    // loaded. The recording's size is handed to the read charge as a lambda.
    if (!MayScriptOpen(fileName) ||
        !ChargeScriptRead(command, [&fileName] { return CPlaybackPlayer::GetLoadSize(fileName); }))
        return std::string();
    auto player = std::make_unique<CPlaybackPlayer>();
    player->Load(fileName);
    // The player replaces any recorder or player. SetRecorder then loads the recording's level
    // when the player asks for that.
    owner.SetRecorder(std::move(player));
    return std::string();
}

std::string PushCursor(Owner& owner, Arguments& arguments)
{
    // Past the bound of pushed cursors the push is refused, answers empty and changes no count.
    if (GetCursorManager().GetStackSize() >= MaxPushedCursors)
    {
        ReportBeyondBound("MousePushCursor", MaxPushedCursors, "pushed cursors");
        return std::string();
    }
    GetCursorManager().PushCursor(CursorIdFromName(AnyText(arguments, 0)));
    // Each script push is counted, so script cursors can be told apart from the others.
    ++ScriptCursorCount();
    // While a script cursor shows, the drawing tool stops choosing its own cursors.
    if (CMouseDrawer* drawer = owner.GetMouseDrawer())
        drawer->SetCustomCursors(false);
    return std::string();
}

std::string PopCursor(Owner& owner)
{
    GetCursorManager().PopCursor();
    --ScriptCursorCount();
    // Custom cursors come back on at every pop, even when other pushed cursors remain.
    if (CMouseDrawer* drawer = owner.GetMouseDrawer())
        drawer->SetCustomCursors(true);
    return std::string();
}

std::string LoadShape(Owner& owner, Arguments& arguments)
{
    const std::string fileName = AnyText(arguments, 0);
    if (!MayScriptOpen(fileName))
        return std::string();
    // The stroke becomes a body: scripts make bodies only while the world holds fewer than a
    // level may bring.
    IDrawingWorld* world = owner.GetPhysics();
    // The body bound is checked before the file is read, so a refused stroke costs no read.
    if (world && static_cast<size_t>(world->GetTask().GetWorld()->GetBodyCount()) >= CSkriboLevel::MaxBodies)
    {
        ReportBeyondBound("DebugLoadShape", CSkriboLevel::MaxBodies, "bodies");
        return std::string();
    }
    CMousePath path;
    // A stroke file that cannot be read ends the command without drawing anything.
    if (!RecordingFiles::LoadStrokeFile(path, fileName, "DebugLoadShape"))
        return std::string();
    if (CMouseDrawer* drawer = owner.GetMouseDrawer())
        drawer->DrawRecordedStroke(0, path);
    return std::string();
}

/// A level's tutorial file costs its read budget; a name the tutorial refuses (it logs that
/// once a level) is never looked at and costs the least.
bool ChargeTutorialRead(const std::string& fileName)
{
    std::string reason;
    // `reason` is filled but not used here. Only readability decides whether the lambda looks up
    // the file size.
    const bool readable = RecordingFiles::IsDataName(fileName, reason);
    return ChargeScriptRead("TutorialStart",
                            [&] { return readable ? tulk::GetXmlFileSize(fileName) : std::nullopt; });
}

// One row of the table. `action` runs for calls with arguments and `plainAction` for calls
// without; entries that have only a plain action leave `action` empty.
struct CCommandEntry
{
    const char* name;
    const char* usage;
    size_t minArguments;
    CGameCommand::Action action;
    CGameCommand::PlainAction plainAction = {};
};

std::vector<CCommandEntry> CommandTable()
{
    // Captured by value in the lambdas that answer it, so each stored action keeps its own copy
    // after the table is gone.
    const std::string& wrong = CGameCommand::WrongKind;
    return {
        {"TutorialStart", "", 1,
         [](Owner& o, Arguments& a)
         {
             // A text file name starts the tutorial only when its read fits the budget; arguments
             // of other kinds are ignored without an answer.
             if (IsText(a, 0) && ChargeTutorialRead(AnyText(a, 0)))
                 o.StartTutorial(AnyText(a, 0));
             return std::string();
         },
         [](Owner& o)
         {
             // Without arguments the built-in tutorial starts.
             o.StartBuiltInTutorial();
             return std::string();
         }},
        {"CameraLoadAnimation", "Error - CameraLoadAnimation requires at least one parameter.", 1,
         [](Owner&, Arguments& a)
         {
             // Animations come only from camera moves; the command just makes the animator ready.
             if (IsText(a, 0))
                 GetCameraAnimator();
             return std::string();
         }},
        {"MenuOpen",
         "",
         0,
         {},
         [](Owner& o)
         {
             o.OpenMenu();
             return std::string();
         }},
        {"OptionsReload",
         "",
         0,
         {},
         [](Owner&)
         {
             // A level's script reads the options file as it reads any other: within its budget.
             if (ChargeScriptRead("OptionsReload", [] { return tulk::GetXmlFileSize(COptions::FileName); }))
                 ReloadGameOptions(GetGameOptions());
             return std::string();
         }},
        {"BackgroundAddElement", "Error - BackgroundAddElement requires at least two parameter.", 2,
         [wrong](Owner& o, Arguments& a)
         {
             // The kinds are checked before the background, so a wrong kind answers WrongKind even
             // when there is no background.
             if (!IsText(a, 0) || !IsText(a, 1))
                 return wrong;
             // Without a background the command does nothing and answers success.
             if (CBackgroundHandler* background = o.GetBackgroundHandler())
                 background->AddElement(AnyText(a, 0), AnyText(a, 1));
             return std::string();
         }},
        {"BackgroundHideElement", "Error - BackgroundHideElement requires at least one parameter.", 1,
         [wrong](Owner& o, Arguments& a)
         {
             if (!IsText(a, 0))
                 return wrong;
             if (CBackgroundHandler* background = o.GetBackgroundHandler())
                 background->SetElementVisible(AnyText(a, 0), false);
             return std::string();
         }},
        {"BackgroundShowElement", "Error - BackgroundShowElement requires at least one parameter.", 1,
         [wrong](Owner& o, Arguments& a)
         {
             if (!IsText(a, 0))
                 return wrong;
             if (CBackgroundHandler* background = o.GetBackgroundHandler())
                 background->SetElementVisible(AnyText(a, 0), true);
             return std::string();
         }},
        {"MousePushCursor", "Error - MousePushCursor( cursor_id ) requires at least one parameter.", 1,
         PushCursor},
        {"MousePopCursor", "", 0, {}, PopCursor},
        {"MovieBarsOpen",
         "",
         0,
         {},
         [](Owner& o)
         {
             o.MovieBarsOpen();
             return std::string();
         }},
        {"MovieBarsClose",
         "",
         0,
         {},
         [](Owner& o)
         {
             o.MovieBarsClose();
             return std::string();
         }},
        {"PhysicsSetProperty",
         "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters.",
         3, SetProperty},
        {"PhysicsSetCollisionBetween",
         "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of "
         "parameters.",
         3, SetCollisionBetween},
        {"PhysicsRemoveAllJoints",
         "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter.", 1,
         [](Owner& o, Arguments& a)
         {
             // The id may be of any kind and is read as text; a missing body is the only error.
             const std::string id = AnyText(a, 0);
             b2Body* body = FindBody(o, id);
             if (!body)
                 return "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: " + id;
             // FindBody found the body through GetPhysics, so the world exists here.
             o.GetPhysics()->GetTask().RemoveAllJoints(body);
             return std::string();
         }},
        {"PhysicsRenameObject",
         "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters.", 2,
         [](Owner& o, Arguments& a)
         {
             const std::string id = AnyText(a, 0);
             b2Body* body = FindBody(o, id);
             if (!body)
                 return "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object "
                        "with id: " +
                        id;
             // The new id becomes the tag that FindBody matches exactly, so later commands must
             // use the new name.
             GetBridge(body)->SetTag(AnyText(a, 1));
             return std::string();
         }},
        {"PhysicsAddExplosion",
         "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of "
         "parameters.",
         4,
         [wrong](Owner& o, Arguments& a)
         {
             // All four arguments must be numbers, so NumberOrZero below never falls back to 0.
             for (size_t i = 0; i < 4; ++i)
             {
                 if (!IsNumber(a, i))
                     return wrong;
             }
             // A refused explosion still answers success; Explode has already reported the
             // refusal.
             Explode(o, "PhysicsAddExplosion", CVector2(NumberOrZero(a, 0), NumberOrZero(a, 1)),
                     NumberOrZero(a, 2), NumberOrZero(a, 3));
             return std::string();
         }},
        {"PhysicsExplodeObject",
         "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters.",
         3,
         [wrong](Owner& o, Arguments& a)
         {
             if (!IsText(a, 0) || !IsNumber(a, 1) || !IsNumber(a, 2))
                 return wrong;
             const std::string id = AnyText(a, 0);
             b2Body* body = FindBody(o, id);
             if (!body)
                 return "Error - PhysicsExplodeObject(), couldn't find object with id: " + id;
             // The body's position is read before the explosion and is its centre. The body is
             // reset only when the explosion was allowed.
             if (Explode(o, "PhysicsExplodeObject", GetBodyPosition(body), NumberOrZero(a, 1),
                         NumberOrZero(a, 2)))
                 o.GetPhysics()->GetTask().ResetBody(body);
             return std::string();
         }},
        {"PhysicsAddConstantForce",
         "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, "
         "apply_pos.x, "
         "apply_pos.y, is_relative ) requires at least couple of parameters.",
         3, AddConstantForce},
        {"ClearEvent", "Error - ClearEvent( event_name ) requires at least one parameter.", 1,
         [wrong](Owner& o, Arguments& a)
         {
             if (!IsText(a, 0))
                 return wrong;
             // Unknown event names map to 0 and are ignored, as is a missing events object.
             const int id = ScriptedEventIdFromName(AnyText(a, 0));
             if (id != 0 && o.GetScriptedEvents())
                 o.GetScriptedEvents()->ClearEvent(id);
             return std::string();
         }},
        {"DebugLoadShape", "Error - DebugLoadShape( filename ) requires at least one parameter.", 1,
         LoadShape},
        {"DebugOpenRecording", "Error - DebugOpenRecording( filename ) requires at least one parameter.", 1,
         [](Owner& o, Arguments& a) { return PlayRecording(o, "DebugOpenRecording", AnyText(a, 0)); }},
        {"RecordingStart", "", 1,
         [](Owner& o, Arguments& a)
         {
             // The name may be of any kind and is read as text. SetRecorder deletes any running
             // recorder or player without saving it.
             o.SetRecorder(std::make_unique<CPlaybackRecorder>(AnyText(a, 0)));
             return std::string();
         },
         [](Owner& o)
         {
             // Without arguments, saved recordings start with the default name.
             o.SetRecorder(std::make_unique<CPlaybackRecorder>());
             return std::string();
         }},
        {"RecordingStop",
         "",
         0,
         {},
         [](Owner& o)
         {
             // An empty slot ends the recording; its temporary files stay unsaved.
             o.SetRecorder(nullptr);
             return std::string();
         }},
        {"RecordingPlay", "Error - RecordingPlay( filename ) requires at least one parameter.", 1,
         [](Owner& o, Arguments& a) { return PlayRecording(o, "RecordingPlay", AnyText(a, 0)); }},
    };
}
} // namespace

std::vector<std::pair<std::string, std::unique_ptr<tulk::CConsoleCommand>>>
MakeGameCommands(IGameScriptOwner& owner)
{
    std::vector<std::pair<std::string, std::unique_ptr<tulk::CConsoleCommand>>> commands;
    // The table is built anew for each call, and the actions are moved out of its entries into the
    // commands.
    for (CCommandEntry& entry : CommandTable())
    {
        // Every command is bound to the same owner.
        commands.emplace_back(entry.name, std::make_unique<CGameCommand>(
                                              owner, entry.usage, entry.minArguments, std::move(entry.action),
                                              std::move(entry.plainAction)));
    }
    return commands;
}
