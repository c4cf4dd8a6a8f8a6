#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"
#include "tulk/widgets/cwidget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tulk
{
class CButtonWidget;
class CModifiedButtonWidget;
class CSprite;
} // namespace tulk

/// The developer's level chooser: a full-screen widget with one row of numbered level
/// buttons, one for each level of the player's level list (entries 1 to L - 2 of a list of L;
/// the first and last entries get none), scrolled a button at a time by the previous and next
/// buttons, and an exit button. A level button emits LevelChosen with its number; the owner
/// loads that entry of the level list (the chooser ignores island locks) and deletes the
/// widget once the exit's fade has run (IsFinished). Nothing offers it to players.
///
/// Positions are in the 1024 x 768 design space, as widget rectangles are: the row stops with
/// its first button at x 92 on the left and its last at or left of x 902 on the right, and is
/// placed on the screen by the same conversion as every widget.
class CLoadLevelWidget : public tulk::CWidget
{
public:
    /// Design x of the first button's left edge, and the distance between buttons.
    static constexpr int RowStart = 92;
    static constexpr int ButtonPitch = 122;
    /// The row scrolls right only while its last button lies beyond this.
    static constexpr int RowEnd = 902;
    /// Game time from the exit press to the moment the owner deletes the chooser.
    static constexpr uint32_t CloseDelayMs = 1450;

    /// On the parent (normally the desktop), at a design rectangle (normally the whole screen).
    CLoadLevelWidget(tulk::CWidget* parent, const tulk::CRect& designRect, const std::string& name);
    ~CLoadLevelWidget() override;

    /// The row one button to the right, unless its first button is at the start already.
    void ScrollLeft();
    /// The row one button to the left, while its last button lies beyond the row's end.
    void ScrollRight();
    /// Emits LevelChosen with the button's number.
    void OnLevelButton(int number);
    /// Only the first press counts: the screen fades to dark and the chooser is closing.
    void OnExit();

    bool IsClosing() const { return myClosing; }
    uint32_t GetCloseStartTime() const { return myCloseStartTime; }
    /// Closing, and more than 1450 ms of game time have passed since the exit press.
    bool IsFinished() const;
    /// The level buttons in number order (button n at index n - 1); owned by the widget tree.
    const std::vector<tulk::CModifiedButtonWidget*>& GetLevelButtons() const { return myLevelButtons; }
    /// The design x of the first level button's left edge.
    int GetRowPosition() const { return myRowPosition; }

    /// The number of the level button pressed.
    tulk::CEventSignal<int> LevelChosen;

private:
    void Build();
    /// Puts every level button where the row's position says.
    void PlaceRow();

    bool myClosing = false;
    uint32_t myCloseStartTime = 0;
    tulk::CTimer myTimer;
    int myRowPosition = RowStart;
    /// Children, owned by the widget tree.
    tulk::CButtonWidget* myPrevButton = nullptr;
    tulk::CButtonWidget* myNextButton = nullptr;
    tulk::CButtonWidget* myExitButton = nullptr;
    std::vector<tulk::CModifiedButtonWidget*> myLevelButtons;
};

/// The level-list entry a level button stands for: the button number is the entry's index.
std::string GetLoadMenuLevelFile(int number);
