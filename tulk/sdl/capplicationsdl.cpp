/*
 * Runs the window task. Init reads the parameters, starts SDL's video with a few retries, logs the
 * driver and modes, picks the video flags and sets caption and icon, then asks the input
 * dispatcher for the first size. The mode itself is only set in OnResize, which the task's resize
 * handler calls for each SetScreenSize, so Init, the Resize and Fullscreen commands and window
 * resize events all reach SetVideoMode the same way. A refused size puts the old parameters back
 * and tells the dispatcher the size that stayed, with myRestoringSize keeping that second call
 * from looping.
 */
#include "tulk/sdl/capplicationsdl.h"

#include "tulk/app/capplicationrunner.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <cstdlib>

namespace tulk
{
namespace
{
constexpr int MaxIconSide = 32;
// With five tries and 200 ms between them, a display that never opens costs about 800 ms, because
// the last failed try does not sleep.
constexpr int VideoInitAttempts = 5;
constexpr uint32_t VideoRetryMilliseconds = 200;

/// Hands the window's size changes to the task.
class CWindowResizeHandler : public IResizeHandler
{
public:
    explicit CWindowResizeHandler(CApplicationSDL* task) : myTask(task) {}
    void OnResize(int width, int height) override { myTask->OnResize(width, height); }

private:
    CApplicationSDL* myTask;
};

/// One of the task's commands: the same action with or without an argument list (null).
class CWindowCommand : public CConsoleCommand
{
public:
    using Action = std::string (CApplicationSDL::*)(const CScriptArgumentList*);

    CWindowCommand(CApplicationSDL* task, Action action) : myTask(task), myAction(action) {}
    // Both entries call the same member through the pointer to member and differ only in the
    // argument, with null standing for a call without parentheses.
    std::string Call(CScriptArgumentList& arguments) override { return (myTask->*myAction)(&arguments); }
    std::string CallWithoutArguments() override { return (myTask->*myAction)(nullptr); }

private:
    CApplicationSDL* myTask;
    Action myAction;
};

/// Unless told otherwise, SDL would fall back from a window system it cannot reach to a text
/// terminal or frame buffer driver; the game wants its window or a clear failure.
void ChooseWindowSystemDriver()
{
    // Only an unset or empty variable is replaced, so a driver the user chose still wins; it has
    // to be set before SDL_Init reads it in InitVideo.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen)
        setenv("SDL_VIDEODRIVER", "x11", 1);
}

std::string VersionText(const SDL_version& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

void OpenLogBlock()
{
    LogLine(-2, "");
}

void CloseLogBlock()
{
    LogLine(-1, "");
}
} // namespace

CApplicationSDL::CApplicationSDL()
{
    SetName("window");
    SetPriority(1000);
}

// The resize handler stays in the dispatcher: the task is deleted at shut-down, after it.
CApplicationSDL::~CApplicationSDL() = default;

bool CApplicationSDL::Init(const CScriptArgumentList* arguments)
{
    ParseWindowParameters(arguments, myParameters);
    if (!InitVideo())
    {
        ReportStartupFailure("window: SDL's video could not be started, the program stops");
        return false;
    }
    // CreateWindow sets no mode, but it chooses myVideoFlags, which SetVideoMode reads, so it must
    // run before the first SetScreenSize below.
    CreateWindow();
    CInputDispatcher& dispatcher = GetInputDispatcher();
    // A second Init finds the console made, so the commands and the resize handler are registered
    // once only.
    if (!myConsole)
    {
        RegisterCommands();
        dispatcher.AddResizeHandler(CInputDispatcher::MakeListenerKey(this), new CWindowResizeHandler(this));
    }
    // This sets the first mode: the dispatcher calls its resize handlers, this task's among them,
    // and OnResize runs SetVideoMode with the size just parsed.
    dispatcher.SetScreenSize(myParameters.width, myParameters.height);
    if (!myScreen)
        ReportStartupFailure("window: the video mode could not be set, the program stops");
    return false;
}

bool CApplicationSDL::Init()
{
    return myScreen ? false : Init(nullptr);
}

bool CApplicationSDL::InitVideo()
{
    GetLogger() << "Initializing video ";
    ChooseWindowSystemDriver();
    // Opening the display can fail for a moment while other clients connect to the window
    // system: a few tries before giving up.
    for (int attempt = 1; attempt <= VideoInitAttempts; ++attempt)
    {
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
        {
            GetLogger() << "[OK]" << Write;
            LogLine(LogNormal, "");
            return true;
        }
        if (attempt < VideoInitAttempts)
        {
            GetLogger() << Write;
            LogLine(LogWarning, std::string("[WARNING] video: ") + SDL_GetError() + ", trying again");
            Sleep(VideoRetryMilliseconds);
        }
    }
    GetLogger() << Write;
    OpenLogBlock();
    LogLine(LogError, "Error on initialing video or timer.");
    LogLine(LogError, " SDL Says:");
    LogLine(LogError, SDL_GetError());
    LogLine(LogError, "Exiting on error ");
    CloseLogBlock();
    return false;
}

void CApplicationSDL::CreateWindow()
{
    LogLine(LogNormal, "Creating new window");
    OpenLogBlock();
    SDL_version compiled;
    SDL_VERSION(&compiled);
    LogLine(LogNormal, "Compiled with SDL version: " + VersionText(compiled));
    LogLine(LogNormal, "Running with SDL version: " + VersionText(*SDL_Linked_Version()));
    // Starts empty so that the line logs an empty name when SDL_VideoDriverName fills nothing; the
    // 64 bytes bound what SDL may write.
    char driver[64] = "";
    SDL_VideoDriverName(driver, sizeof(driver));
    LogLine(LogNormal, std::string("Using driver: ") + driver);
    myVideoFlags = ChooseVideoFlags(myParameters);
    LogVideoModes();
    if (!myParameters.caption.empty())
        SDL_WM_SetCaption(myParameters.caption.c_str(), myParameters.caption.c_str());
    if (!myParameters.iconFile.empty())
        WindowSetIcon(myParameters.iconFile);
    CloseLogBlock();
    LogLine(LogNormal, "New window created succesfully");
    LogLine(LogNormal, "");
}

void CApplicationSDL::LogVideoModes() const
{
    LogLine(LogNormal, "Valid resolutions for current flags");
    SDL_Rect** modes = SDL_ListModes(nullptr, myVideoFlags);
    // SDL_ListModes answers (SDL_Rect**)-1 when any size fits the flags, and null when none does;
    // a null ends the loop at once and logs no mode.
    if (modes == reinterpret_cast<SDL_Rect**>(-1))
    {
        LogLine(LogNormal, "All resolutions available");
        return;
    }
    for (int i = 0; modes && modes[i]; ++i)
        GetLogger() << "Width: " << int(modes[i]->w) << "\tHeight:" << int(modes[i]->h) << Write;
}

void CApplicationSDL::OnResize(int width, int height)
{
    // The restoring call below comes back here through the handler and must not set the mode
    // again.
    if (myRestoringSize)
        return;
    // Saved whole, so that a refused size restores every field and not just width and height.
    const CWindowParameters previous = myParameters;
    myParameters.width = width;
    myParameters.height = height;
    // Returns on success, and also when no mode exists yet: with no screen there is no old size to
    // report, and Init sees the null screen.
    if (SetVideoMode() || !myScreen)
        return;
    // The new size was refused and the old mode stays: everyone who heard of the new size
    // hears of the old one again.
    myParameters = previous;
    myRestoringSize = true;
    // For example, 800 x 600 is shown and 4000 x 3000 is refused: the parameters go back to 800 x
    // 600, and every handler hears the screen's own 800 x 600.
    GetInputDispatcher().SetScreenSize(myScreen->w, myScreen->h);
    myRestoringSize = false;
}

bool CApplicationSDL::SetVideoMode()
{
    const CWindowParameters& p = myParameters;
    // Fullscreen is added here and not in myVideoFlags, so toggling it needs no new flag choice.
    const Uint32 flags = myVideoFlags | (p.fullscreen ? SDL_FULLSCREEN : 0);
    CDisplayPanel& panel = GetDisplayPanel();
    // VideoModeOK answers the depth it would use for this size and these flags, and 0 when the
    // mode cannot be had.
    const int depthFound = panel.VideoModeOK(p.width, p.height, p.depth, flags);
    if (depthFound == 0)
    {
        LogLine(LogError, "Error the screen mode is not available");
        GetLogger().SetLevel(LogError);
        GetLogger() << "Resolution: " << p.width << ", " << p.height << " @ " << p.depth << Write;
        GetLogger().SetLevel(LogError);
        GetLogger() << "Flags: " << unsigned(flags) << Write;
        // With a window shown, the old mode is kept; with none yet, the attempt goes on with depth
        // 0, since there is no window to fall back to.
        if (myScreen)
            return false;
    }
    if (depthFound != p.depth)
    {
        LogLine(LogError, "Error the screen mode is not available with the bpp " + std::to_string(p.depth));
        LogLine(LogError, "Using bpp " + std::to_string(depthFound));
    }
    // Only a surface that comes back replaces myScreen; on failure the previous one stays current.
    SDL_Surface* screen = panel.SetVideoMode(p.width, p.height, depthFound, flags);
    if (!screen)
    {
        LogLine(LogError, "Error creating the new window");
        LogLine(LogError, std::string("  ") + SDL_GetError());
        return false;
    }
    myScreen = screen;
    return true;
}

void CApplicationSDL::RegisterCommands()
{
    myConsole = std::make_unique<CConsole>();
    const std::pair<const char*, CWindowCommand::Action> commands[] = {
        {"SetName", &CApplicationSDL::SetNameCommand},
        {"Resize", &CApplicationSDL::ResizeCommand},
        {"SetIcon", &CApplicationSDL::SetIconCommand},
        {"Fullscreen", &CApplicationSDL::FullscreenCommand},
    };
    for (const auto& [name, action] : commands)
    {
        // myCommands owns each command and the console is handed the raw pointer, so both live
        // exactly as long as the task.
        myCommands.push_back(std::make_unique<CWindowCommand>(this, action));
        myConsole->RegisterCommand(name, myCommands.back().get());
    }
}

bool CApplicationSDL::RunStatement(const std::string& statement)
{
    // Before Init there is no console and the statement is ignored; the answer is true either way.
    if (myConsole)
        myConsole->RunStatement(statement, false);
    return true;
}

void CApplicationSDL::WindowSetIcon(const std::string& fileName)
{
    // Relative names are taken from the program folder, and the 1 given to SDL_LoadBMP_RW closes
    // the file whether or not loading works.
    SDL_RWops* file = SDL_RWFromFile(ResolveProgramPath(fileName).c_str(), "rb");
    SDL_Surface* icon = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (!icon)
        LogLine(LogWarning, " CApplicationSDL::WindowSetIcon() Could not load file: " + fileName);
    else if (icon->w > MaxIconSide)
        LogLine(LogWarning, " CApplicationSDL::WindowSetIcon() Image's (" + fileName +
                                ") width is larger than 32 pixels ");
    else if (icon->h > MaxIconSide)
        LogLine(LogWarning, " CApplicationSDL::WindowSetIcon() Image's (" + fileName +
                                ") height is larger than 32 pixels ");
    else
        SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

std::string CApplicationSDL::SetNameCommand(const CScriptArgumentList* arguments)
{
    // Null or empty arguments clear the caption rather than keeping it.
    myParameters.caption =
        arguments && !arguments->empty() ? GetArgumentString(*arguments, 0) : std::string();
    SDL_WM_SetCaption(myParameters.caption.c_str(), myParameters.caption.c_str());
    return std::string();
}

std::string CApplicationSDL::ResizeCommand(const CScriptArgumentList* arguments)
{
    if (!arguments)
        return "[ERROR] You should give atleast two parameters";
    // Starts from the current size, so a missing, non-numeric or refused side keeps its value:
    // Resize(1024) changes only the width.
    int width = myParameters.width;
    int height = myParameters.height;
    if (arguments->size() > 0 && IsArgumentOfKind(*arguments, 0, ScriptValueKind::Number))
        ReadWindowSide(GetArgumentNumber(*arguments, 0), "width", width);
    if (arguments->size() > 1 && IsArgumentOfKind(*arguments, 1, ScriptValueKind::Number))
        ReadWindowSide(GetArgumentNumber(*arguments, 1), "height", height);
    // The size goes through the dispatcher like any other resize, so OnResize sets the mode and
    // rolls back a refused one.
    GetInputDispatcher().SetScreenSize(width, height);
    return std::string();
}

std::string CApplicationSDL::SetIconCommand(const CScriptArgumentList* arguments)
{
    if (!arguments || arguments->empty())
        return "[ERROR] You have to give atleast one parameter";
    WindowSetIcon(GetArgumentString(*arguments, 0));
    return std::string();
}

std::string CApplicationSDL::FullscreenCommand(const CScriptArgumentList*)
{
    LogLine(LogNormal, "crappy shiet");
    // Toggled before the size is sent, because SetVideoMode reads the flag from myParameters.
    myParameters.fullscreen = !myParameters.fullscreen;
    GetInputDispatcher().SetScreenSize(myParameters.width, myParameters.height);
    // A refused mode leaves the window as it was, and the setting follows the window.
    if (const SDL_Surface* window = SDL_GetVideoSurface())
        myParameters.fullscreen = (window->flags & SDL_FULLSCREEN) != 0;
    return std::string();
}
} // namespace tulk
