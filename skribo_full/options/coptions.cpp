#include "skribo_full/options/coptions.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <string>

namespace
{
/// Languages 0 (English) to 9; screens index their texts by it.
constexpr int LanguageCount = 10;

const char* DebugFlagName(DebugFlag flag)
{
    switch (flag)
    {
    case DebugFlag::PhysicsShowWireframeCollisions:
        return "physicsShowWireframeCollisions";
    case DebugFlag::PhysicsShowCollisions:
        return "physicsShowCollisions";
    case DebugFlag::ShowScriptedLinesInLog:
        return "showScriptedLinesInLog";
    case DebugFlag::RunAutomatedTests:
        return "runAutomatedTests";
    default:
        return nullptr;
    }
}
} // namespace

COptions::COptions()
{
    LoadGameOptions(*this);
}

std::unique_ptr<tulk::CScriptVariable> COptions::MakeDebugVariable(DebugFlag flag)
{
    const char* name = DebugFlagName(flag);
    if (!name)
        return nullptr;
    return std::make_unique<tulk::CScriptVariableRef<bool>>(std::string("debug_") + name,
                                                            &myDebugFlags[static_cast<int>(flag)]);
}

COptions& GetGameOptions()
{
    static COptions options;
    return options;
}

void LoadGameOptions(COptions& options)
{
    COptionsGame& game = options.GetGame();
    tulk::LoadXmlFile(game, COptions::FileName);
    if (game.language < 0 || game.language >= LanguageCount)
    {
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] ") + COptions::FileName + ": language " +
                                            std::to_string(game.language) +
                                            " is not 0 to 9; English is used");
        game.language = 0;
    }
}

bool SaveGameOptions(COptions& options)
{
    return tulk::SaveXmlFile(options.GetGame(), COptions::FileName, COptions::RootName);
}
