#pragma once

#include "skribo_full/menu/cmenubutton.h"
#include "skribo_full/menu/cskribomainmenutask.h"
#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/cpoint.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cwidgethandle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CLogoScreen;
namespace tulk
{
class CConsole;
}
class CMainMenuBackground;

/// The screens of the main menu, told apart by what is built.
enum class MainMenuScreen
{
    /// Built nothing yet, or between a choice and the next update.
    None,
    Logo,
    MainMenu,
    HowTo,
    Options,
    LanguageList,
    Credits,
};

/// The state of the main menu: which screen is up follows from the widgets and sprites that
/// exist. Handlers (connected to the buttons' clicks) build a screen and delete what the
/// screen they close shows; the update removes the widgets no open screen uses, among them the
/// button whose click is being handled, which a handler therefore may leave in place. The
/// widgets belong to the desktop's tree and are held through handles, so one that someone
/// else deleted is simply gone; the sprites belong to this object.
class CSkriboMainMenuTask::CSkriboMainMenuTaskImpl : public tulk::CEventReceiver
{
public:
    static constexpr int HowToPageCount = 8;
    static constexpr int LanguageCount = 10;
    /// The x (design space) a how-to text must not reach past.
    static constexpr int HowToTextRightEdge = 630;

    /// The statement the new game's question runs when the player confirms it.
    static constexpr const char* NewGameConfirmedStatement = "NewGameConfirmed()";

    /// Seeds the random generator from the clock, then shows the logo or the main menu. The
    /// console runs the statement that opens the new game's question; it must outlive this.
    CSkriboMainMenuTaskImpl(bool showLogo, tulk::CConsole& console);
    /// Deletes every sprite and widget the menu still shows, panel and buttons included.
    ~CSkriboMainMenuTaskImpl() override;

    /// Once per frame: removes the widgets no open screen uses, runs the logo or the scene.
    void Update();
    /// "EscPressed()" on the logo ends it; "NewGameConfirmed()" starts the new game the
    /// player was asked about; nothing else does anything.
    void HandleStatement(const std::string& statement);

    // The main menu (cskribomainmenutask.cpp).
    void BuildMainMenu();
    void ShowMainMenu();
    void OnContinue();
    /// With progress to lose, first asks (the confirming pop-up); else starts the new game.
    void OnNewGame();
    void OnQuit();

    // The other screens (mainmenuscreens.cpp).
    void ShowHowTo();
    void OnNextHowToPage();
    void ShowOptions();
    void ToggleMusic();
    void ShowLanguageList();
    void SelectLanguage(int language);
    void ShowCredits();
    void OnCreditsTap();

    MainMenuScreen GetScreen() const;
    bool IsChosen() const { return myChosen; }
    const std::string& GetChosenLine() const { return myChosenLine; }
    void DeletePanel() { myPanel.Delete(); }
    CMenuButton* GetPanel() const { return myPanel.Get(); }
    CLogoScreen* GetLogo() const { return myLogo.get(); }
    CMainMenuBackground* GetBackground() const { return myBackground.get(); }
    int GetHowToPage() const { return myHowToPage; }
    const std::vector<tulk::CPoint>& GetHowToTextPositions() const { return myHowToTextPositions; }
    tulk::CSprite* GetHowToImage() const { return myHowToImage.get(); }
    tulk::CSprite* GetHowToText() const { return myHowToText.get(); }
    tulk::CSprite* GetCreditsSprite() const { return myCreditsSprite.get(); }
    bool IsCreditsFirstPage() const { return myCreditsFirstPage; }

private:
    template <int Language> void SelectLanguageEntry() { SelectLanguage(Language); }
    /// The leaving line, unless a choice was made already.
    void Choose(const std::string& line);
    /// Forgets the progress and chooses the first level, unless a choice was made already.
    void StartNewGame();
    /// Connects the main-menu set's buttons present in the panel.
    void ConnectMainMenuButtons();
    void ShowHowToPage(int page);
    /// Steps 3 to 8 of opening the options: labels and buttons anew.
    void BuildOptionsScreen();
    /// On the way out of the options screen: what the player changed there is written at once,
    /// so that neither a level's `Game::OptionsReload()` nor a kill undoes it.
    void LeaveOptionsScreen();
    void BuildSoundButton();
    bool HasLanguageList() const;
    void DeleteLanguageList();
    /// A button on the desktop, connected to the handler.
    tulk::CButtonWidget* MakeButton(const std::string& name, const tulk::CRect& designRect,
                                    const std::string& picture, void (CSkriboMainMenuTaskImpl::*handler)());

    tulk::CConsole& myConsole;
    tulk::CWidgetHandle<CMenuButton> myPanel;
    /// Restarted when the main menu is built.
    tulk::CTimer myTimer;
    bool myChosen = false;
    std::string myChosenLine;
    std::unique_ptr<CLogoScreen> myLogo;
    std::unique_ptr<CMainMenuBackground> myBackground;
    tulk::CWidgetHandle<tulk::CButtonWidget> myBackButton;
    std::unique_ptr<tulk::CSprite> myHowToImage;
    std::unique_ptr<tulk::CSprite> myHowToText;
    std::vector<std::string> myHowToTexts;
    std::vector<std::string> myHowToImages;
    /// Design space; a text that would reach past the right edge is moved left here.
    std::vector<tulk::CPoint> myHowToTextPositions;
    int myHowToPage = 0;
    tulk::CWidgetHandle<tulk::CButtonWidget> myHowToButton;
    tulk::CWidgetHandle<tulk::CButtonWidget> myCreditsButton;
    std::unique_ptr<tulk::CSprite> mySoundLabel;
    std::unique_ptr<tulk::CSprite> myLanguageLabel;
    tulk::CWidgetHandle<tulk::CButtonWidget> mySoundButton;
    tulk::CWidgetHandle<tulk::CButtonWidget> myLanguageButton;
    std::vector<std::string> myLanguageImages;
    std::array<tulk::CWidgetHandle<tulk::CButtonWidget>, LanguageCount> myLanguageListButtons;
    bool myMusicToggled = false;
    std::unique_ptr<tulk::CSprite> myCreditsSprite;
    tulk::CWidgetHandle<tulk::CButtonWidget> myCreditsTapButton;
    bool myCreditsFirstPage = false;
};
