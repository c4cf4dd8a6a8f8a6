/*
 * Builds the level chooser's widgets, scrolls its row of level buttons and tracks the delay after
 * the exit press. Build makes the three navigation buttons and one numbered button for each inner
 * entry of the level list, and wires each button to a handler here. The scroll handlers shift the
 * shared row position by one pitch, and PlaceRow then moves every button to match it. Level clicks
 * are passed on as LevelChosen, and OnExit starts the timed close that IsFinished reports.
 */
#include "skribo_full/menu/cloadlevelwidget.h"

#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include <cstdint>

namespace
{
constexpr int ButtonY = 603;
constexpr int ButtonWidth = 112;
constexpr int ButtonHeight = 125;

/// Screen pixels of a design value, as widget rectangles convert them.
int ScreenX(int designX)
{
    // The product is computed in 64 bits, so a large design value cannot overflow int before the
    // division.
    return static_cast<int>(int64_t(designX) * tulk::DesignToScreenX / tulk::ScaleUnit);
}
} // namespace

CLoadLevelWidget::CLoadLevelWidget(tulk::CWidget* parent, const tulk::CRect& designRect,
                                   const std::string& name)
    : CWidget(parent, designRect, false, name, "data/gfx/ui/loadmenu_background.xml")
{
    Build();
}

CLoadLevelWidget::~CLoadLevelWidget()
{
    tulk::DestroySignal(LevelChosen);
}

void CLoadLevelWidget::Build()
{
    myPrevButton = new tulk::CButtonWidget(this, tulk::CRect(20, 496, 60, 86), false, "prev_button",
                                           "data/gfx/ui/loadmenu_prev_button.xml");
    myNextButton = new tulk::CButtonWidget(this, tulk::CRect(944, 496, 60, 86), false, "next_button",
                                           "data/gfx/ui/loadmenu_next_button.xml");
    myExitButton = new tulk::CButtonWidget(this, tulk::CRect(20, 85, 143, 132), false, "exit_button",
                                           "data/gfx/ui/loadmenu_exit_button.xml");
    tulk::Connect(myPrevButton->Clicked, this, &CLoadLevelWidget::ScrollLeft);
    tulk::Connect(myNextButton->Clicked, this, &CLoadLevelWidget::ScrollRight);
    tulk::Connect(myExitButton->Clicked, this, &CLoadLevelWidget::OnExit);
    // A list of L entries gives L - 2 buttons; with fewer than three entries the count is zero or
    // negative and the loop makes none.
    const int levels = GetLevelList().GetEntryCount() - 2;
    for (int number = 1; number <= levels; ++number)
    {
        // Button n starts at design x 92 + 122 * (n - 1): button 1 at 92, button 8 at 946.
        const tulk::CRect rect(RowStart + ButtonPitch * (number - 1), ButtonY, ButtonWidth, ButtonHeight);
        auto* button = new tulk::CModifiedButtonWidget(this, rect, false, "load_button",
                                                       "data/gfx/ui/loadmenu_levelnum.xml", number);
        // The number is drawn only when the button has a sprite.
        const tulk::CSharedPtr<tulk::CSprite> sprite = button->GetSprite();
        if (sprite.IsValid())
            sprite->SetText(std::to_string(number));
        tulk::Connect(button->Clicked, this, &CLoadLevelWidget::OnLevelButton);
        myLevelButtons.push_back(button);
    }
}

void CLoadLevelWidget::ScrollLeft()
{
    // The row never moves right of its start: after one right scroll from 92 to -30, a single left
    // press restores 92, and further presses do nothing.
    if (myLevelButtons.empty() || myRowPosition >= RowStart)
        return;
    myRowPosition += ButtonPitch;
    PlaceRow();
}

void CLoadLevelWidget::ScrollRight()
{
    // Example with 8 buttons at the start: last = 92 + 122 * 7 = 946 > 902, so one press moves the
    // row to -30; then last = 824 and further presses do nothing.
    const int last = myRowPosition + ButtonPitch * (int(myLevelButtons.size()) - 1);
    if (myLevelButtons.empty() || last <= RowEnd)
        return;
    myRowPosition -= ButtonPitch;
    PlaceRow();
}

void CLoadLevelWidget::PlaceRow()
{
    for (size_t i = 0; i < myLevelButtons.size(); ++i)
    {
        tulk::CModifiedButtonWidget* button = myLevelButtons[i];
        // Only x changes; each button keeps its current y.
        const int x = ScreenX(myRowPosition + ButtonPitch * int(i));
        button->MoveTo(tulk::CPoint(x, button->GetRect().y));
    }
}

void CLoadLevelWidget::OnLevelButton(int number)
{
    LevelChosen.Emit(number);
}

void CLoadLevelWidget::OnExit()
{
    if (myClosing)
        return;
    myCloseStartTime = myTimer.GetTime();
    myClosing = true;
    CreateTitleFader();
}

bool CLoadLevelWidget::IsFinished() const
{
    // The test is strictly greater than CloseDelayMs: a press at 1000 ms finishes from 2451 ms.
    return myClosing && myTimer.GetTime() - myCloseStartTime > CloseDelayMs;
}

std::string GetLoadMenuLevelFile(int number)
{
    // The button number is used directly as the index, so entries 0 and L - 1 are never chosen
    // here.
    return GetLevelList().GetFilename(number);
}
