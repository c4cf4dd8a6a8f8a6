/*
 * Runs the level editor's menu: a modal shield, a window of picture buttons, and behind them a
 * backdrop and a set of veils whose alphas drift toward random targets. The constructor builds
 * everything with alpha 0, and Update, called repeatedly, advances one fade step each time the
 * step timer passes StepMs. Each choice handler records what was asked for (new level, a save
 * name, a load name, quit) and calls Close, which starts the fade-out and sets every veil target
 * to 0. GetTimeSinceClose lets the owner time that fade. Load swaps the choice buttons for a paged
 * file list, and Close or a chosen file takes the list down and restores the choices.
 */
#include "skribo_full/editor/ceditormenu.h"

#include "skribo_full/editor/editorfiles.h"
#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/menu/cmenubutton.h"
#include "tulk/gfx/cfont.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/random.h"
#include "tulk/util/stringutils.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include <algorithm>

namespace
{
using tulk::CRect;

constexpr CRect WindowRect(261, 290, 522, 355);
constexpr const char* BackdropFile = "data/gfx/title_fader_00.png";
constexpr const char* FaderFiles[CEditorMenu::FaderCount] = {
    "data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png", "data/gfx/title_fader_04.png",
    "data/gfx/title_fader_05.png"};
/// The whole screen (the design space's 1024 x 768).
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;
constexpr unsigned FirstTargetAlpha = 64;
/// Targets are drawn from 0 to this, inclusive.
constexpr int HighestTargetAlpha = 96;
// The backdrop gains BackdropFadeIn per step until it reaches this alpha; while closing it loses
// BackdropFadeOut per step, down to 0.
constexpr int BackdropMostAlpha = 175;
constexpr int BackdropFadeIn = 1;
constexpr int BackdropFadeOut = 2;

// The panel's slots and buttons, top to bottom in the window (design rectangles).
constexpr int CloseSlot = 0;
constexpr int NewLevelSlot = 6;
constexpr int LoadSlot = 3;
constexpr int SaveSlot = 9;
constexpr int QuitSlot = 5;
// One entry of the main panel: the slot the window keeps the button under, its picture
// description, its design rectangle, and the member called on a click.
struct CMenuChoice
{
    int slot;
    const char* picture;
    CRect rect;
    void (CEditorMenu::*handler)();
};
constexpr int ButtonLeft = 322;
constexpr int ButtonWidth = 400;
constexpr int ButtonHeight = 64;
// The buttons are 71 design pixels apart, from the close button at 294 down to quit at 578. The
// close button stays while the file list replaces the other four.
constexpr CMenuChoice Choices[] = {
    {CloseSlot, "data/gfx/ui/editmenu_close.xml", CRect(ButtonLeft, 294, ButtonWidth, ButtonHeight),
     &CEditorMenu::Close},
    {NewLevelSlot, "data/gfx/ui/editmenu_new.xml", CRect(ButtonLeft, 365, ButtonWidth, ButtonHeight),
     &CEditorMenu::ChooseNewLevel},
    {LoadSlot, "data/gfx/ui/editmenu_load.xml", CRect(ButtonLeft, 436, ButtonWidth, ButtonHeight),
     &CEditorMenu::ChooseLoad},
    {SaveSlot, "data/gfx/ui/editmenu_save.xml", CRect(ButtonLeft, 507, ButtonWidth, ButtonHeight),
     &CEditorMenu::ChooseSave},
    {QuitSlot, "data/gfx/ui/editmenu_quit.xml", CRect(ButtonLeft, 578, ButtonWidth, ButtonHeight),
     &CEditorMenu::ChooseQuit},
};

// The file list: a title below the close button, two columns of text buttons, and a row of
// page buttons under them.
constexpr const char* FileButtonFile = "data/gfx/ui/editmenu_file.xml";
constexpr const char* TitleFile = "data/gfx/ui/editmenu_title.xml";
constexpr CRect TitleRect(266, 365, 512, 36);
constexpr int FileRows = 5;
constexpr int FileColumns = 2;
// With FilesPerPage equal to 10, every full page fills both columns exactly.
static_assert(FileRows * FileColumns == CEditorMenu::FilesPerPage, "a page fills the columns");
constexpr int FileListLeft = 266;
constexpr int FileListTop = 405;
constexpr int FileButtonWidth = 250;
constexpr int FileButtonHeight = 36;
constexpr int FileColumnPitch = 262;
constexpr int FileRowPitch = 40;

/// The file list's place of a column and row (the page buttons take row FileRows).
CRect FileListRect(int column, int row)
{
    // Row FileRows (5) lands at 405 + 5 * 40 = 605, just under the last file row. Column 1 starts
    // at 266 + 262 = 528.
    return CRect(FileListLeft + column * FileColumnPitch, FileListTop + row * FileRowPitch, FileButtonWidth,
                 FileButtonHeight);
}

void SetWidgetText(tulk::CWidget& widget, const std::string& text)
{
    if (const tulk::CSharedPtr<tulk::CSprite> sprite = widget.GetSprite(); sprite.IsValid())
        sprite->SetText(text);
}

/// A file name (UTF-8, as the folder gives it) as a button of the list shows it: each of its
/// characters once, as its font draws it ('?' for one it has no glyph for), and a name too wide
/// for the button's one line as its start and its end around "...", as much of both as fits
/// (the end keeps the extension), cut between whole characters. The button's own layout
/// measures: a word wider than the line would show nothing.
std::string FitFileName(const tulk::CWidget& button, const std::string& name)
{
    constexpr const char* Ellipsis = "...";
    const auto* text = dynamic_cast<const tulk::CTextSprite*>(button.GetSprite().Get());
    const tulk::CFont* font = text != nullptr ? text->GetFont() : nullptr;
    tulk::CTextLayout* layout = font != nullptr ? font->GetLayout() : nullptr;
    if (layout == nullptr)
        return name;
    // One byte a character: the cuts below keep whole characters.
    const std::string shown = font->ToDrawable(name);
    const tulk::CRect line = text->GetFontRect();
    // A candidate fits when the layout places all of its characters on the button's single line,
    // meaning the word count it returns covers the whole string.
    const auto fits = [&](const std::string& candidate)
    { return size_t(layout->SplitWords(*font, candidate, line, 0)) >= candidate.size(); };
    if (fits(shown))
        return shown;
    // Tries ever shorter keeps, from one character less than the name down to one. Half of each
    // keep (rounded down) comes from the end and the rest from the start. Example: a 20-character
    // name with kept 19 gives its first 10 characters, "...", and its last 9.
    for (size_t kept = shown.size() - 1; kept > 0; --kept)
    {
        const size_t end = kept / 2;
        const std::string candidate =
            shown.substr(0, kept - end) + Ellipsis + shown.substr(shown.size() - end);
        if (fits(candidate))
            return candidate;
    }
    // Reached when not even one kept character fits beside the ellipsis.
    return Ellipsis;
}

tulk::CSharedPtr<tulk::CSprite> LoadVeil(const char* file, unsigned char alpha)
{
    // A file that fails to load yields an invalid pointer, and every later use checks for that.
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(file));
    if (tulk::CSprite* veil = sprite.Get())
    {
        veil->Resize(ScreenWidth, ScreenHeight);
        veil->SetSurfaceFlag(false);
        // The alphas drift on every step: faded while drawn, never through a faded copy.
        veil->SetFadeOnBlit(true);
        veil->SetAlpha(alpha);
    }
    return sprite;
}
} // namespace

CEditorMenu::CEditorMenu(const std::string& levelFile)
    : myStepTimer(tulk::GetGlobalTimer()), myCloseTimer(tulk::GetGlobalTimer()), myLevelFile(levelFile)
{
    myBackdrop = LoadVeil(BackdropFile, 0);
    for (size_t i = 0; i < myFaders.size(); ++i)
    {
        myFaders[i] = LoadVeil(FaderFiles[i], 0);
        myTargets[i] = FirstTargetAlpha;
    }
    // RandomizeTargets replaces the targets just set, because a new menu is not closing yet.
    RandomizeTargets();
    // Behind the panel: made first.
    myShield.Reset(new tulk::CModalShield([this] { Close(); }));
    myShield->HoldKeyboard();
    myWindow.Reset(new CMenuButton(&tulk::GetDesktopWidget(), WindowRect, WindowName));
    tulk::GetDesktopWidget().BringToFront(myWindow.Get());
    AddMainButtons(true);
    FadeInMenuButtons(*myWindow.Get());
    // The veils lie behind the buttons, the backdrop behind the veils (lower depths are nearer).
    const int depth = GetMenuButtonsTopDepth(*myWindow.Get());
    for (const tulk::CSharedPtr<tulk::CSprite>& fader : myFaders)
        if (fader.IsValid())
            fader->SetZ(depth + 1);
    if (myBackdrop.IsValid())
        myBackdrop->SetZ(depth + 2);
}

CEditorMenu::~CEditorMenu()
{
    // Connections are cut before the widgets are deleted, so no click or shield call reaches the
    // menu while it is being torn down.
    tulk::DisconnectAll(*this);
    myWindow.Delete();
    myShield.Delete();
    myBackdrop.Release();
    for (tulk::CSharedPtr<tulk::CSprite>& fader : myFaders)
        fader.Release();
}

void CEditorMenu::AddMainButtons(bool withClose)
{
    CMenuButton* window = myWindow.Get();
    if (window == nullptr)
        return;
    for (const CMenuChoice& choice : Choices)
    {
        // HideFileList passes false: the close button was never removed, so adding it again would
        // put a second button in its slot.
        if (choice.slot == CloseSlot && !withClose)
            continue;
        tulk::CButtonWidget* button = window->AddButton(choice.slot, choice.picture, choice.rect);
        if (button == nullptr)
            continue;
        tulk::Connect(button->Clicked, this, choice.handler);
        // Faded in and out over 1.2 s: without a faded copy of the button's pictures per step.
        if (const tulk::CSharedPtr<tulk::CSprite> sprite = button->GetSprite(); sprite.IsValid())
            sprite->SetFadeOnBlit(true);
    }
}

void CEditorMenu::RemoveChoiceButtons()
{
    CMenuButton* window = myWindow.Get();
    if (window == nullptr)
        return;
    // Deleting whatever the window holds under each slot leaves only the close button. A slot that
    // holds nothing deletes a null pointer, which does nothing.
    for (const CMenuChoice& choice : Choices)
        if (choice.slot != CloseSlot)
            delete window->GetButton(choice.slot);
}

uint32_t CEditorMenu::GetTimeSinceClose() const
{
    // Stays 0 until Close has run.
    return myClosing ? myCloseTimer.GetTime() - myCloseStart : 0;
}

void CEditorMenu::Update()
{
    if (tulk::CModalShield* shield = myShield.Get())
        shield->HoldKeyboard();
    // Only the fades are throttled; the keyboard is held on every call.
    if (myStepTimer.GetTime() <= StepMs)
        return;
    myStepTimer.Restart();
    // Each step covers 1 / remaining of the gap to the target, and remaining falls to 1 on the
    // round's last step, so every veil reaches its target then. Example: with remaining 4, alpha
    // 20 and target 60, the next alpha is 20 + 40 / 4 = 30.
    const double remaining = double(StepsPerRound + 1 - myStep);
    for (size_t i = 0; i < myFaders.size(); ++i)
    {
        tulk::CSprite* fader = myFaders[i].Get();
        if (fader == nullptr)
            continue;
        const double alpha = fader->GetAlpha();
        const long next = static_cast<long>(alpha + (double(myTargets[i]) - alpha) / remaining);
        fader->SetAlpha(static_cast<unsigned char>(next & 0xff));
    }
    if (tulk::CSprite* backdrop = myBackdrop.Get())
    {
        const int alpha = backdrop->GetAlpha();
        // While the menu is open, the backdrop stops climbing once it reaches BackdropMostAlpha.
        // While closing, it keeps falling toward 0.
        if (!myClosing && alpha < BackdropMostAlpha)
            backdrop->SetAlpha(static_cast<unsigned char>(alpha + BackdropFadeIn));
        else if (myClosing)
            backdrop->SetAlpha(static_cast<unsigned char>(std::max(0, alpha - BackdropFadeOut)));
    }
    // The round ends after StepsPerRound + 1 steps. RandomizeTargets does nothing while closing,
    // so closing targets stay at 0.
    if (++myStep > StepsPerRound)
    {
        myStep = 0;
        RandomizeTargets();
    }
}

void CEditorMenu::RandomizeTargets()
{
    if (myClosing)
        return;
    for (unsigned& target : myTargets)
        target = static_cast<unsigned>(tulk::RandomInt(0, HighestTargetAlpha));
}

void CEditorMenu::Close()
{
    // While the file list is shown, Close first goes back to the choices. Only the next call
    // starts closing the menu.
    if (myFileListShown && !myClosing)
    {
        HideFileList();
        return;
    }
    if (myClosing)
        return;
    myClosing = true;
    myCloseStart = myCloseTimer.GetTime();
    // The veils fade toward 0 over the remaining steps of the current round.
    myTargets.fill(0);
    if (CMenuButton* window = myWindow.Get())
        FadeOutMenuButtons(*window);
}

void CEditorMenu::ChooseNewLevel()
{
    if (myClosing)
        return;
    myNewLevel = true;
    Close();
}

void CEditorMenu::ChooseLoad()
{
    if (myClosing || myFileListShown)
        return;
    ShowFileList();
}

void CEditorMenu::ChooseSave()
{
    if (myClosing)
        return;
    // An empty name means no save target, and the menu stays open.
    mySaveFileName = EditorSaveFileName(myLevelFile);
    if (mySaveFileName.empty())
        return;
    mySave = true;
    Close();
}

void CEditorMenu::ChooseQuit()
{
    if (myClosing)
        return;
    myQuit = true;
    CreateTitleFader();
    Close();
}

void CEditorMenu::ShowFileList()
{
    CMenuButton* window = myWindow.Get();
    if (window == nullptr)
        return;
    // The names are read once per showing of the list, and HideFileList clears them.
    myFileNames = ListEditorLevels();
    RemoveChoiceButtons();
    myFileListShown = true;
    // The title takes the place the choice buttons below the close button held.
    myFileListTitle = new tulk::CWidget(window, TitleRect, false, "file_list_title", TitleFile);
    ShowPage(0);
}

void CEditorMenu::SetPageButton(tulk::CButtonWidget*& button, bool wanted, const CPageTurn& turn)
{
    CMenuButton* window = myWindow.Get();
    // Does nothing when the button's presence already matches what is wanted, so a page turn
    // recreates only a page button that must appear or vanish.
    if (window == nullptr || wanted == (button != nullptr))
        return;
    // A click on the button may have led here: the widget library lets a handler delete it.
    delete button;
    button = nullptr;
    if (!wanted)
        return;
    // Page buttons sit in the row after the files: column 0 for previous and column 1 for next.
    button = new tulk::CButtonWidget(window, FileListRect(turn.column, FileRows), false, turn.name,
                                     FileButtonFile);
    SetWidgetText(*button, turn.text);
    tulk::Connect(button->Clicked, this, turn.handler);
}

int CEditorMenu::GetPageCount() const
{
    // Rounds up and never gives fewer than 1. Example: 23 names give (23 + 9) / 10 = 3 pages, and
    // 0 names give one empty page.
    return std::max(1, (int(myFileNames.size()) + FilesPerPage - 1) / FilesPerPage);
}

void CEditorMenu::ShowPreviousPage()
{
    if (myFileListShown && !myClosing && myPage > 0)
        ShowPage(myPage - 1);
}

void CEditorMenu::ShowNextPage()
{
    if (myFileListShown && !myClosing && myPage + 1 < GetPageCount())
        ShowPage(myPage + 1);
}

void CEditorMenu::ShowPage(int page)
{
    CMenuButton* window = myWindow.Get();
    if (window == nullptr)
        return;
    DeleteFileButtons();
    myPage = page;
    const int pages = GetPageCount();
    SetPageButton(myPreviousPage, page > 0,
                  {0, "previous_page", "< previous", &CEditorMenu::ShowPreviousPage});
    SetPageButton(myNextPage, page + 1 < pages, {1, "next_page", "next >", &CEditorMenu::ShowNextPage});
    if (myFileListTitle != nullptr)
        SetWidgetText(*myFileListTitle, pages == 1 ? std::string("Load a level")
                                                   : "Load a level - page " + std::to_string(page + 1) +
                                                         " of " + std::to_string(pages));
    // Each page shows the names from page * 10 onward, at most 10 of them. The last page may hold
    // fewer.
    const size_t first = size_t(page) * FilesPerPage;
    const size_t end = std::min(myFileNames.size(), first + FilesPerPage);
    for (size_t i = first; i < end; ++i)
    {
        const int place = int(i - first);
        // Slots fill column 0 from top to bottom, then column 1. Example: slot 7 is column 1, row
        // 2. Each button carries the index of its name in the whole list, not its slot on the
        // page.
        auto* button =
            new tulk::CModifiedButtonWidget(window, FileListRect(place / FileRows, place % FileRows), false,
                                            "file_button", FileButtonFile, int(i));
        // Only the base name is shown and fitted. The full path stays in myFileNames for loading.
        SetWidgetText(*button, FitFileName(*button, tulk::GetBaseName(myFileNames[i])));
        tulk::Connect(button->Clicked, this, &CEditorMenu::OnFileChosen);
        myFileButtons.push_back(button);
    }
}

void CEditorMenu::DeleteFileButtons()
{
    for (tulk::CButtonWidget* button : myFileButtons)
        delete button;
    myFileButtons.clear();
}

void CEditorMenu::HideFileList()
{
    DeleteFileButtons();
    delete myFileListTitle;
    delete myPreviousPage;
    delete myNextPage;
    myFileListTitle = nullptr;
    myPreviousPage = nullptr;
    myNextPage = nullptr;
    myFileNames.clear();
    myPage = 0;
    myFileListShown = false;
    AddMainButtons(false);
}

void CEditorMenu::OnFileChosen(int index)
{
    // Ignores clicks during closing and indices outside the current list.
    if (myClosing || index < 0 || size_t(index) >= myFileNames.size())
        return;
    myLoadFileName = myFileNames[size_t(index)];
    myLoad = true;
    HideFileList();
    Close();
}
