#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

class CPhysicsTask;
class CSkriboLevel;

/// What reading a file for the resave found.
enum class ResaveRead
{
    Level,
    /// An XML file whose root is not `Level` (the options, a level list): never a level,
    /// though the game's reader would take it as an empty one.
    NotALevel,
    /// A level file cut short or holding more than a level may, or a file with no element.
    Broken,
};

/// Reads and writes level files for the resave: the level editor, which reads a level in any
/// version and writes the current one.
class ILevelResaver
{
public:
    virtual ~ILevelResaver() = default;
    virtual ResaveRead LoadLevelFile(const std::string& fileName) = 0;
    virtual bool SaveLevelFile(const std::string& fileName) = 0;
};

/// Rewrites every "*.xml" file of the folder (relative to the program folder unless absolute)
/// whose root is a level, in name order, in the current level format: each is loaded and saved
/// again under its own name. Any other file is logged and left as it is. Answers how many were
/// saved.
int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver);

/// The game's own level reader and writer as a resaver: reads a loose level file of any
/// version (never a pack's copy) into a world of its own and writes it as the current version,
/// through a temporary file. A file cut short, or whose root is not `Level`, does not load:
/// writing what could be read over it would lose the rest.
class CSkriboLevelResaver : public ILevelResaver
{
public:
    CSkriboLevelResaver();
    ~CSkriboLevelResaver() override;
    CSkriboLevelResaver(const CSkriboLevelResaver&) = delete;
    CSkriboLevelResaver& operator=(const CSkriboLevelResaver&) = delete;

    ResaveRead LoadLevelFile(const std::string& fileName) override;
    bool SaveLevelFile(const std::string& fileName) override;

private:
    std::unique_ptr<CPhysicsTask> myTask;
    std::unique_ptr<CSkriboLevel> myLevel;
};

/// The folder the resave task takes without an argument: the program folder's own levels.
inline constexpr const char* ProgramLevelFolder = "data/levels";

/// Resaves every level file of the folder (relative to the program folder unless absolute)
/// with the game's own reader and writer, and logs how many were saved. A folder that is
/// missing, or one the program reads from a pack (the program folder's "data/levels" beside
/// "levels.rmd", however it is reached: "./data/levels", "data//levels", a link to it, a path
/// through "/proc/self/cwd" or "../bin"; its loose files are not the levels the game plays), is
/// refused with a log line. Nothing but the folder's own
/// level files is written. Answers how many were saved.
int UpdateShippedLevels(const std::string& folder = ProgramLevelFolder);

/// The developer task that resaves levels ("utils_updatelevels"): the program folder's loose
/// "data/levels", or the folder its optional text argument names (the level sources, say,
/// which the build then packs). Its Init does the whole resave and answers false, so the
/// kernel keeps it paused until it is stopped.
class CUpdateLevelsTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "utils_updatelevels";

    CUpdateLevelsTask() { SetPriority(10); }
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    void Update() override {}
};
