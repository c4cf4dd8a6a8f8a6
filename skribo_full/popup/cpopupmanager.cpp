/*
 * Runs pop-ups over a paused screen. Open builds a pop-up of a numbered kind, and SwitchTo turns
 * the current pop-up into the leaving one while the new one slides in. Update, gated by the step
 * timer, slides both, acts on close requests, releases the leaving pop-up once it rests hidden,
 * and reports finished after a close has emptied both slots. The backdrop follows the pop-ups'
 * shown fraction, and the shield routes Escape and Return into Close and OnEnter.
 */
#include "skribo_full/popup/cpopupmanager.h"

#include "skribo_full/options/cplaystatistics.h"
#include "skribo_full/popup/cconfirmbox.h"
#include "skribo_full/popup/cconnectingpopup.h"
#include "skribo_full/popup/cloginbox.h"
#include "skribo_full/popup/cmessagebox.h"
#include "skribo_full/popup/cpopup.h"
#include "skribo_full/popup/cupload.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cwidget.h"
#include "tulk/widgets/cwidgetcontext.h"

#include <array>
#include <functional>
#include <sstream>

namespace
{
constexpr const char* BackdropFile = "data/gfx/title_fader_04.png";
/// The whole screen (the design space's 1024 x 768).
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;
/// The time-played message stands this far in, roughly centred under its caption.
constexpr size_t TimeIndent = 19;

std::string TwoDigits(uint32_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

CPopUp* MakeTimePlayed()
{
    const uint32_t milliseconds = GetSharedRecord20().GetPlayTimeMs();
    tulk::GetLogger().SetLevel(tulk::LogSuccess);
    tulk::GetLogger() << "Time: " << static_cast<unsigned long>(milliseconds) << tulk::Write;
    return new CMessageBox(std::string(TimeIndent, ' ') + FormatPlayTime(milliseconds), "Game::ClosePopUp()",
                           "Time:");
}
} // namespace

std::string FormatPlayTime(uint32_t milliseconds)
{
    const uint32_t minutes = milliseconds / 60000;
    const uint32_t seconds = milliseconds % 60000 / 1000;
    const uint32_t hundredths = milliseconds % 1000 / 10;
    // Example: 125340 ms gives 2 minutes, 5340 / 1000 = 5 seconds and 340 / 10 = 34 hundredths, so
    // "02:05:34"; the last millisecond digit is dropped rather than rounded.
    return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

CPopUpManager::CPopUpManager(IPopUpWebInterface& webInterface)
    : myWebInterface(webInterface), myStepTimer(tulk::GetGlobalTimer())
{
    myBackdrop = tulk::CSharedPtr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(BackdropFile));
    if (tulk::CSprite* backdrop = myBackdrop.Get())
    {
        backdrop->Resize(ScreenWidth, ScreenHeight);
        // Alpha 0 keeps the veil invisible until a pop-up comes out; depth 6 holds only until
        // UpdateBackdrop places the veil by the nearest pop-up.
        backdrop->SetZ(6);
        backdrop->SetSurfaceFlag(false);
        backdrop->SetAlpha(0);
    }
    // Made before any pop-up, so every pop-up's root lies in front of it.
    myShield.Reset(new tulk::CModalShield([this] { Close(); }, [this] { OnEnter(); }));
    myShield->HoldKeyboard();
}

CPopUpManager::~CPopUpManager()
{
    // The pop-ups go before the shield and the veil behind them.
    myCurrent.Release();
    myLeaving.Release();
    myShield.Delete();
    myBackdrop.Release();
}

CPopUp* CPopUpManager::MakePopUp(int kind, const std::string& title, const std::string& text)
{
    using Maker = std::function<CPopUp*(IPopUpWebInterface&, const std::string&, const std::string&)>;
    // Indexed by kind. Kind 2 passes the title as the message and the text as the close line, kind
    // 3 uses only the title, kind 4 uses neither, and kind 5 uses the title as the question
    // picture and the text as the YES statement.
    static const std::array<Maker, 6> makers = {
        [](IPopUpWebInterface& web, const std::string&, const std::string&) { return new CLoginBox(web); },
        [](IPopUpWebInterface&, const std::string& title, const std::string& text)
        { return new CConnectingPopUp(title, text); },
        [](IPopUpWebInterface&, const std::string& title, const std::string& text)
        { return new CMessageBox(title, text, "Error:"); },
        [](IPopUpWebInterface& web, const std::string& title, const std::string&)
        { return new CUpload(web, title); },
        [](IPopUpWebInterface&, const std::string&, const std::string&) { return MakeTimePlayed(); },
        [](IPopUpWebInterface&, const std::string& title, const std::string& text)
        { return new CConfirmBox(title, text); },
    };
    if (kind < 0 || kind >= int(makers.size()))
        return nullptr;
    return makers[size_t(kind)](myWebInterface, title, text);
}

void CPopUpManager::Open(int kind, const std::string& title, const std::string& text)
{
    if (CPopUp* popUp = MakePopUp(kind, title, text))
        SwitchTo(tulk::CSharedPtr<CPopUp>(popUp));
    // Reset even when no pop-up was made, so an Open during a closing slide-out keeps the manager
    // from finishing.
    myClosing = false;
    HoldKeyboard();
}

void CPopUpManager::SwitchTo(const tulk::CSharedPtr<CPopUp>& popUp)
{
    if (CPopUp* current = myCurrent.Get())
    {
        current->SlideOut();
        // Assigning over myLeaving releases any pop-up still sliding out, so it vanishes part-way.
        myLeaving = myCurrent;
    }
    myCurrent = popUp;
    if (CPopUp* next = myCurrent.Get())
        next->SlideIn();
}

void CPopUpManager::Close()
{
    CPopUp* current = myCurrent.Get();
    if (current == nullptr || current->IsMoving())
        return;
    myClosing = true;
    SwitchTo(tulk::CSharedPtr<CPopUp>());
}

void CPopUpManager::OnEnter()
{
    CPopUp* current = myCurrent.Get();
    if (current != nullptr && !current->IsMoving())
        current->OnEnter();
}

void CPopUpManager::Update()
{
    // At most one step per call however long the gap, so a late frame slows the slide rather than
    // skipping steps.
    if (myStepTimer.GetTimeSinceMark() < StepMs)
        return;
    myStepTimer.SetMark();
    if (CPopUp* current = myCurrent.Get())
    {
        current->Slide();
        if (current->IsClosing())
            Close();
    }
    if (CPopUp* leaving = myLeaving.Get())
    {
        leaving->Slide();
        if (!leaving->IsMoving())
            myLeaving.Release();
    }
    if (myClosing && !myCurrent.IsValid() && !myLeaving.IsValid())
        myFinished = true;
    UpdateBackdrop();
    HoldKeyboard();
}

void CPopUpManager::HoldKeyboard()
{
    if (tulk::CModalShield* shield = myShield.Get())
        shield->HoldKeyboard();
}

void CPopUpManager::UpdateBackdrop()
{
    tulk::CSprite* backdrop = myBackdrop.Get();
    if (backdrop == nullptr)
        return;
    float shown = 0.0f;
    const tulk::CWidget* nearest = nullptr;
    for (const CPopUp* popUp : {myLeaving.Get(), myCurrent.Get()})
    {
        if (popUp == nullptr)
            continue;
        shown = std::max(shown, popUp->GetShownFraction());
        if (const tulk::CWidget* root = popUp->GetRoot())
            nearest = root;
    }
    // Rounded to the nearest level: a fraction of 0.35 gives 89.25 + 0.5, stored as 89.
    backdrop->SetAlpha(static_cast<unsigned char>(shown * 255.0f + 0.5f));
    if (nearest != nullptr)
        backdrop->SetZ(nearest->GetDepthRecord().GetDepth() + nearest->GetContext().GetBaseDepth() + 1);
}
