#pragma once

#include "skribo_full/options/coptionsgame.h"
#include "skribo_full/options/coptionsgameplay.h"

#include <array>
#include <cstdint>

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
/// when made and at start-up, written at shut-down. Lives until the program ends.
class COptions
{
public:
    static constexpr const char* FileName = "gameoptions.xml";
    static constexpr const char* RootName = "GameOptions";
    static constexpr int DebugFlagCount = 13;

    COptions();
    virtual ~COptions() = default;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    COptionsGameplay& GetGameplay() { return myGameplay; }
    COptionsGame& GetGame() { return myGame; }
    bool GetDebugFlag(DebugFlag flag) const { return myDebugFlags[static_cast<int>(flag)] != 0; }
    void SetDebugFlag(DebugFlag flag, bool set) { myDebugFlags[static_cast<int>(flag)] = set ? 1 : 0; }
    /// The byte behind a flag, for a console variable bound to it.
    uint8_t* GetDebugFlagByte(DebugFlag flag) { return &myDebugFlags[static_cast<int>(flag)]; }

private:
    std::array<uint8_t, DebugFlagCount> myDebugFlags{};
    COptionsGameplay myGameplay;
    COptionsGame myGame;
};

COptions& GetGameOptions();
/// Lays the file's keys over the game record; a missing or broken file changes nothing.
void LoadGameOptions(COptions& options);
/// Writes all seven keys; a failure is logged and the old file stays.
bool SaveGameOptions(COptions& options);
