/*
 * Builds the menu window over a modal shield and ties its slot buttons to handlers that only set
 * result flags and start a fade. Close works in two stages: an open level window is closed first,
 * then the menu. Each update opens the level window once a load request has waited long enough,
 * and later deletes it.
 */
#include "skribo_full/menu/cgamemenu.h"

#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/menu/cloadlevelwidget.h"
#include "skribo_full/menu/copenmenubutton.h"
#include "tulk/gfx/csprite.h"
#include "skribo_full/menu/cmenubutton.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cdesktopwidget.h"

namespace
{
constexpr tulk::CRect DesktopRect(0, 0, 1024, 768);

// The slots of the in-game sets.
constexpr int ContinueSlot = 0;
constexpr int RestartSlot = 6;
constexpr int MapSlot = 3;
constexpr int QuitSlot = 5;
} // namespace

CGameMenu::CGameMenu(bool full, std::function<void()> onEscape) : myClock(tulk::GetGlobalTimer())
{
    if (!onEscape)
        onEscape = [this] { Close(); };
    // Behind the window: made first.
    myShield.Reset(new tulk::CModalShield(std::move(onEscape)));
    myShield->HoldKeyboard();
    myWindow.Reset(new CMenuButton(&tulk::GetDesktopWidget(), DesktopRect, WindowName));
    CMenuButton& window = *myWindow.Get();
    // A slot the chosen set does not have gives no button and is left unconnected.
    const auto connect = [&](int slot, void (CGameMenu::*handler)())
    {
        if (tulk::CButtonWidget* button = window.GetButton(slot))
            tulk::Connect(button->Clicked, this, handler);
    };
    if (full)
    {
        CreateOpenMenuButtons(window);
        connect(ContinueSlot, &CGameMenu::OnContinue);
        connect(RestartSlot, &CGameMenu::OnRestart);
        connect(MapSlot, &CGameMenu::OnMap);
        connect(QuitSlot, &CGameMenu::OnQuit);
    }
    else
    {
        // Over the map, the map's button leads back to it.
        CreateOpenMenuButtonsSmall(window);
        connect(MapSlot, &CGameMenu::OnContinue);
        connect(QuitSlot, &CGameMenu::OnQuit);
    }
    // The pop in the destructor is guarded because the cursor manager may already be gone when the
    // menu is deleted.
    GetCursorManager().PushCursor(CCursorManager::NormalArrow);
}

CGameMenu::~CGameMenu()
{
    myLoadWindow.Delete();
    myWindow.Delete();
    myShield.Delete();
    if (CCursorManager::SingletonExists())
        GetCursorManager().PopCursor();
    tulk::DisconnectAll(*this);
}

void CGameMenu::Close()
{
    if (CLoadLevelWidget* window = myLoadWindow.Get(); window && !window->IsClosing())
    {
        window->OnExit();
        return;
    }
    // The start time is taken only once, so the 1450 ms delay to the level window counts from the
    // first choice.
    if (myClosing)
        return;
    myClosing = true;
    myClosingStart = myClock.GetTime();
    if (CMenuButton* window = myWindow.Get())
        FadeOutMenuButtons(*window);
}

void CGameMenu::OnRestart()
{
    // A restart or quit chosen after closing began is ignored, so the first choice stands; the
    // Close call then returns at once.
    if (!myClosing)
        myRestart = true;
    Close();
}

void CGameMenu::OnMap()
{
    if (!myMap)
        myMap = true;
    Close();
}

void CGameMenu::OnQuit()
{
    if (!myClosing)
        myQuit = true;
    Close();
}

void CGameMenu::Update()
{
    if (tulk::CModalShield* shield = myShield.Get())
        shield->HoldKeyboard();
    if (CLoadLevelWidget* window = myLoadWindow.Get())
    {
        if (window->IsFinished())
            myLoadWindow.Delete();
        return;
    }
    // Example: closing that started at game time 10000 opens the window at the first update after
    // 11450. Without a pending request, or before closing, nothing happens.
    if (!myLoadRequest || !myClosing || myClock.GetTime() - myClosingStart <= LoadWindowDelayMs)
        return;
    // Cleared before the window is made, so it opens only once; HoldsLoadWindow stays true while
    // the window lives.
    myLoadRequest = false;
    auto* window = new CLoadLevelWidget(&tulk::GetDesktopWidget(), DesktopRect, LoadWindowName);
    myLoadWindow.Reset(window);
    tulk::Connect(window->LevelChosen, this, &CGameMenu::OnLevelChosen);
}

void CGameMenu::OnLevelChosen(int levelIndex)
{
    // Only the first choice counts; the window then runs its exit fade, and an update deletes it
    // once finished.
    if (myLevelChosen)
        return;
    tulk::LogLine(tulk::LogNormal, "Loaded level: " + std::to_string(levelIndex));
    myLevelChosen = true;
    myLevelIndex = levelIndex;
    if (CLoadLevelWidget* window = myLoadWindow.Get())
        window->OnExit();
    Close();
}

bool CGameMenu::HoldsLoadWindow() const
{
    return myLoadRequest || myLoadWindow.Get() != nullptr;
}

void RegisterGameMenus()
{
    CGameMenuFactory& factory = GetGameMenuFactory();
    // Installs the factory functions that make this menu and its opener button when a session asks
    // for them.
    factory.makeMenu = [](bool full, std::function<void()> onEscape)
    { return std::make_unique<CGameMenu>(full, std::move(onEscape)); };
    factory.makeButton = [] { return std::make_unique<COpenMenuButton>(); };
}
