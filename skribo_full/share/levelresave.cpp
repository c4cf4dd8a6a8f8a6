#include "skribo_full/share/levelresave.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver)
{
    int saved = 0;
    for (const std::string& name :
         tulk::ListFolder(tulk::ResolveProgramPath(folder), "*.xml", tulk::EntryKind::Files))
    {
        const std::string path = folder + "/" + name;
        if (!resaver.LoadLevelFile(path))
        {
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] level '" + path + "' does not load; it is not resaved");
            continue;
        }
        if (resaver.SaveLevelFile(path))
            ++saved;
    }
    return saved;
}

CSkriboLevelResaver::CSkriboLevelResaver()
    : myTask(std::make_unique<CPhysicsTask>()), myLevel(std::make_unique<CSkriboLevel>(*myTask))
{
}

CSkriboLevelResaver::~CSkriboLevelResaver()
{
    // The level follows the task as a listener: it goes first.
    myLevel.reset();
    myTask.reset();
}

bool CSkriboLevelResaver::LoadLevelFile(const std::string& fileName)
{
    return myLevel->LoadLevel(fileName);
}

bool CSkriboLevelResaver::SaveLevelFile(const std::string& fileName)
{
    return myLevel->SaveLevel(fileName);
}

int UpdateShippedLevels()
{
    CSkriboLevelResaver resaver;
    return UpdateLevelsInDirectory("data/levels", resaver);
}

bool CUpdateLevelsTask::Init(const tulk::CScriptArgumentList* /*arguments*/)
{
    UpdateShippedLevels();
    return false;
}
