/*
 * Checks what RegisterEngineStartup makes available. The unit-test task exists at once, the audio
 * task only after the sdl_mixer library is loaded, and the window task not even then. Running the
 * shutdown sequence afterwards is expected to delete the wave player, the unit-test registry and
 * the task libraries.
 */
#include "tulk/app/enginestartup.h"

#include "tulk/app/cshutdownsequence.h"
#include "tulk/audio/caudiotask.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/kernel/cunittestregistry.h"
#include "tulk/kernel/cunittesttask.h"
#include "tulk/platform/cwaveplayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tulk
{
namespace
{
TEST(EngineStartupTest, TheUnitTesterIsThereAtOnceAndTheAudioTaskComesWithItsLibrary)
{
    RegisterEngineStartup();
    std::unique_ptr<CTask> tester(GetTaskFactory().CreateTask("unittest"));
    EXPECT_NE(dynamic_cast<CUnitTestTask*>(tester.get()), nullptr);
    EXPECT_EQ(GetTaskFactory().CreateTask("audio"), nullptr);
    EXPECT_TRUE(LoadTaskLibrary("sdl_mixer"));
    std::unique_ptr<CTask> audio(GetTaskFactory().CreateTask("audio"));
    EXPECT_NE(dynamic_cast<CAudioTask*>(audio.get()), nullptr);
    EXPECT_EQ(GetTaskFactory().CreateTask("window"), nullptr) << "the other library stays unloaded";

    tester.reset();
    audio.reset();
    // These getters make sure the singletons exist, so the checks after Run show that shut-down
    // deleted them.
    GetWavePlayer();
    CUnitTestRegistry::GetSingleton();
    CShutdownSequence::GetSingleton().Run();
    EXPECT_FALSE(CWavePlayer::SingletonExists());
    EXPECT_FALSE(CUnitTestRegistry::SingletonExists());
    EXPECT_FALSE(CTaskLibraries::SingletonExists());
}
} // namespace
} // namespace tulk
