#include "skribo_full/options/coptions.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/xmlfilecheck.h"

#include <string>

namespace
{
/// Languages 0 (English) to 9; screens index their texts by it.
constexpr int LanguageCount = 10;
/// The screen widths, pixels, a resolution may name.
constexpr int MinResolution = 320;
constexpr int MaxResolution = 7680;

/// A value read from the file, brought into its range (logged when `report`), so that it is
/// neither used nor written back out of it.
template <class T> void ClampOption(T& value, T low, T high, T fallback, const char* key, bool report)
{
    T kept = value;
    if (!(value == value))
        kept = fallback; // not a number
    else if (value < low)
        kept = low;
    else if (value > high)
        kept = high;
    if (kept == value)
        return;
    if (report)
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] ") + COptions::FileName + ": " + key + " " +
                                            tulk::FormatScriptText(double(value)) + " is outside " +
                                            tulk::FormatScriptText(double(low)) + " to " +
                                            tulk::FormatScriptText(double(high)) + "; " +
                                            tulk::FormatScriptText(double(kept)) + " is used");
    value = kept;
}

/// Brings every value of the game record into its range, logged when `report`.
void ClampGameRecord(COptionsGame& game, bool report)
{
    ClampOption(game.fullscreen, 0, 1, 1, "fullscreen", report);
    ClampOption(game.resolution, MinResolution, MaxResolution, 800, "resolution", report);
    ClampOption(game.soundFxVolume, 0.0f, 1.0f, 1.0f, "soundFxVolume", report);
    ClampOption(game.musicVolume, 0.0f, 1.0f, 1.0f, "musicVolume", report);
    if (game.language >= 0 && game.language < LanguageCount)
        return;
    if (report)
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] ") + COptions::FileName + ": language " +
                                            std::to_string(game.language) +
                                            " is not 0 to 9; English is used");
    game.language = 0;
}

/// The first value of the file that is not of its key's type ("yes" where a number stands), or
/// empty. The reader takes such a value as the number it begins with, or not at all, without a
/// word, and the save at the end would write that over the player's choice.
std::string FindWrongTypedOption(const tulk::CXmlNode& root)
{
    using tulk::XmlValueKind;
    static const struct
    {
        const char* key;
        XmlValueKind kind;
    } keys[] = {
        {"fullscreen", XmlValueKind::Int},        {"resolution", XmlValueKind::Int},
        {"soundFxVolume", XmlValueKind::Float},   {"musicVolume", XmlValueKind::Float},
        {"automaticUpdates", XmlValueKind::Bool}, {"playOffline", XmlValueKind::Bool},
        {"language", XmlValueKind::Int},
    };
    for (const auto& entry : keys)
    {
        std::string fault = tulk::DescribeWrongTypedChild(root, entry.key, entry.kind);
        if (!fault.empty())
            return fault;
    }
    return std::string();
}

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
    // The file the game writes at its end: a damaged one (cut short, or with a value of the
    // wrong type) is kept before that write. The other keys are used; a value of the wrong type
    // gives the number it begins with ("1024.5" 1024), else the key keeps the value it had.
    tulk::XmlReadNode(tulk::ReadOwnXmlFile(COptions::FileName, FindWrongTypedOption).get(), game);
    ClampGameRecord(game, true);
    options.SetStoredGame(game);
}

void ReloadGameOptions(COptions& options)
{
    COptionsGame& game = options.GetGame();
    tulk::XmlReadNode(tulk::ReadXmlFile(COptions::FileName).get(), game);
    ClampGameRecord(game, false);
    options.SetStoredGame(game);
}

bool SaveGameOptions(COptions& options)
{
    if (!tulk::SaveXmlFile(options.GetGame(), COptions::FileName, COptions::RootName))
        return false;
    options.SetStoredGame(options.GetGame());
    return true;
}

bool SaveChangedGameOptions(COptions& options)
{
    return options.GetGame() == options.GetStoredGame() || SaveGameOptions(options);
}
