/*
 * Runs the debug task: Init builds four console commands, a console that names them, and a
 * draggable frame counter; Update hides the console window on a close request, counts frames and
 * refreshes the counter once a second, then drives any input recording or playback. The commands
 * reach back into the task by reference, so they and the console are rebuilt together by each Init
 * and torn down together by Release, which Init, Exit and the destructor all call. RunStatement is
 * the way in for console text, and ToggleConsole makes its window on first use.
 */
#include "tulk/widgets/cdebugtask.h"

#include "tulk/console/cconsolecommand.h"
#include "tulk/console/cechoconsole.h"
#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/input/cdraggablesprite.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/input/crecordmouse.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cconsolewindow.h"
#include "tulk/widgets/cwindowwidget.h"

#include <cmath>

namespace tulk
{
namespace
{
// Global, not per task: the BanAsserts command of every CDebugTask writes this same flag, read
// through AreAssertsBanned.
bool theAssertsBanned = false;

// The counter's refresh period, compared against the task timer's time.
constexpr uint32_t SecondMs = 1000;
// The counter's box: a translucent black backdrop behind the text, in front of the widgets.
constexpr int BackdropWidth = 125;
constexpr int BackdropHeight = 25;
constexpr unsigned char BackdropAlpha = 128;
constexpr int TextWidth = 75;
constexpr int TextHeight = 20;
// The text at -6 lies one step in front of the backdrop at -5, the same one-step gap the text
// sprite keeps.
constexpr int TextDepth = -6;
constexpr int BackdropDepth = -5;

const char* const BanAssertsUsage =
    "BanAsserts - command, need atleast on parameter. 1 = ban assert dialog box, 0 "
    "= allow assert dialog box.";
const char* const RecordInputUsage =
    "RecordInput -command, requires atleast one parameter, the file recording is saved to.";
const char* const PlaybackInputUsage =
    "PlaybackInput -command, requires atleast one parameter, the file recording is saved to.";

/// ToggleConsole, with or without arguments.
class CToggleConsoleCommand : public CConsoleCommand
{
public:
    // Holds the task by reference; the task owns the command and resets it in Release.
    explicit CToggleConsoleCommand(CDebugTask& task) : myTask(task) {}
    std::string CallWithoutArguments() override
    {
        myTask.ToggleConsole();
        return std::string();
    }

private:
    CDebugTask& myTask;
};

// A number sets the flag by value, a first argument of another kind logs the usage and bans
// anyway, and an empty list in Call does nothing.
class CBanAssertsCommand : public CConsoleCommand
{
public:
    std::string Call(CScriptArgumentList& arguments) override
    {
        if (arguments.empty())
            return std::string();
        // 0.7 truncates to 0 and allows the dialog; -1.5 truncates to -1 and bans it.
        if (!IsArgumentOfKind(arguments, 0, ScriptValueKind::Number))
        {
            LogLine(LogError, BanAssertsUsage);
            SetAssertsBanned(true);
            return std::string();
        }
        // Truncated as a double: a number beyond the range of int must not overflow.
        SetAssertsBanned(std::trunc(GetArgumentNumber(arguments, 0)) != 0.0);
        return std::string();
    }
    std::string CallWithoutArguments() override
    {
        LogLine(LogError, BanAssertsUsage);
        return std::string();
    }
};

/// RecordInput and PlaybackInput: one text argument, the recording's file name.
class CInputRecordingCommand : public CConsoleCommand
{
public:
    // One class serves both commands: action is the task method called with the file name, and
    // usage is the text logged when that name is missing.
    CInputRecordingCommand(CDebugTask& task, void (CDebugTask::*action)(const std::string&),
                           const char* usage)
        : myTask(task), myAction(action), myUsage(usage)
    {
    }
    std::string Call(CScriptArgumentList& arguments) override
    {
        // A missing or non-string first argument is answered the same as no arguments: the usage
        // is logged and nothing starts.
        if (arguments.empty() || !IsArgumentOfKind(arguments, 0, ScriptValueKind::String))
            return CallWithoutArguments();
        (myTask.*myAction)(GetArgumentString(arguments, 0));
        return std::string();
    }
    std::string CallWithoutArguments() override
    {
        LogLine(LogError, myUsage);
        return std::string();
    }

private:
    CDebugTask& myTask;
    void (CDebugTask::*myAction)(const std::string&);
    const char* myUsage;
};
} // namespace

bool AreAssertsBanned()
{
    return theAssertsBanned;
}

void SetAssertsBanned(bool banned)
{
    theAssertsBanned = banned;
}

CDebugTask::CDebugTask() = default;

CDebugTask::~CDebugTask()
{
    Release();
}

bool CDebugTask::Init()
{
    // Release first, so a repeated Init starts from nothing: the old console window, counter and
    // recording go as well, not only what is rebuilt here.
    Release();
    myToggleConsole = std::make_unique<CToggleConsoleCommand>(*this);
    myBanAsserts = std::make_unique<CBanAssertsCommand>();
    myRecordInput =
        std::make_unique<CInputRecordingCommand>(*this, &CDebugTask::RecordInput, RecordInputUsage);
    myPlaybackInput =
        std::make_unique<CInputRecordingCommand>(*this, &CDebugTask::PlaybackInput, PlaybackInputUsage);
    myConsole = std::make_unique<CEchoConsole>();
    // The console gets raw pointers from get(); the task keeps ownership of the commands.
    myConsole->RegisterCommand("ToggleConsole", myToggleConsole.get());
    myConsole->RegisterCommand("BanAsserts", myBanAsserts.get());
    myConsole->RegisterCommand("RecordInput", myRecordInput.get());
    myConsole->RegisterCommand("PlaybackInput", myPlaybackInput.get());
    BuildFpsDisplay();
    return true;
}

void CDebugTask::BuildFpsDisplay()
{
    auto font = std::make_unique<CFont>();
    CSystemFontLoader().Load(*font);
    auto backdrop =
        std::make_unique<CSprite>(Gfx::NewColorKeyedBuffer(BackdropWidth, BackdropHeight, Gfx::ColorKey));
    backdrop->SetAlpha(BackdropAlpha);
    backdrop->SetZ(BackdropDepth);
    backdrop->SetParent(GetScreenLayer());
    // The text sprite fits the backdrop to its own size and keeps it one step behind.
    auto text = std::make_unique<CTextSprite>(std::move(font), TextWidth, TextHeight, std::move(backdrop));
    text->SetZ(TextDepth);
    text->SetParent(GetScreenLayer());
    // Starts at the screen layer's top-left corner; the draggable lets the stylus move it from
    // there.
    text->MoveTo(0, 0);
    // Borrowed before the text sprite is moved into the draggable, which then owns the whole chain
    // of text, font and backdrop.
    myFpsText = text.get();
    myDraggable = std::make_unique<CDraggableSprite>(std::move(text));
}

void CDebugTask::Update()
{
    // A close request only hides the window; the object is kept for the next ToggleConsole.
    if (myConsoleWindow && myConsoleWindow->IsShown() && myConsoleWindow->GetWindow()->IsCloseRequested())
        myConsoleWindow->Hide();
    // Counted on every pass, the publishing one included: with passes every 16 ms from a last
    // second of 0, the 63rd pass at 1008 ms shows "Fps: 63" and resets the count.
    ++myFrames;
    if (myTimer.GetTime() - myLastSecond >= SecondMs)
    {
        if (myFpsText != nullptr)
            myFpsText->SetText("Fps: " + std::to_string(myFrames));
        myFrames = 0;
        // The next second counts from this pass, so the overshoot past 1000 ms is not carried
        // over.
        myLastSecond = myTimer.GetTime();
    }
    // Recording and playback advance once per task pass.
    if (myRecording)
        myRecording->Update();
}

void CDebugTask::Exit()
{
    Release();
}

void CDebugTask::Release()
{
    // Order: the window, then the draggable, which frees the sprite myFpsText points at, then the
    // console before the commands it was handed, and the recording last.
    myConsoleWindow.reset();
    myFpsText = nullptr;
    myDraggable.reset();
    myConsole.reset();
    myToggleConsole.reset();
    myBanAsserts.reset();
    myRecordInput.reset();
    myPlaybackInput.reset();
    myRecording.reset();
}

// Returns true even with no console (before Init or after Exit), when the statement is simply
// dropped.
bool CDebugTask::RunStatement(const std::string& statement)
{
    if (myConsole)
        myConsole->RunStatement(statement, false);
    return true;
}

void CDebugTask::ToggleConsole()
{
    // Made on the first toggle and then kept; each later showing goes through Create again.
    if (!myConsoleWindow)
        myConsoleWindow = std::make_unique<CConsoleWindow>();
    if (myConsoleWindow->IsShown())
        myConsoleWindow->Hide();
    else
        myConsoleWindow->Create();
}

// The old recorder or player goes first: a player gives the game clock back when it goes,
// and a new recording must be stamped with the clock it will run on.
void CDebugTask::RecordInput(const std::string& fileName)
{
    myRecording.reset();
    myRecording = CRecordMouse::Start(fileName);
}

void CDebugTask::PlaybackInput(const std::string& fileName)
{
    myRecording.reset();
    myRecording = std::make_unique<CPlaybackMouse>(fileName);
}
} // namespace tulk
