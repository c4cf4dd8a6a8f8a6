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
#include <optional>

namespace
{
constexpr const char* LevelRootName = "Level";

/// The folder's name without "." steps, ".." steps it can drop, doubled slashes or a slash at
/// its end.
std::string NormalFolderName(const std::string& folder)
{
    std::string normal =
        std::filesystem::path(tulk::ToNativePath(folder)).lexically_normal().generic_string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

/// The name the pack check goes by. A folder that exists counts by where it really is: inside
/// the program folder by its name there, so "/proc/self/cwd/data/levels" (from the program
/// folder), "../bin/data/levels" and a link to data/levels are all "data/levels". Any other
/// folder counts by its text, without "." steps and doubled slashes.
std::string PackCheckName(const std::string& folder)
{
    const std::optional<std::string> real = tulk::ResolveRealPath(tulk::ResolveProgramPath(folder));
    const std::optional<std::string> program = tulk::ResolveRealPath(tulk::ResolveProgramPath("."));
    if (!real || !program)
        return NormalFolderName(folder);
    if (*real == *program)
        return ".";
    const std::string inside = tulk::JoinPath(*program, std::string());
    if (real->compare(0, inside.size(), inside) == 0)
        return real->substr(inside.size());
    return *real;
}
} // namespace

int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver)
{
    int saved = 0;
    for (const std::string& name :
         tulk::ListFolder(tulk::ResolveProgramPath(folder), "*.xml", tulk::EntryKind::Files))
    {
        const std::string path = folder + "/" + name;
        switch (resaver.LoadLevelFile(path))
        {
        case ResaveRead::Level:
            if (resaver.SaveLevelFile(path))
                ++saved;
            break;
        case ResaveRead::NotALevel:
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] resave: '" + path + "' is not a level file; it is left as it is");
            break;
        case ResaveRead::Broken:
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] level '" + path + "' does not load; it is not resaved");
            break;
        }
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

ResaveRead CSkriboLevelResaver::LoadLevelFile(const std::string& fileName)
{
    std::string bytes;
    if (tulk::ReadWholeFile(tulk::ResolveProgramPath(fileName), bytes) != tulk::FileReadResult::Read)
        return ResaveRead::Broken;
    tulk::CXmlTreeReader reader;
    tulk::ParseXmlBuffer(reader.parser, fileName, bytes);
    const tulk::CXmlNode* root = reader.builder.GetRoot();
    // The game reads any root as a level; the resave must not, or an options file or a level
    // list would be written back as an empty level.
    if (root && root->GetName() != LevelRootName)
        return ResaveRead::NotALevel;
    if (!reader.builder.IsRootClosed() || !myLevel->LoadLevelFromXml(root, fileName))
        return ResaveRead::Broken;
    return ResaveRead::Level;
}

bool CSkriboLevelResaver::SaveLevelFile(const std::string& fileName)
{
    return myLevel->SaveLevel(fileName);
}

int UpdateShippedLevels(const std::string& name)
{
    const std::string folder = NormalFolderName(name);
    // A file in the folder tells: the folder name itself lies in no pack.
    if (tulk::GetResourceArchive().HasPackFor(PackCheckName(name) + "/level.xml"))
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
