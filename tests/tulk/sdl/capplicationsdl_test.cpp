/*
 * Tests the window task CApplicationSDL: its factory name and priority, and opening the SDL window
 * from the game statement's arguments or from defaults. It also tests the console commands Resize,
 * SetName, Fullscreen and SetIcon through the console's answers and the window's state. Journals
 * register with the input dispatcher or the logger on construction and unregister on destruction,
 * recording resize events and log lines so that tests can check what the task reported. The
 * fixture owns a size journal so that it outlives the task made in a test body.
 */
#include "tulk/sdl/capplicationsdl.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/app/capplicationrunner.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
// Records each resize as width x height text, for example "800x480". Focus changes are ignored.
class CSizeJournal : public IWindowListener
{
public:
    CSizeJournal() { GetInputDispatcher().AddListener(this); }
    ~CSizeJournal() override { GetInputDispatcher().RemoveListener(this); }
    void OnResize(int width, int height) override
    {
        sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    void OnFocusChange(bool) override {}

    std::vector<std::string> sizes;
};

class CLogJournal : public ILogListener
{
public:
    CLogJournal() { GetLogger().AddListener(this); }
    ~CLogJournal() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override { lines.push_back({line, level}); }
    // Logged lines carry a trailing newline, so the text is matched with one appended, and the
    // level must match as well.
    bool Has(const std::string& text, int level) const
    {
        for (const auto& [line, lineLevel] : lines)
            if (lineLevel == level && line == text + "\n")
                return true;
        return false;
    }

    std::vector<std::pair<std::string, int>> lines;
};

// Builds a script argument list. Get hands out a pointer into this object, so the object must
// outlive the call that reads the list.
class CArguments
{
public:
    CArguments& Number(double value)
    {
        myList.push_back(std::make_unique<CScriptNumber>(value));
        return *this;
    }
    CArguments& Text(const std::string& value)
    {
        myList.push_back(std::make_unique<CScriptString>(value));
        return *this;
    }
    const CScriptArgumentList* Get() const { return &myList; }

private:
    CScriptArgumentList myList;
};

/// A statement run in the task's console, with the command's answer.
std::string RunInWindow(CApplicationSDL& task, const std::string& statement)
{
    return task.GetConsole()->RunStatement(statement);
}

std::string Caption()
{
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    // An unset title comes back null and reads as the empty string.
    return title ? title : "";
}

class WindowTaskTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The task's resize handler lives in the dispatcher; a fresh dispatcher per test.
        CInputDispatcher::DeleteSingleton();
        // Checked after every test, so a failed window startup never passes unseen.
        EXPECT_FALSE(StartupFailed());
    }
    SDL_Surface* Window() const { return SDL_GetVideoSurface(); }

    CSizeJournal* NewJournal()
    {
        myJournal = std::make_unique<CSizeJournal>();
        return myJournal.get();
    }

    std::unique_ptr<CSizeJournal> myJournal;
};

TEST_F(WindowTaskTest, NamedAndPrioritisedForTheFactory)
{
    CApplicationSDL task;
    EXPECT_EQ(task.GetName(), "window");
    EXPECT_EQ(task.GetPriority(), 1000);
}

TEST_F(WindowTaskTest, GameStatementOpensTheWindowThroughTheDispatcher)
{
    CSizeJournal* journal = NewJournal();
    CApplicationSDL task;
    CArguments arguments;
    // Width 800, height 480, then 16 and two zeros, then the caption. Despite the 16, the window
    // is checked at 32 bits per pixel below.
    arguments.Number(800).Number(480).Number(16).Number(0).Number(0).Text("Skribo Tinker - release 38");
    EXPECT_FALSE(task.Init(arguments.Get())) << "nothing to update: the task waits paused";
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->w, 800);
    EXPECT_EQ(Window()->h, 480);
    EXPECT_EQ(Window()->format->BitsPerPixel, 32);
    EXPECT_EQ(Caption(), "Skribo Tinker - release 38");
    // Opening the window is heard exactly once through the dispatcher.
    EXPECT_EQ(journal->sizes, std::vector<std::string>{"800x480"});
    // A second Init sends no second resize.
    EXPECT_FALSE(task.Init()) << "the window exists already";
    EXPECT_EQ(journal->sizes.size(), 1u);
}

TEST_F(WindowTaskTest, WithoutParametersTheDefaultWindow)
{
    CApplicationSDL task;
    EXPECT_FALSE(task.Init());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->w, 640);
    EXPECT_EQ(Window()->h, 480);
    // The defaults are resizable, framed and not fullscreen.
    EXPECT_TRUE(task.GetParameters().resizable);
    EXPECT_TRUE(task.GetParameters().framed);
    EXPECT_FALSE(task.GetParameters().fullscreen);
}

TEST_F(WindowTaskTest, ResizeAnswersAndKeepsWhatIsMissingOrOutOfRange)
{
    CApplicationSDL task;
    CArguments start;
    start.Number(800).Number(480);
    task.Init(start.Get());
    // The journal is made after Init, so the opening size is not recorded; only back() is checked.
    CSizeJournal* journal = NewJournal();
    struct Case
    {
        const char* statement;
        int width, height;
    };
    // Each case starts from the size the one before left. A lone width keeps the height. Zero,
    // negative, out-of-range and non-number values keep the old value for their side.
    const Case cases[] = {
        {"Resize( 1024 )", 1024, 480},
        {"Resize( 0, 600 )", 1024, 600},
        {"Resize( -3, 1000000000000 )", 1024, 600},
        {"Resize( wide, 200 )", 1024, 200},
        {"Resize( 700, 500 )", 700, 500},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunInWindow(task, c.statement), "") << c.statement;
        EXPECT_EQ(Window()->w, c.width) << c.statement;
        EXPECT_EQ(Window()->h, c.height) << c.statement;
    }
    // A bare Resize with no parentheses is refused with an error text and is not applied.
    EXPECT_EQ(RunInWindow(task, "Resize"), "[ERROR] You should give atleast two parameters");
    EXPECT_EQ(journal->sizes.back(), "700x500") << "every change is heard through the dispatcher";
    // The stored parameters follow the last resize.
    EXPECT_EQ(task.GetParameters().width, 700);
}

TEST_F(WindowTaskTest, SetNameAndFullscreenToggles)
{
    CApplicationSDL task;
    task.Init(nullptr);
    EXPECT_EQ(RunInWindow(task, "SetName( \"A Title\" )"), "");
    EXPECT_EQ(Caption(), "A Title");
    // SetName with no argument clears the caption.
    EXPECT_EQ(RunInWindow(task, "SetName"), "");
    EXPECT_EQ(Caption(), "");

    CLogJournal log;
    // This statement runs on the task itself rather than through its console, and fullscreen must
    // stay off.
    task.RunStatement("SetFullscreen");
    EXPECT_FALSE(task.GetParameters().fullscreen) << "not a command of the window";
    // Fullscreen toggles: the first call turns it on and the second turns it off, ignoring the
    // argument.
    EXPECT_EQ(RunInWindow(task, "Fullscreen"), "");
    EXPECT_TRUE(task.GetParameters().fullscreen);
    EXPECT_TRUE(Window()->flags & SDL_FULLSCREEN);
    EXPECT_EQ(RunInWindow(task, "Fullscreen( ignored )"), "");
    EXPECT_FALSE(task.GetParameters().fullscreen);
    EXPECT_FALSE(Window()->flags & SDL_FULLSCREEN);
    // The toggle is expected to log a fixed line at LogNormal.
    EXPECT_TRUE(log.Has("crappy shiet", LogNormal));
}

TEST_F(WindowTaskTest, IconsUpTo32PixelsAreTaken)
{
    const std::string previousFolder = GetProgramFolder();
    // Icons are written and looked up through the program folder, which points at the temp folder
    // for this test and is restored at the end.
    SetProgramFolder(GetSystemTempPath());
    auto save = [](const std::string& name, int width, int height)
    {
        SDL_Surface* image =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0);
        SDL_SaveBMP(image, ResolveProgramPath(name).c_str());
        SDL_FreeSurface(image);
    };
    // 48 wide breaks the width limit, 33 tall breaks the height limit, and 32 x 32 fits.
    save("skribo_wide_icon.bmp", 48, 16);
    save("skribo_tall_icon.bmp", 16, 33);
    save("skribo_good_icon.bmp", 32, 32);

    CApplicationSDL task;
    task.Init(nullptr);
    // The log journal starts after Init, so only SetIcon's warnings are counted.
    CLogJournal log;
    // Each SetIcon answers with empty text even when it refuses the image. Refusals go to the log
    // as warnings.
    for (const char* name :
         {"skribo_wide_icon.bmp", "skribo_tall_icon.bmp", "skribo_good_icon.bmp", "skribo_no_such_icon.bmp"})
        EXPECT_EQ(RunInWindow(task, std::string("SetIcon( \"") + name + "\" )"), "");
    // SetIcon with no argument answers with an error, with or without parentheses.
    EXPECT_EQ(RunInWindow(task, "SetIcon"), "[ERROR] You have to give atleast one parameter");
    EXPECT_EQ(RunInWindow(task, "SetIcon()"), "[ERROR] You have to give atleast one parameter");
    EXPECT_TRUE(
        log.Has(" CApplicationSDL::WindowSetIcon() Image's (skribo_wide_icon.bmp) width is larger than 32 "
                "pixels ",
                LogWarning));
    EXPECT_TRUE(
        log.Has(" CApplicationSDL::WindowSetIcon() Image's (skribo_tall_icon.bmp) height is larger than 32 "
                "pixels ",
                LogWarning));
    EXPECT_TRUE(log.Has(" CApplicationSDL::WindowSetIcon() Could not load file: skribo_no_such_icon.bmp",
                        LogWarning));
    // The three warnings are for the wide, tall and missing images.
    int warnings = 0;
    for (const auto& line : log.lines)
        warnings += line.second == LogWarning;
    EXPECT_EQ(warnings, 3) << "the 32 x 32 icon is taken silently";
    // The written icons are removed. The missing one was never made.
    for (const char* name : {"skribo_wide_icon.bmp", "skribo_tall_icon.bmp", "skribo_good_icon.bmp"})
        std::remove(ResolveProgramPath(name).c_str());
    SetProgramFolder(previousFolder);
}
} // namespace
} // namespace tulk
