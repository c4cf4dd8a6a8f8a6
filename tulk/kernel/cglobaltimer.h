#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/csingleton.h"

#include <memory>

namespace tulk
{
/// The application-wide timer on the game clock; it pauses while the program is inactive
/// (the input dispatcher reports activation). Objects that measure game time copy it.
class CGlobalTimer : public CSingleton<CGlobalTimer>, public CTimer
{
public:
    ~CGlobalTimer() override;

private:
    friend class CSingleton<CGlobalTimer>;
    class CActivationListener;

    CGlobalTimer();

    std::unique_ptr<CActivationListener> myListener;
};

/// The global timer, created on first use (with the input dispatcher when it is missing).
inline CGlobalTimer& GetGlobalTimer()
{
    return CGlobalTimer::GetSingleton();
}
} // namespace tulk
