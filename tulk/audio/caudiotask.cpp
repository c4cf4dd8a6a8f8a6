/*
 * Builds the audio task's music player, private console and ten audio commands in Init, and tears
 * them down in Exit or the destructor. A script statement goes through RunStatement to the task's
 * console and then to a command. Each command checks its arguments and warns before it looks for
 * the player, so a task without a player still warns about bad arguments. Each command fetches the
 * player from the task at call time. A focus listener forwards the program's focus changes to the
 * player, and a kernel pause silences the music without changing its state.
 */
#include "tulk/audio/caudiotask.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/util/clogger.h"

#include <cstdint>
#include <optional>

namespace tulk
{
namespace
{
/// The first argument, or none. An empty list "Name()" counts as no argument: there is
/// nothing to read.
const CScriptValue* FirstArgument(const CScriptArgumentList* arguments)
{
    // A null list is a call without arguments, and an empty list is treated the same way, so every
    // caller gets either a real first value or null.
    return arguments && !arguments->empty() ? (*arguments)[0].get() : nullptr;
}

void Warn(const std::string& text)
{
    LogLine(LogWarning, text);
}

/// The first argument's text, or none after the command's warning.
std::optional<std::string> RequireText(const std::string& command, const CScriptArgumentList* arguments)
{
    const CScriptValue* first = FirstArgument(arguments);
    // The warnings are chosen in this order: a missing argument, then one of the wrong kind. A
    // name is returned only when the first argument is text.
    if (!first)
        Warn(command + " -command requires atleast one parameter");
    else if (!first->IsKind(ScriptValueKind::String))
        Warn(command + " -command the 1st parameter is of wrong type, should be string");
    else
        return first->GetString();
    return std::nullopt;
}

/// The first argument's number as a volume, or none after the command's one warning.
std::optional<float> RequireVolume(const std::string& command, const CScriptArgumentList* arguments)
{
    const CScriptValue* first = FirstArgument(arguments);
    // A missing argument and a non-number argument both get the same "requires at least one
    // parameter" warning.
    if (first && first->IsKind(ScriptValueKind::Number))
        return static_cast<float>(first->GetNumber());
    Warn(command + " -command requires at least one parameter");
    return std::nullopt;
}

/// A fade time in milliseconds: negative numbers give 0, and too large ones the largest.
uint32_t ToMilliseconds(double number)
{
    // The test is written as not-greater-than so that NaN also gives 0, along with 0 and negative
    // numbers such as -3.
    if (!(number > 0.0))
        return 0;
    // Fractions are truncated: 2500.7 gives 2500, and 5e9 is capped at UINT32_MAX.
    return number >= double(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(number);
}

// The commands. Each checks its arguments first, so the warnings come also when the task
// has no player; then it does its part with the player, when there is one.

void PlayEffect(CMusicPlayer*, const CScriptArgumentList* arguments)
{
    // The name is only checked and nothing is stored or played. The same holds for PreloadEffect.
    RequireText("PlayEffect", arguments); // sound effects play nothing
}

void PreloadEffect(CMusicPlayer*, const CScriptArgumentList* arguments)
{
    RequireText("PreloadEffect", arguments);
}

void SetEffectVolume(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    const std::optional<float> volume = RequireVolume("SetEffectVolume", arguments);
    if (volume && player)
        player->SetEffectVolume(*volume);
}

void AddToPlaylist(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    const std::optional<std::string> name = RequireText("AddToPlaylist", arguments);
    if (name && player)
        player->AddToPlaylist(*name);
}

void PlayMusic(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    const std::optional<std::string> name = RequireText("PlayMusic", arguments);
    if (name && player)
        player->Play(*name);
}

void PlayMusicFadeIn(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    constexpr uint32_t DefaultFadeMilliseconds = 1000;
    const std::optional<std::string> name = RequireText("PlayMusicFadeIn", arguments);
    if (!name)
        return;
    uint32_t fade = DefaultFadeMilliseconds;
    // A name was returned, so the list is non-null and at least one entry long. A missing second
    // argument also takes the else branch: it warns and keeps 1000 ms.
    if (arguments->size() > 1 && IsArgumentOfKind(*arguments, 1, ScriptValueKind::Number))
        fade = ToMilliseconds(GetArgumentNumber(*arguments, 1));
    else
        Warn("PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number");
    // The fade time is checked before the player, so the warning about the second argument also
    // comes when the task has no player.
    if (!player)
        return;
    player->SetFade(fade);
    player->Play(*name);
}

void StopMusic(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    // Any first argument warns, but the music is still stopped.
    if (FirstArgument(arguments))
        Warn("StopMusic -command, no parameters needed");
    if (player)
        player->Stop();
}

void StopMusicFadeOut(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    const CScriptValue* first = FirstArgument(arguments);
    // The fade is set only when the player exists, so a failed call leaves the earlier fade
    // setting in place.
    if (!first)
        return Warn("StopMusicFadeOut -command requires atleast one parameter");
    if (!first->IsKind(ScriptValueKind::Number))
        return Warn("StopMusicFadeOut -command the 1st parameter is of wrong type, should be number");
    if (!player)
        return;
    player->SetFade(ToMilliseconds(first->GetNumber()));
    player->Stop();
}

/// Arguments are ignored.
void ToggleMusic(CMusicPlayer* player, const CScriptArgumentList*)
{
    if (!player)
        return;
    // Resumes with the empty name, which the player ignores. A stopped player is left stopped, and
    // music turned off by a volume setting of 0 stays paused.
    if (player->GetState() == MusicState::Paused)
        player->Play(std::string());
    else if (player->GetState() == MusicState::Playing)
        player->Pause();
}

void SetMusicVolume(CMusicPlayer* player, const CScriptArgumentList* arguments)
{
    const std::optional<float> volume = RequireVolume("SetMusicVolume", arguments);
    if (volume && player)
        player->SetMusicVolume(*volume);
}

using AudioAction = void (*)(CMusicPlayer* player, const CScriptArgumentList* arguments);

/// One of the task's commands: the same action with or without an argument list (null).
/// Every command answers the empty text.
class CAudioCommand : public CConsoleCommand
{
public:
    CAudioCommand(const CAudioTask* task, AudioAction action) : myTask(task), myAction(action) {}
    std::string Call(CScriptArgumentList& arguments) override
    {
        // The player is fetched on every call, so a command that runs after Exit gets null and
        // only checks its arguments.
        myAction(myTask->GetMusicPlayer(), &arguments);
        return std::string();
    }
    std::string CallWithoutArguments() override
    {
        myAction(myTask->GetMusicPlayer(), nullptr);
        return std::string();
    }

private:
    const CAudioTask* myTask;
    AudioAction myAction;
};
} // namespace

/// Hears the program's focus changes for the music player while the task has one.
class CAudioTask::CFocusListener : public IWindowListener
{
public:
    // The listener adds itself to the dispatcher as soon as it is built. It looks up the player on
    // each focus change instead of keeping a pointer to it.
    explicit CFocusListener(const CAudioTask& task) : myTask(task) { GetInputDispatcher().AddListener(this); }
    void OnResize(int, int) override {}
    void OnFocusChange(bool active) override
    {
        if (CMusicPlayer* player = myTask.GetMusicPlayer())
            player->SetActive(active);
    }

private:
    const CAudioTask& myTask;
};

CAudioTask::CAudioTask() = default;

CAudioTask::~CAudioTask()
{
    Release();
}

bool CAudioTask::Init()
{
    // A second Init first drops the earlier player, console, commands and listener, so each exists
    // only once.
    Release();
    myPlayer = std::make_unique<CMusicPlayer>();
    RegisterCommands();
    // The listener is made last, after the player and commands exist, so the first focus change it
    // hears finds a player.
    myFocusListener = std::make_unique<CFocusListener>(*this);
    return true;
}

void CAudioTask::Update()
{
    if (myPlayer)
        myPlayer->Update();
}

void CAudioTask::Exit()
{
    Release();
}

void CAudioTask::OnPause()
{
    if (myPlayer)
        myPlayer->Silence();
}

bool CAudioTask::RunStatement(const std::string& statement)
{
    // False asks the console not to echo the statement. The answer is true whether or not a
    // console exists.
    if (myConsole)
        myConsole->RunStatement(statement, false);
    return true;
}

void CAudioTask::RegisterCommands()
{
    myConsole = std::make_unique<CConsole>();
    // Each command object is built per task, keeps a pointer to this task, and is owned by
    // myCommands, while the console gets only a raw pointer to it.
    const std::pair<const char*, AudioAction> commands[] = {
        {"AddToPlaylist", &AddToPlaylist},       {"PlayMusic", &PlayMusic},
        {"PlayMusicFadeIn", &PlayMusicFadeIn},   {"StopMusic", &StopMusic},
        {"StopMusicFadeOut", &StopMusicFadeOut}, {"ToggleMusic", &ToggleMusic},
        {"SetMusicVolume", &SetMusicVolume},     {"PlayEffect", &PlayEffect},
        {"PreloadEffect", &PreloadEffect},       {"SetEffectVolume", &SetEffectVolume},
    };
    for (const auto& [name, action] : commands)
    {
        myCommands.push_back(std::make_unique<CAudioCommand>(this, action));
        myConsole->RegisterCommand(name, myCommands.back().get());
    }
}

void CAudioTask::Release()
{
    // The listener goes first, so no focus change reaches a player that is being destroyed.
    myFocusListener.reset();
    // The console is destroyed before the commands whose raw pointers it holds.
    myConsole.reset();
    myCommands.clear();
    if (!myPlayer)
        return;
    // The music is stopped and the playlist cleared before the player is dropped, so nothing the
    // player started keeps sounding through the wave player.
    myPlayer->Stop();
    myPlayer->ClearPlaylist();
    myPlayer.reset();
}
} // namespace tulk
