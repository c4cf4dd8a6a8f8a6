/*
 * Runs the four built-in tutorial steps. Update lets the pager step, shows the current step's text
 * file when due, and moves on once the pager says a change is due. OnEvent moves on when the event
 * is the one that ends the current step. A move only counts if the pager ends its page, and after
 * the fourth step the tutorial is finished.
 */
#include "skribo_full/flow/cbuiltintutorial.h"

namespace
{
constexpr int TextFadeOutStride = 2;
constexpr int StepEvents[CBuiltInTutorial::StepCount] = {TutorialEventDrawObject, TutorialEventEraseObject,
                                                         TutorialEventAccessMenu, TutorialEventResetLevel};
} // namespace

CBuiltInTutorial::CBuiltInTutorial() : myPager(TextFadeOutStride) {}

const std::array<std::string, CBuiltInTutorial::StepCount>& CBuiltInTutorial::GetTextFiles()
{
    static const std::array<std::string, StepCount> files = {
        "data/tutorials/text_draw_a_box.xml", "data/tutorials/text_use_right_click.xml",
        "data/tutorials/text_use_esc_to.xml", "data/tutorials/text_use_spacebar_to.xml"};
    return files;
}

int CBuiltInTutorial::GetStepEvent(int step)
{
    // Out-of-range steps, StepCount reached on finishing included, map to TutorialEventDrawNone
    // instead of reading past the table.
    return step >= 0 && step < StepCount ? StepEvents[step] : TutorialEventDrawNone;
}

void CBuiltInTutorial::Update()
{
    if (myFinished || !myPager.Step())
        return;
    myPager.ShowPictureWhenDue(GetTextFiles()[size_t(myStep)]);
    if (myPager.IsChangeDue())
        NextPage();
}

void CBuiltInTutorial::NextPage()
{
    if (myFinished || !myPager.EndPage())
        return;
    ++myStep;
    if (myStep >= StepCount)
        myFinished = true;
}

void CBuiltInTutorial::OnEvent(int event)
{
    if (!myFinished && event == GetStepEvent(myStep))
        NextPage();
}
