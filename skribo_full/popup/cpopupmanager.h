#pragma once

#include "skribo_full/popup/ipopupmanager.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"
#include "tulk/widgets/cmodalshield.h"
#include "tulk/widgets/cwidgethandle.h"

#include <cstdint>
#include <string>

namespace tulk
{
class CSprite;
}
class CPopUp;
class IPopUpWebInterface;

/// Minutes, seconds and hundredths of a play time in milliseconds, "mm:ss:hh", each at least
/// two digits (the minutes may take more).
std::string FormatPlayTime(uint32_t milliseconds);

/// Shows one pop-up at a time over the paused screen: a new one slides in while the one
/// before slides away, and the manager reports finished once a close has let the last one
/// slide out. Owned by the application task, which updates it every frame; the pop-ups it
/// makes are held here (current and leaving) and die when released.
///
/// Behind the pop-ups lies a veil ("data/gfx/title_fader_04.png"), just behind the nearest
/// pop-up's widgets and as opaque as that pop-up has come out, so the screen darkens while
/// one slides in and clears while the last slides out.
///
/// While the manager lives, nothing of the screen beneath takes the pointer or the keys: a
/// shield widget over the whole desktop, behind the pop-ups, takes what misses them, keeps the
/// presses from the game objects of the mouse listener registry and holds the keyboard when no
/// pop-up field does; its Escape closes, its Return is the pop-up's own Return action.
class CPopUpManager : public IPopUpManager
{
public:
    /// Slide steps are at least this far apart on the game clock.
    static constexpr uint32_t StepMs = 17;

    /// The web interface is the one the login box and upload form use; not owned. Puts the
    /// shield in front of every widget there is.
    explicit CPopUpManager(IPopUpWebInterface& webInterface);
    /// Takes the pop-ups and the shield away.
    ~CPopUpManager() override;

    /// Makes the pop-up of the kind (0 login, 1 connecting, 2 message box, 3 upload, 4 time
    /// played, 5 a question: the title names its picture, its YES runs the text as a statement)
    /// and switches to it; a kind outside 0 to 5 makes nothing. Either way a close
    /// asked for before is forgotten, so the manager stays.
    void Open(int kind, const std::string& title, const std::string& text) override;
    /// Once the current pop-up stands still: it slides out and the manager will finish.
    void Close() override;
    /// The current pop-up's own Return action, once it stands still.
    void OnEnter() override;
    /// One slide step of each pop-up, at most every 17 ms of game time.
    void Update() override;
    bool IsFinished() const override { return myFinished; }

    /// The current pop-up slides out as the leaving one (releasing one still leaving) and the
    /// given one, when there is one, slides in.
    void SwitchTo(const tulk::CSharedPtr<CPopUp>& popUp);

    CPopUp* GetCurrent() const { return myCurrent.Get(); }
    CPopUp* GetLeaving() const { return myLeaving.Get(); }
    /// The veil behind the pop-ups; none when its picture could not be made.
    tulk::CSprite* GetBackdrop() const { return myBackdrop.Get(); }
    /// None once the desktop has gone.
    tulk::CModalShield* GetShield() const { return myShield.Get(); }

private:
    /// A new pop-up of the kind, or none for a kind outside 0 to 5.
    CPopUp* MakePopUp(int kind, const std::string& title, const std::string& text);
    void UpdateBackdrop();
    /// A field of a pop-up that went took the keyboard along: the shield takes it back.
    void HoldKeyboard();

    IPopUpWebInterface& myWebInterface;
    tulk::CSharedPtr<tulk::CSprite> myBackdrop;
    tulk::CWidgetHandle<tulk::CModalShield> myShield;
    bool myFinished = false;
    bool myClosing = false;
    tulk::CTimer myStepTimer;
    tulk::CSharedPtr<CPopUp> myCurrent;
    tulk::CSharedPtr<CPopUp> myLeaving;
};
