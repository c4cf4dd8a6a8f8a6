#pragma once

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/igamescriptowner.h"

namespace skribo
{
class CSkriboGameplay;

/// The level file of one game: the gameplay core reads its levels through it (with the core's
/// scripted events as the level's Events), and the level scripts' background commands act on
/// the level's background. Lives beside the core (the running game or the editor owns both);
/// the core must outlive it, and it unhooks itself when it goes.
class CGameplayLevel : public IScriptBackground
{
public:
    explicit CGameplayLevel(CSkriboGameplay& core);
    ~CGameplayLevel() override;
    CGameplayLevel(const CGameplayLevel&) = delete;
    CGameplayLevel& operator=(const CGameplayLevel&) = delete;

    CSkriboLevel& GetLevel() { return myLevel; }

    void AddElement(const std::string& fileName, const std::string& id) override;
    void SetElementVisible(const std::string& id, bool visible) override;

private:
    CSkriboGameplay& myCore;
    CSkriboLevel myLevel;
};
} // namespace skribo
