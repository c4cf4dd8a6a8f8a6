/*
 * Joins a CSkriboLevel to the gameplay core. The level serializes the core's scripted events, the
 * core loads levels through this level, and background script commands go to the level's
 * background. The destructor clears the loader and the handler, so the core never calls into a
 * destroyed object.
 */
#include "skribo_full/play/cgameplaylevel.h"

#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cscriptedevents.h"

namespace skribo
{
CGameplayLevel::CGameplayLevel(CSkriboGameplay& core) : myCore(core), myLevel(core.GetPhysics()->GetTask())
{
    CScriptedEvents* events = core.GetScriptedEvents();
    // The raw events pointer stays valid only while the core lives.
    myLevel.SetEventsSerializer([events](tulk::CXmlSerializer& serializer)
                                { events->Serialize(serializer); });
    core.SetLevelLoader([this](CPhysicsTask&, const std::string& name) { return myLevel.LoadLevel(name); });
    core.SetBackgroundHandler(this);
}

CGameplayLevel::~CGameplayLevel()
{
    myCore.SetLevelLoader(nullptr);
    myCore.SetBackgroundHandler(nullptr);
}

void CGameplayLevel::AddElement(const std::string& fileName, const std::string& id)
{
    myLevel.GetBackground().AddElement(fileName, id);
}

void CGameplayLevel::SetElementVisible(const std::string& id, bool visible)
{
    CBackgroundElement* element = myLevel.GetBackground().FindElementById(id);
    // An unknown id is ignored without an answer.
    if (!element)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}
} // namespace skribo
