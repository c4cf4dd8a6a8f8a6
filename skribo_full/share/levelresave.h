#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

class CPhysicsTask;
class CSkriboLevel;

/// Reads and writes level files for the resave: the level editor, which reads a level in any
/// version and writes the current one.
class ILevelResaver
{
public:
    virtual ~ILevelResaver() = default;
    /// False, logged by the resaver, when the file holds no level it can read.
    virtual bool LoadLevelFile(const std::string& fileName) = 0;
    virtual bool SaveLevelFile(const std::string& fileName) = 0;
};

/// Rewrites every "*.xml" file of the folder (relative to the program folder unless absolute),
/// in name order, in the current level format: each is loaded and saved again under its own
/// name. A file that does not load is logged and left as it is. Answers how many were saved.
int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver);

/// The game's own level reader and writer as a resaver: reads a level of any version into a
/// world of its own and writes it as the current version, through a temporary file.
class CSkriboLevelResaver : public ILevelResaver
{
public:
    CSkriboLevelResaver();
    ~CSkriboLevelResaver() override;
    CSkriboLevelResaver(const CSkriboLevelResaver&) = delete;
    CSkriboLevelResaver& operator=(const CSkriboLevelResaver&) = delete;

    bool LoadLevelFile(const std::string& fileName) override;
    bool SaveLevelFile(const std::string& fileName) override;

private:
    std::unique_ptr<CPhysicsTask> myTask;
    std::unique_ptr<CSkriboLevel> myLevel;
};

/// The sources of the shipped levels: the "data/levels" of the source tree this program was
/// built from. The program folder's "data/levels" is read only from its pack (levels.rmd),
/// which the build makes from these files.
std::string ShippedLevelSources();

/// Resaves every level of the folder (default: the shipped levels' sources) with the game's own
/// reader and writer, and logs how many were saved. A folder that is missing, or one the
/// program reads only from a pack, is refused with a log line. Answers how many were saved.
int UpdateShippedLevels(const std::string& folder = ShippedLevelSources());

/// The developer task that resaves the shipped levels ("utils_updatelevels"; an optional text
/// argument names another folder): its Init does the whole resave and answers false, so the
/// kernel keeps it paused until it is stopped. Rebuilding then packs the rewritten sources.
class CUpdateLevelsTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "utils_updatelevels";

    CUpdateLevelsTask() { SetPriority(10); }
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    void Update() override {}
};
