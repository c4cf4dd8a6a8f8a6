#include "tulk/kernel/cglobaltimer.h"

#include "tulk/input/cinputdispatcher.h"

namespace tulk
{
/// Pauses the global timer while the program is inactive; owned by the timer.
class CGlobalTimer::CActivationListener : public IWindowListener
{
public:
    explicit CActivationListener(CTimer& timer) : myTimer(timer) {}

    void OnResize(int, int) override {}
    void OnFocusChange(bool active) override
    {
        if (active)
            myTimer.Resume();
        else
            myTimer.Pause();
    }

private:
    CTimer& myTimer;
};

CGlobalTimer::CGlobalTimer() : myListener(std::make_unique<CActivationListener>(*this))
{
    GetInputDispatcher().AddListener(myListener.get());
}

CGlobalTimer::~CGlobalTimer() = default;
} // namespace tulk
