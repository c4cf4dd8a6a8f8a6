#pragma once

#include "skribo_full/flow/ctutorialpager.h"
#include "skribo_full/flow/itutorial.h"

#include <array>
#include <string>

/// The tutorial a level starts without a file: four texts in turn (draw a box, erase with the
/// right button, Escape for the menu, space to restart), each shown with the generic
/// tutorial's timing and ended by its own event; finished after the fourth.
class CBuiltInTutorial : public ITutorial
{
public:
    static constexpr int StepCount = 4;

    CBuiltInTutorial();

    bool IsGeneric() const override { return false; }
    bool IsFinished() const override { return myFinished; }
    void Update() override;
    void NextPage() override;
    void OnEvent(int event) override;

    int GetStep() const { return myStep; }
    const CTutorialPager& GetPager() const { return myPager; }
    static const std::array<std::string, StepCount>& GetTextFiles();
    /// The event that ends a step.
    static int GetStepEvent(int step);

private:
    CTutorialPager myPager;
    int myStep = 0;
    bool myFinished = false;
};
