/*
 * Checks the task libraries that register SDL-based task types with the task factory: "sdl"
 * provides the window and event tasks, "sdl_mixer" the audio task. A registered library's types
 * become creatable only after LoadTaskLibrary with its exact name. The fixture resets the factory,
 * library and kernel singletons around each test so that no registration or load carries over.
 */
#include "tulk/sdl/tasklibrary.h"

#include "tulk/audio/caudiotask.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/sdl/capplicationsdl.h"
#include "tulk/sdl/ceventtask.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
class CErrorCapture : public ILogListener
{
public:
    CErrorCapture() { GetLogger().AddListener(this); }
    ~CErrorCapture() override { GetLogger().RemoveListener(this); }
    // Keeps error-level lines only, so a failed load can be checked by its exact message.
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == LogError)
            lines.push_back(line);
    }

    std::vector<std::string> lines;
};

class TaskLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both singletons are deleted before registering, so a library loaded by an earlier test
        // does not make its types creatable here.
        CTaskFactory::DeleteSingleton();
        CTaskLibraries::DeleteSingleton();
        RegisterSdlTaskLibrary();
        RegisterSdlMixerTaskLibrary();
    }
    void TearDown() override
    {
        CTaskFactory::DeleteSingleton();
        CTaskLibraries::DeleteSingleton();
        CKernel::DeleteSingleton();
    }
};

TEST_F(TaskLibraryTest, SdlRegistersTheWindowAndEventTasks)
{
    EXPECT_EQ(GetTaskFactory().CreateTask("window"), nullptr) << "known, not yet loaded";
    EXPECT_TRUE(LoadTaskLibrary("sdl"));
    std::unique_ptr<CTask> window(GetTaskFactory().CreateTask("window"));
    ASSERT_NE(dynamic_cast<CApplicationSDL*>(window.get()), nullptr);
    EXPECT_EQ(window->GetName(), "window");
    EXPECT_EQ(window->GetPriority(), 1000);
    std::unique_ptr<CTask> events(GetTaskFactory().CreateTask("event"));
    EXPECT_NE(dynamic_cast<CEventTask*>(events.get()), nullptr);
    EXPECT_EQ(events->GetPriority(), 10);
}

TEST_F(TaskLibraryTest, SdlMixerRegistersTheAudioTaskOnly)
{
    EXPECT_EQ(GetTaskFactory().CreateTask("audio"), nullptr) << "known, not yet loaded";
    EXPECT_TRUE(LoadTaskLibrary("sdl_mixer"));
    std::unique_ptr<CTask> audio(GetTaskFactory().CreateTask("audio"));
    ASSERT_NE(dynamic_cast<CAudioTask*>(audio.get()), nullptr);
    EXPECT_EQ(audio->GetName(), "AnonymousTask");
    EXPECT_EQ(audio->GetPriority(), 10);
    EXPECT_TRUE(audio->PausesOnFocusLoss());
    EXPECT_EQ(GetTaskFactory().CreateTask("window"), nullptr);
}

TEST_F(TaskLibraryTest, NamesAreExact)
{
    CErrorCapture log;
    // Case, trailing spaces and extra letters all fail, and each failure logs one error line with
    // the name as given.
    for (const char* name : {"SDL", "sdl ", "", "sdlx", "sdl_mixer "})
        LoadTaskLibrary(name);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"TaskLoad failed - Couldn't load task: SDL\n",
                                                   "TaskLoad failed - Couldn't load task: sdl \n",
                                                   "TaskLoad failed - Couldn't load task: \n",
                                                   "TaskLoad failed - Couldn't load task: sdlx\n",
                                                   "TaskLoad failed - Couldn't load task: sdl_mixer \n"}));
    EXPECT_EQ(GetTaskFactory().CreateTask("window"), nullptr);
}

TEST_F(TaskLibraryTest, LoadingAgainChangesNothingAndKeepsSdlRunning)
{
    // Video must already be running at the start; registering and loading "sdl" again must log no
    // error and leave video and its surface in place.
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
    LoadTaskLibrary("sdl");
    CErrorCapture log;
    RegisterSdlTaskLibrary();
    LoadTaskLibrary("sdl");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << "no task was built and thrown away";
    EXPECT_TRUE(SDL_GetVideoSurface());
    // The audio type belongs to sdl_mixer, which this test never loads, so starting it fails.
    EXPECT_FALSE(GetTaskFactory().StartTask("audio", "Audio", 100, nullptr)) << "not a type of this library";
}
} // namespace
} // namespace tulk
