#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"
#include "tulk/widgets/cmodalshield.h"
#include "tulk/widgets/cwidgethandle.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMenuButton;
namespace tulk
{
class CButtonWidget;
class CSprite;
class CWidget;
} // namespace tulk

/// The menu the editor opens on escape: a backdrop fades in over the scene, four veils fade
/// in and out at random, and a panel holds the choices close, new level, load, save and quit.
/// It does not act: a choice sets its request flag and starts the closing; the editor session
/// reads and clears the flags and deletes the menu 1500 ms after the closing began.
///
/// Load shows the level files of the editor's folder as a list of text buttons in the panel,
/// under a title, ten to a page, each name whole or, when too wide for its button, its start
/// and end around "...": a tap chooses that file; below the list, a previous button on
/// every page but the first and a next button on every page but the last turn the pages; close
/// leaves the list and the menu stays open. Save chooses the name EditorSaveFileName gives for
/// the level being edited.
///
/// While the menu lives (closing included), a shield behind its panel keeps the editor beneath
/// from the author (CModalShield): nothing there takes a click, and the editor's keys (Ctrl+Z,
/// Ctrl+Y, Ctrl+S, F5, F6 ...) do nothing; Escape is the menu's Close.
class CEditorMenu : public tulk::CEventReceiver
{
public:
    static constexpr const char* WindowName = "mainmenu Window";
    static constexpr uint32_t StepMs = 17;
    /// Steps from one draw of the veils' targets to the next, less one.
    static constexpr int StepsPerRound = 64;
    static constexpr int FaderCount = 4;
    /// Level files on one page of the load list.
    static constexpr int FilesPerPage = 10;

    /// `levelFile` is the level being edited (what a save is named after).
    explicit CEditorMenu(const std::string& levelFile = std::string());
    ~CEditorMenu() override;
    CEditorMenu(const CEditorMenu&) = delete;
    CEditorMenu& operator=(const CEditorMenu&) = delete;

    /// One animation step when more than 17 ms passed since the last; the shield takes the
    /// keyboard back from a window that came and went over the menu.
    void Update();
    /// Starts the closing: the veils head for alpha 0, the buttons fade out. Nothing once
    /// closing. While the file list shows, only leaves the list.
    void Close();
    void ChooseNewLevel();
    void ChooseLoad();
    void ChooseSave();
    void ChooseQuit();
    /// New target alphas 0 to 96 for the veils; nothing while closing.
    void RandomizeTargets();

    bool IsClosing() const { return myClosing; }
    uint32_t GetCloseStartTime() const { return myCloseStart; }
    const tulk::CTimer& GetCloseTimer() const { return myCloseTimer; }
    /// Milliseconds of the close timer since the closing began (0 while open).
    uint32_t GetTimeSinceClose() const;
    CMenuButton* GetWindow() const { return myWindow.Get(); }
    tulk::CModalShield* GetShield() const { return myShield.Get(); }
    /// The file buttons of the page shown (children of the panel), empty while the list is
    /// not shown.
    const std::vector<tulk::CButtonWidget*>& GetFileButtons() const { return myFileButtons; }
    bool IsFileListShown() const { return myFileListShown; }
    /// The list's pages, from 0; one page at least.
    int GetPage() const { return myPage; }
    int GetPageCount() const;
    /// One page back or on; nothing at either end.
    void ShowPreviousPage();
    void ShowNextPage();
    /// The list's title and page buttons (children of the panel): none while the list is not
    /// shown, no previous button on the first page and no next button on the last.
    tulk::CWidget* GetFileListTitle() const { return myFileListTitle; }
    tulk::CButtonWidget* GetPreviousPageButton() const { return myPreviousPage; }
    tulk::CButtonWidget* GetNextPageButton() const { return myNextPage; }
    tulk::CSprite* GetBackdrop() const { return myBackdrop.Get(); }
    tulk::CSprite* GetFader(int index) const { return myFaders[size_t(index)].Get(); }
    unsigned GetTargetAlpha(int index) const { return myTargets[size_t(index)]; }
    int GetStepCounter() const { return myStep; }

    // Requests, read and cleared by the session.
    bool myNewLevel = false;
    bool myLoad = false;
    bool mySave = false;
    bool myQuit = false;
    std::string myLoadFileName;
    std::string mySaveFileName;

private:
    /// The choices' buttons, connected; the close button only when asked.
    void AddMainButtons(bool withClose);
    /// Every choice's button but close.
    void RemoveChoiceButtons();
    void ShowFileList();
    /// Where a page button stands (column of the row under the list) and what it says and does.
    struct CPageTurn
    {
        int column;
        const char* name;
        const char* text;
        void (CEditorMenu::*handler)();
    };
    /// Makes the button when it is wanted and missing, deletes it when it is there unwanted.
    void SetPageButton(tulk::CButtonWidget*& button, bool wanted, const CPageTurn& turn);
    /// The file buttons of the page, and the title that names it.
    void ShowPage(int page);
    void DeleteFileButtons();
    /// Deletes the list and brings the choices back.
    void HideFileList();
    void OnFileChosen(int index);

    std::array<tulk::CSharedPtr<tulk::CSprite>, FaderCount> myFaders;
    std::array<unsigned, FaderCount> myTargets{};
    tulk::CSharedPtr<tulk::CSprite> myBackdrop;
    tulk::CTimer myStepTimer;
    int myStep = 0;
    tulk::CWidgetHandle<tulk::CModalShield> myShield;
    tulk::CWidgetHandle<CMenuButton> myWindow;
    tulk::CTimer myCloseTimer;
    bool myClosing = false;
    uint32_t myCloseStart = 0;
    std::string myLevelFile;
    bool myFileListShown = false;
    std::vector<std::string> myFileNames;
    int myPage = 0;
    // Children of the panel, which deletes them.
    std::vector<tulk::CButtonWidget*> myFileButtons;
    tulk::CWidget* myFileListTitle = nullptr;
    tulk::CButtonWidget* myPreviousPage = nullptr;
    tulk::CButtonWidget* myNextPage = nullptr;
};
