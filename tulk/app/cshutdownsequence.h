#pragma once

#include "tulk/util/csingleton.h"

#include <functional>
#include <map>

namespace tulk
{
/// The fixed order in which the application deletes the singletons when it shuts down.
/// Tasks go first, while every service they leave (kernel, dispatcher, layers, desktop)
/// still exists, so no destructor builds a service anew.
enum class ShutdownStep : int
{
    Tasks = 0,
    /// The level-sharing service: its poller stops and its upload workers are waited for.
    Sharing,
    WidgetContext,
    CameraAnimator,
    DefaultTweenCurve,
    CursorManager,
    MouseListenerRegistry,
    ScreenLayer,
    SpriteFactory,
    ConsoleHolder,
    Keyboard,
    Desktop,
    ConsoleLogSink,
    CommandRegistry,
    Camera,
    LevelList,
    WidgetFactory,
    TweenUpdater,
    WavePlayer,
    Kernel,
    InputDispatcher,
    GlobalTimer,
    Logger,
    UnitTestRegistry,
    FrameSoundRegistry,
    TaskFactory,
    TaskLibraries,
    RecordTable,
};

/// The deleters of the shut-down, registered by the engine and the game at start-up (each
/// subsystem knows its own singletons); the application runs them in step order.
class CShutdownSequence : public CSingleton<CShutdownSequence>
{
public:
    /// One deleter per step; a second registration for a step replaces the first.
    void Register(ShutdownStep step, std::function<void()> deleter);
    /// Runs every deleter once, in step order, and forgets them.
    void Run();

private:
    friend class CSingleton<CShutdownSequence>;
    CShutdownSequence() = default;

    std::map<ShutdownStep, std::function<void()>> mySteps;
};

/// Registers the plain deletion of singleton class T at the step.
template <class T> void RegisterSingletonShutdown(ShutdownStep step)
{
    CShutdownSequence::GetSingleton().Register(step, [] { T::DeleteSingleton(); });
}
} // namespace tulk
