#include "skribo_full/editor/ceditormenu.h"

#include "skribo_full/editor/editorfiles.h"
#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/menu/cmenubutton.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"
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
constexpr int BackdropMostAlpha = 175;
constexpr int BackdropFadeIn = 1;
constexpr int BackdropFadeOut = 2;

// The panel's slots and buttons, top to bottom in the window (design rectangles).
constexpr int CloseSlot = 0;
constexpr int NewLevelSlot = 6;
constexpr int LoadSlot = 3;
constexpr int SaveSlot = 9;
constexpr int QuitSlot = 5;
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

// The file list: two columns of text buttons below the close button.
constexpr const char* FileButtonFile = "data/gfx/ui/editmenu_file.xml";
constexpr int FileRows = 7;
constexpr int FileColumns = 2;
constexpr int FileListLeft = 266;
constexpr int FileListTop = 365;
constexpr int FileButtonWidth = 250;
constexpr int FileButtonHeight = 36;
constexpr int FileColumnPitch = 262;
constexpr int FileRowPitch = 40;

tulk::CSharedPtr<tulk::CSprite> LoadVeil(const char* file, unsigned char alpha)
{
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(file));
    if (tulk::CSprite* veil = sprite.Get())
    {
        veil->Resize(ScreenWidth, ScreenHeight);
        veil->SetSurfaceFlag(false);
        veil->SetAlpha(alpha);
    }
    return sprite;
}

/// The name a file button shows: the file without its folder.
std::string ShownName(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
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
    RandomizeTargets();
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
    tulk::DisconnectAll(*this);
    myWindow.Delete();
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
        if (choice.slot == CloseSlot && !withClose)
            continue;
        if (tulk::CButtonWidget* button = window->AddButton(choice.slot, choice.picture, choice.rect))
            tulk::Connect(button->Clicked, this, choice.handler);
    }
}

void CEditorMenu::RemoveChoiceButtons()
{
    CMenuButton* window = myWindow.Get();
    if (window == nullptr)
        return;
    for (const CMenuChoice& choice : Choices)
        if (choice.slot != CloseSlot)
            delete window->GetButton(choice.slot);
}

uint32_t CEditorMenu::GetTimeSinceClose() const
{
    return myClosing ? myCloseTimer.GetTime() - myCloseStart : 0;
}

void CEditorMenu::Update()
{
    if (myStepTimer.GetTime() <= StepMs)
        return;
    myStepTimer.Restart();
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
        if (!myClosing && alpha < BackdropMostAlpha)
            backdrop->SetAlpha(static_cast<unsigned char>(alpha + BackdropFadeIn));
        else if (myClosing)
            backdrop->SetAlpha(static_cast<unsigned char>(std::max(0, alpha - BackdropFadeOut)));
    }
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
    if (myFileListShown && !myClosing)
    {
        HideFileList();
        return;
    }
    if (myClosing)
        return;
    myClosing = true;
    myCloseStart = myCloseTimer.GetTime();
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
    myFileNames = ListEditorLevels();
    constexpr size_t Shown = size_t(FileRows * FileColumns);
    if (myFileNames.size() > Shown)
    {
        tulk::LogLine(tulk::LogWarning, "Editor menu: " + std::to_string(myFileNames.size()) +
                                            " level files in " + EditorFolder + ", the first " +
                                            std::to_string(Shown) + " are listed");
        myFileNames.resize(Shown);
    }
    RemoveChoiceButtons();
    myFileListShown = true;
    for (size_t i = 0; i < myFileNames.size(); ++i)
    {
        const int column = int(i) / FileRows;
        const int row = int(i) % FileRows;
        const CRect rect(FileListLeft + column * FileColumnPitch, FileListTop + row * FileRowPitch,
                         FileButtonWidth, FileButtonHeight);
        auto* button =
            new tulk::CModifiedButtonWidget(window, rect, false, "file_button", FileButtonFile, int(i));
        if (const tulk::CSharedPtr<tulk::CSprite> sprite = button->GetSprite(); sprite.IsValid())
            sprite->SetText(ShownName(myFileNames[i]));
        tulk::Connect(button->Clicked, this, &CEditorMenu::OnFileChosen);
        myFileButtons.push_back(button);
    }
}

void CEditorMenu::HideFileList()
{
    for (tulk::CButtonWidget* button : myFileButtons)
        delete button;
    myFileButtons.clear();
    myFileNames.clear();
    myFileListShown = false;
    AddMainButtons(false);
}

void CEditorMenu::OnFileChosen(int index)
{
    if (myClosing || index < 0 || size_t(index) >= myFileNames.size())
        return;
    myLoadFileName = myFileNames[size_t(index)];
    myLoad = true;
    HideFileList();
    Close();
}
