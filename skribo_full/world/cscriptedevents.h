#pragma once

#include "skribo_full/world/iphysicstasklistener.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace tulk
{
class CXmlSerializer;
}

/// The events a level binds scripts to; the numbers are stored in the map.
enum class ScriptedEventId : int
{
    Unknown = 0,
    Startup = 1,
    /// Read, kept and written back; nothing runs it.
    LevelEnd = 2,
    DrawAnObject = 3,
};

/// "event_startup" 1, "event_levelend" 2, "event_drawanobject" 3, anything else 0.
int ScriptedEventIdFromName(const std::string& name);
/// The name of an id; "" for 0 and unknown ids.
std::string ScriptedEventName(int id);

/// What a level does by script without a collision: the scripts bound to its events (run when
/// the level starts and when the player draws an object) and the queue of timed scripts that
/// SetTimeout, SetTimeAt and the cannons fill. It keeps the level time, which advances by one
/// physics step (17 ms) at a time while the level plays, never by the wall clock. Every script
/// runs as a level script (levelscript.h) unless a developer's console statement queued it;
/// answers are dropped.
///
/// Hears the physics task as one of its task listeners: the level time, bodies that leave (their
/// collision scripts' timed scripts go), drawn objects and the level's clearing. The tutorial
/// hears the player as a task listener of its own.
class CScriptedEvents : public IPhysicsTaskListener
{
public:
    /// One queued script: when (level time, ms), what, and the body whose collision script
    /// queued it (none otherwise).
    struct CTimedScript
    {
        uint32_t time = 0;
        std::string script;
        const b2Body* owner = nullptr;
        bool levelScript = true;
    };

    /// Empties the map and the queue; level time back to 0.
    void Clear();
    /// The level's `Events` element: reading empties the map and keeps the first script of
    /// each event; writing gives one `OnEvent` per entry in ascending id order.
    void Serialize(tulk::CXmlSerializer& serializer);

    /// Queues the script `delayMs` after the current level time, behind entries of the same
    /// time, with the current owner body and the rights of the script that queues it.
    void AddTimedScript(const std::string& script, uint32_t delayMs);
    /// Level time moves on; every queued script now due runs, oldest first; a script queued
    /// meanwhile with no delay runs in the same call.
    void Update(uint32_t stepMs);
    void RunEvent(int id);
    /// The level's first frame: its start script.
    void Start();
    /// A recognised drawing is about to become a body (ropes do not count): the level's draw
    /// script runs before the body exists.
    void OnObjectDrawn(ShapeType type) override;
    /// Drops the timed scripts the body's collision scripts queued and resets its listener.
    void RemoveTimedFor(const b2Body* body);
    void ClearTimed() { myTimedScripts.clear(); }
    /// Gives event `id` an empty script (an entry is made when missing).
    void ClearEvent(int id) { myEventScripts[id].clear(); }

    uint32_t GetLevelTime() const { return myLevelTime; }
    const std::map<int, std::string>& GetEventScripts() const { return myEventScripts; }
    void SetEventScript(int id, const std::string& script) { myEventScripts[id] = script; }
    const std::list<CTimedScript>& GetTimedScripts() const { return myTimedScripts; }

    void OnBodyLeaving(b2Body* body) override { RemoveTimedFor(body); }
    void OnLevelTime(int milliseconds) override { Update(static_cast<uint32_t>(milliseconds)); }
    void OnLevelCleared() override { Clear(); }

private:
    /// The automated test of a developer build (debug flag 6): a recording, random strokes from
    /// the developer's stroke files, then a reset or the next level.
    void QueueAutomatedTest();
    void QueueAt(const std::string& script, uint32_t timeMs);
    /// Behind every entry of the same or an earlier time.
    void InsertSorted(CTimedScript entry);

    std::map<int, std::string> myEventScripts;
    /// Ascending by time.
    std::list<CTimedScript> myTimedScripts;
    uint32_t myLevelTime = 0;
};
