// The stylus recorder and player with real input, for input_smoke.sh:
//   input-record-smoke record <start-up script> <recording>
//     runs the script (which opens the window and starts the event task) and records the
//     stylus until the first button release, or gives up after 20 s (exit 1);
//   input-record-smoke replay <recording>
//     replays the recording through the dispatcher and prints what the listeners got, one
//     event a line in the recording's own words without the time ("mm 10 20", "md 1").
#include "tulk/app/capplicationrunner.h"
#include "tulk/app/enginestartup.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/input/crecordmouse.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/platform/platformclock.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t PatienceMilliseconds = 20000;

/// Ends the main loop at the first release (after the recorder, which registered first,
/// has written it).
class CStopAtRelease : public tulk::IMouseListener
{
public:
    void OnMouseMove(int, int) override {}
    void OnButtonDown(int) override {}
    void OnButtonUp(int) override
    {
        myReleased = true;
        tulk::GetKernel().RemoveEverything();
    }
    bool myReleased = false;
};

/// Ends the main loop when the patience is used up.
class CWatchdogTask : public tulk::CTask
{
public:
    void Update() override
    {
        if (tulk::GetTickCount() - myStart > PatienceMilliseconds)
            tulk::GetKernel().RemoveEverything();
    }

private:
    uint32_t myStart = tulk::GetTickCount();
};

/// Prints each replayed event.
class CPrintingListener : public tulk::IMouseListener
{
public:
    void OnMouseMove(int x, int y) override { std::printf("mm %d %d\n", x, y); }
    void OnButtonDown(int mask) override { std::printf("md %d\n", mask); }
    void OnButtonUp(int mask) override { std::printf("mu %d\n", mask); }
};

int Record(const std::string& script, const std::string& recording)
{
    tulk::RegisterEngineStartup();
    CStopAtRelease stopper;
    CWatchdogTask watchdog;
    {
        tulk::CApplicationRunner application({script});
        std::unique_ptr<tulk::CRecordMouse> recorder = tulk::CRecordMouse::Start(recording);
        if (!recorder)
            return 1;
        tulk::GetInputDispatcher().AddMouseListener(&stopper);
        application.GetKernel().AddTask(&watchdog);
        application.GetKernel().Run();
        tulk::GetInputDispatcher().RemoveMouseListener(&stopper);
    }
    return stopper.myReleased ? 0 : 1;
}

int Replay(const std::string& recording)
{
    tulk::RegisterEngineStartup();
    CPrintingListener printer;
    tulk::GetInputDispatcher().AddMouseListener(&printer);
    tulk::CPlaybackMouse player(recording);
    const uint32_t start = tulk::GetTickCount();
    while (player.GetEventCount() > 0 && tulk::GetTickCount() - start < PatienceMilliseconds)
    {
        player.Update();
        tulk::Sleep(1);
    }
    tulk::GetInputDispatcher().RemoveMouseListener(&printer);
    return player.GetEventCount() == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 4)
        return Record(argv[2], argv[3]);
    if (mode == "replay" && argc == 3)
        return Replay(argv[2]);
    std::fprintf(stderr, "usage: %s record <script> <recording> | replay <recording>\n", argv[0]);
    return 2;
}
