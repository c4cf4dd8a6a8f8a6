#pragma once

#include "skribo_full/world/iphysicstasklistener.h"
#include "skribo_full/world/levelscript.h"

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
/// The queue holds at most MaxPendingTimedScripts entries, and a level's entries at most
/// MaxLevelTimedScriptBytes of script text. A level that asks for more, or whose scripts run
/// too deep or too often (levelscript.h), has its timed scripts stopped (its pending ones
/// dropped, later ones refused) until the level is cleared, with one warning: a script that
/// queues two copies of itself would otherwise double the queue at every pass. A
/// script queued with no delay while the queue runs runs in the same pass; a pass runs at most
/// MaxTimedRunsPerPass timed scripts, so a script that queues itself again and again for the
/// same time still ends the pass (a level's chain is then stopped as an overrun).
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

    /// Entries the queue holds at most.
    static constexpr size_t MaxPendingTimedScripts = 256;
    /// Bytes of script text a level's pending timed scripts hold at most: as much as the
    /// largest level file, where the game's levels queue a few short statements.
    static constexpr size_t MaxLevelTimedScriptBytes = 1024 * 1024;
    /// Timed scripts one pass runs at most: one beyond what a level may run in a pass, so that
    /// a level's chain meets the level's own refusal first (logged, its timers stopped); the
    /// bound holds the developer's timed scripts too.
    static constexpr int MaxTimedRunsPerPass = MaxLevelScriptRunsPerPass + 1;

    /// Empties the map and the queue; level time back to 0.
    void Clear();
    /// The level's `Events` element: reading empties the map and keeps the first script of
    /// each event; writing gives one `OnEvent` per entry in ascending id order.
    void Serialize(tulk::CXmlSerializer& serializer);

    /// Queues the script `delayMs` after the current level time, behind entries of the same
    /// time, with the current owner body and the rights of the script that queues it. Refused
    /// (logged) when the queue is full, a level's entries would hold too much text or the
    /// level's timed scripts are stopped.
    void AddTimedScript(const std::string& script, uint32_t delayMs);
    /// Level time moves on; every script now due runs, oldest first, those queued meanwhile
    /// with no delay too, up to MaxTimedRunsPerPass; what is left runs in the next call.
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
    /// The bytes of script text the level's pending entries hold.
    size_t GetLevelTimedScriptBytes() const;
    /// The queue is full (`why` says how): a level's entry stops the level's timed scripts, a
    /// developer's is refused. Logged.
    void RefuseOverflow(const CTimedScript& entry, const std::string& why);
    /// Drops the level's pending timed scripts and refuses its later ones.
    void StopLevelTimers();

    std::map<int, std::string> myEventScripts;
    /// Ascending by time.
    std::list<CTimedScript> myTimedScripts;
    uint32_t myLevelTime = 0;
    /// The level asked for more timed scripts than the queue holds.
    bool myLevelTimersStopped = false;
};
