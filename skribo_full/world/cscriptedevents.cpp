/*
 * Binds level scripts to named events and keeps a list of timed scripts ordered by level time.
 * Serialize fills or writes the event map. AddTimedScript and QueueAt insert through InsertSorted,
 * and Update advances the level time and runs due entries from the front. A level's entries are
 * bounded by count and by total text; an overflow, or an overrun reported by the level-script
 * limits, stops the level's timers until Clear clears that flag.
 */
#include "skribo_full/world/cscriptedevents.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/options/cplaystatistics.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/console/cstatementguard.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
struct CEventName
{
    int id;
    const char* name;
};

// No entry has id 0, so an unknown name maps to 0 and id 0 maps back to an empty name.
constexpr CEventName EventNames[] = {
    {1, "event_startup"},
    {2, "event_levelend"},
    {3, "event_drawanobject"},
};
} // namespace

int ScriptedEventIdFromName(const std::string& name)
{
    for (const CEventName& entry : EventNames)
    {
        if (name == entry.name)
            return entry.id;
    }
    return 0;
}

std::string ScriptedEventName(int id)
{
    for (const CEventName& entry : EventNames)
    {
        if (id == entry.id)
            return entry.name;
    }
    return std::string();
}

void CScriptedEvents::Clear()
{
    myEventScripts.clear();
    myTimedScripts.clear();
    myLevelTime = 0;
    myLevelTimersStopped = false;
    ResetLevelScriptLimits();
}

void CScriptedEvents::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::CXmlNode* events = serializer.GetCurrent();
    if (serializer.IsWriting())
    {
        for (const auto& [id, script] : myEventScripts)
        {
            tulk::CXmlNode* element = events->AddChild(tulk::MakeXmlNode("OnEvent"));
            element->SetAttribute("event", tulk::CTypedValue(ScriptedEventName(id)));
            element->AddChild(tulk::MakeXmlElement(script, "ExecuteScript"));
        }
        return;
    }
    // Reading always replaces the map; a missing Events node leaves it empty.
    myEventScripts.clear();
    if (!events)
        return;
    for (const tulk::CXmlNode* child = events->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "OnEvent")
            continue;
        const tulk::CTypedValue* name = child->GetAttribute("event");
        // A missing attribute also gives 0. Because emplace keeps an existing key, the first
        // OnEvent of an id wins and later duplicates, unknown ones included, are dropped.
        const int id = name ? ScriptedEventIdFromName(name->GetString()) : 0;
        if (id == 0)
            tulk::LogLine(tulk::LogWarning,
                          "level events: an OnEvent without a known event name is kept and never runs");
        // Without an ExecuteScript child the event keeps an empty script; only the first child is
        // read.
        std::string script;
        for (const tulk::CXmlNode* part = child->GetFirstChild(); part; part = part->GetNextSibling())
        {
            if (part->GetName() == "ExecuteScript")
            {
                script = part->GetText();
                break;
            }
        }
        myEventScripts.emplace(id, script);
    }
}

void CScriptedEvents::AddTimedScript(const std::string& script, uint32_t delayMs)
{
    CTimedScript entry;
    // A far delay waits for the end of level time rather than wrapping round to now.
    entry.time = myLevelTime + std::min(delayMs, std::numeric_limits<uint32_t>::max() - myLevelTime);
    entry.script = script;
    entry.owner = GetScriptOwnerBody();
    entry.levelScript = IsRunningLevelScript();
    // Once stopped, a level's request is dropped without a log, since the warning was given when
    // the timers stopped.
    if (entry.levelScript && myLevelTimersStopped)
        return;
    if (myTimedScripts.size() >= MaxPendingTimedScripts)
    {
        RefuseOverflow(entry, std::to_string(MaxPendingTimedScripts) + " timed scripts");
        return;
    }
    // Written as a subtraction so size plus sum cannot overflow. Only this path inserts level
    // entries, after this check, so the sum never exceeds the maximum.
    if (entry.levelScript && entry.script.size() > MaxLevelTimedScriptBytes - GetLevelTimedScriptBytes())
    {
        RefuseOverflow(entry, std::to_string(MaxLevelTimedScriptBytes) + " bytes of timed scripts");
        return;
    }
    InsertSorted(std::move(entry));
}

size_t CScriptedEvents::GetLevelTimedScriptBytes() const
{
    // At most MaxPendingTimedScripts entries: summing them is cheaper than keeping a count
    // right through every way an entry leaves.
    size_t bytes = 0;
    for (const CTimedScript& queued : myTimedScripts)
        bytes += queued.levelScript ? queued.script.size() : 0;
    return bytes;
}

void CScriptedEvents::RefuseOverflow(const CTimedScript& entry, const std::string& why)
{
    // A level's overflow stops all its timers; a developer's entry is only logged and refused.
    if (entry.levelScript)
    {
        ReportLevelScriptOverrun("more than " + why + " asked for; the level's timed scripts are stopped",
                                 entry.script);
        StopLevelTimers();
        return;
    }
    tulk::LogLine(tulk::LogWarning, "[WARNING] timed scripts: " + why +
                                        " are pending; refused: " + tulk::ClipStatementForLog(entry.script));
}

void CScriptedEvents::StopLevelTimers()
{
    myLevelTimersStopped = true;
    myTimedScripts.remove_if([](const CTimedScript& queued) { return queued.levelScript; });
}

void CScriptedEvents::Update(uint32_t stepMs)
{
    StartLevelScriptPass();
    myLevelTime += stepMs;
    // A script that queues itself for the level time keeps the queue due: the count ends the
    // pass.
    for (int runs = 0;
         runs < MaxTimedRunsPerPass && !myTimedScripts.empty() && myTimedScripts.front().time <= myLevelTime;
         ++runs)
    {
        // The entry leaves the queue before it runs, so a script that removes entries or clears
        // the queue cannot pull it from under the run.
        const CTimedScript entry = std::move(myTimedScripts.front());
        myTimedScripts.pop_front();
        RunScriptWithRights(entry.script, entry.levelScript);
    }
    // The overrun was logged where it happened.
    if (HasLevelScriptOverrun() && !myLevelTimersStopped)
        StopLevelTimers();
    GetSharedRecord20().AddPlayTimeMs(stepMs);
}

void CScriptedEvents::RunEvent(int id)
{
    const auto found = myEventScripts.find(id);
    if (found != myEventScripts.end())
        RunLevelScript(found->second);
}

void CScriptedEvents::Start()
{
    // The map is keyed by int, matching the numbers read from the file.
    RunEvent(static_cast<int>(ScriptedEventId::Startup));
    if (GetGameOptions().GetDebugFlag(DebugFlag::RunAutomatedTests))
        QueueAutomatedTest();
}

void CScriptedEvents::OnObjectDrawn(ShapeType)
{
    RunEvent(static_cast<int>(ScriptedEventId::DrawAnObject));
}

void CScriptedEvents::RemoveTimedFor(const b2Body* body)
{
    if (!body)
        return;
    // Only entries queued while this body owned the script go. Developer entries have no owner and
    // stay.
    myTimedScripts.remove_if([body](const CTimedScript& entry) { return entry.owner == body; });
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    // Resetting lets the body's collision rules run at once if the body comes back.
    if (bridge && bridge->GetCollisionListener())
        bridge->GetCollisionListener()->Reset();
}

void CScriptedEvents::QueueAt(const std::string& script, uint32_t timeMs)
{
    // The time is absolute level time, not a delay; a time already past is dropped.
    if (timeMs < myLevelTime)
        return;
    // The developer's own test, not a level's: it may record and load what it likes.
    CTimedScript entry{timeMs, script, nullptr, false};
    InsertSorted(std::move(entry));
}

void CScriptedEvents::InsertSorted(CTimedScript entry)
{
    auto place = myTimedScripts.begin();
    // With <=, a new entry goes behind equal times, so equal times run in insertion order.
    // Inserting 20 into 10, 20, 20, 30 lands before 30.
    while (place != myTimedScripts.end() && place->time <= entry.time)
        ++place;
    myTimedScripts.insert(place, std::move(entry));
}

void CScriptedEvents::QueueAutomatedTest()
{
    QueueAt("Game::RecordingStart(debug)", myLevelTime);
    // Between 1 and 100 strokes, each loaded at a level time of a*b*c, from 1 to 120000 ms.
    const int strokes = tulk::RandomInt(1, 10) * tulk::RandomInt(1, 10);
    for (int i = 0; i < strokes; ++i)
    {
        const int k = std::rand() % 350 + 1;
        const int a = std::rand() % 30 + 1;
        const int b = std::rand() % 20 + 1;
        const int c = std::rand() % 200 + 1;
        QueueAt("Game::DebugLoadShape(temp/debug/mouse_path_" + std::to_string(k) + ".xml)",
                static_cast<uint32_t>(a * b * c));
    }
    // The level ends between 16 and 35 seconds in.
    QueueAt("Game::LoadNextLevel()", static_cast<uint32_t>((std::rand() % 20 + 16) * 1000));
    const int r = std::rand() % 100 + 1;
    // r runs from 1 to 100, so 51 of 100 draws queue two resets; the rest queue a second
    // next-level load.
    if (r >= 50)
    {
        tulk::LogLine(tulk::LogNormal, "Game::Reset()");
        QueueAt("Game::Reset()", static_cast<uint32_t>(tulk::RandomInt(1, 20) * 1000));
        QueueAt("Game::Reset()", static_cast<uint32_t>((tulk::RandomInt(1, 20) + 15) * 1000));
    }
    else
    {
        tulk::LogLine(tulk::LogNormal, "Game::LoadNextLevel()");
        QueueAt("Game::LoadNextLevel()", static_cast<uint32_t>((tulk::RandomInt(1, 20) + 15) * 1000));
    }
}
