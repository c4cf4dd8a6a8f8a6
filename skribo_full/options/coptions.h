#pragma once

#include "skribo_full/options/coptionsgame.h"
#include "skribo_full/options/coptionsgameplay.h"
#include "tulk/util/csharedptr.h"
#include "tulk/xml/cxmlnode.h"

#include <array>
#include <memory>

namespace tulk
{
class CScriptVariable;
}

/// Indexes of the debug flags; the named ones have `debug_` console variables.
enum class DebugFlag : int
{
    Module = 0,
    PhysicsShowWireframeCollisions = 1,
    SpriteUpdate = 2,
    PhysicsShowCollisions = 3,
    ShowScriptedLinesInLog = 4,
    CollisionInfo = 5,
    RunAutomatedTests = 6,
    StrokeDump = 7,
    FrameLoop = 8,
    RecordInput = 9,
    Map1 = 10,
    Map2 = 11,
    Map3 = 12,
};

/// The one options object: the debug flags, the gameplay tuning record (built-in defaults; no
/// file supplies it) and the game record, read from "gameoptions.xml" in the program folder
/// once at start-up (made with the defaults: a second read would keep a second copy of a
/// damaged file), written when the player leaves the options screen having changed something
/// and at shut-down. Lives until the program ends.
class COptions
{
public:
    static constexpr const char* FileName = "gameoptions.xml";
    static constexpr const char* RootName = "GameOptions";
    static constexpr int DebugFlagCount = 13;

    COptions() = default;
    virtual ~COptions() = default;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    COptionsGameplay& GetGameplay() { return myGameplay; }
    COptionsGame& GetGame() { return myGame; }
    bool GetDebugFlag(DebugFlag flag) const { return myDebugFlags[static_cast<int>(flag)]; }
    void SetDebugFlag(DebugFlag flag, bool set) { myDebugFlags[static_cast<int>(flag)] = set; }
    /// The document the gameplay record is reloaded from before each level: it never holds a
    /// node, since no file supplies the record.
    const tulk::CSharedPtr<tulk::CXmlNode>& GetDocument() const { return myDocument; }
    /// The game record as the options file gave or took it at its last read or write (the
    /// defaults before either): a record equal to it has nothing to write.
    const COptionsGame& GetStoredGame() const { return myStoredGame; }
    void SetStoredGame(const COptionsGame& game) { myStoredGame = game; }

    /// The console variable "debug_" plus the flag's name, bound to the flag by reference; none
    /// for the flags without a name (only physicsShowWireframeCollisions, physicsShowCollisions,
    /// showScriptedLinesInLog and runAutomatedTests have one).
    std::unique_ptr<tulk::CScriptVariable> MakeDebugVariable(DebugFlag flag);

private:
    std::array<bool, DebugFlagCount> myDebugFlags{};
    COptionsGameplay myGameplay;
    COptionsGame myGame;
    COptionsGame myStoredGame;
    tulk::CSharedPtr<tulk::CXmlNode> myDocument;
};

COptions& GetGameOptions();
/// Lays the file's keys over the game record; a missing file changes nothing, a damaged one (cut
/// short, or a value of the wrong type such as "yes" for a number) is logged and kept beside as
/// "gameoptions.xml.damaged" and what could be read is used (a value of the wrong type gives the
/// number it begins with, else the key keeps the value it had). Values
/// outside their ranges are logged and clamped (fullscreen 0 or 1, resolution 320 to 7680,
/// volumes 0 to 1, a volume that is no number 1); a language outside 0..9 becomes 0.
void LoadGameOptions(COptions& options);
/// Reads the file again for a script (`Game::OptionsReload()`): as LoadGameOptions, but a
/// damaged file is neither copied nor reported and values are clamped without a line. The
/// start-up read did both, and a level may reload every step: a reload writes nothing.
void ReloadGameOptions(COptions& options);
/// Writes all seven keys; a failure is logged and the old file stays.
bool SaveGameOptions(COptions& options);
/// Writes the options only when the game record differs from the stored one (what the file
/// gave or took last): the options screen as the player leaves it, so that neither a level's
/// `Game::OptionsReload()` nor a kill undoes a choice, and the statement runner at its end,
/// which leaves a file it did not change as it is. True when nothing needed writing or the
/// write succeeded.
bool SaveChangedGameOptions(COptions& options);
