#include "skribo_full/share/levelresave.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"

#include "tulk/console/cscriptvalue.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlparser.h"

#include <filesystem>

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
    std::string bytes;
    if (tulk::ReadWholeFile(tulk::ResolveProgramPath(fileName), bytes) != tulk::FileReadResult::Read)
        return false;
    tulk::CXmlTreeReader reader;
    tulk::ParseXmlBuffer(reader.parser, fileName, bytes);
    if (!reader.builder.IsRootClosed())
        return false;
    return myLevel->LoadLevelFromXml(reader.builder.GetRoot(), fileName);
}

bool CSkriboLevelResaver::SaveLevelFile(const std::string& fileName)
{
    return myLevel->SaveLevel(fileName);
}

int UpdateShippedLevels(const std::string& folder)
{
    // A file in the folder tells: the folder name itself lies in no pack.
    if (tulk::GetResourceArchive().HasPackFor(folder + "/level.xml"))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] resave: '" + folder +
                                          "' is read from its pack, so its loose files are not the "
                                          "game's levels; nothing is resaved (name a folder of level "
                                          "files, such as the level sources, as the task's argument)");
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(tulk::ResolveProgramPath(folder), error))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] resave: no level folder '" + folder + "'");
        return 0;
    }
    CSkriboLevelResaver resaver;
    const int saved = UpdateLevelsInDirectory(folder, resaver);
    tulk::LogLine(tulk::LogSuccess, "Resaved " + std::to_string(saved) + " levels in " + folder);
    return saved;
}

bool CUpdateLevelsTask::Init(const tulk::CScriptArgumentList* arguments)
{
    if (arguments && !arguments->empty() &&
        tulk::IsArgumentOfKind(*arguments, 0, tulk::ScriptValueKind::String))
        UpdateShippedLevels(tulk::GetArgumentString(*arguments, 0));
    else
        UpdateShippedLevels();
    return false;
}
