// A stylus recording as the debug task's player reads and replays it, and as the recorder
// checks a file before it overwrites it.
#include "fuzz/fuzzsupport.h"

#include "tulk/input/cplaybackmouse.h"

#include <cstdint>
#include <memory>

namespace
{
/// Answers 0 when the player is made, then the end of time: one update replays everything.
class CJumpingClock : public tulk::CClockSource
{
public:
    uint32_t GetTime() const override { return myCalls++ == 0 ? 0 : UINT32_MAX; }

private:
    mutable int myCalls = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    const std::string path = fuzz::WriteProgramFile("recording.txt", data, size);
    tulk::MayOverwriteWithRecording(path);
    tulk::CPlaybackMouse player("recording.txt", std::make_unique<CJumpingClock>());
    player.Update();
    player.Update();
    return 0;
}
