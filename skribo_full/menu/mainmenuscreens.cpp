// The screens reached from the main menu: how to play, options with the sound switch and the
// language list, and the credits. Each handler builds its screen and deletes what the screen
// it closes shows; the widget whose click is being handled may stay, the menu's update
// removes what no open screen uses.
#include "skribo_full/menu/cmainmenubackground.h"
#include "skribo_full/menu/cskribomainmenutaskimpl.h"
#include "skribo_full/options/coptions.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/widgets/cdesktopwidget.h"

#include <cstdlib>
#include <utility>

namespace
{
using Impl = CSkriboMainMenuTask::CSkriboMainMenuTaskImpl;
using tulk::CRect;

/// The music the sound switch starts: the one the start-up script plays.
constexpr const char* MusicFile = "skribo07.wav";
// The task the music statements are sent to by name through the task factory.
constexpr const char* AudioTaskName = "Audio";
/// The language with a loading picture of its own.
constexpr int RussianLanguage = 5;

/// An invisible button over the whole design space: a tap anywhere turns the page.
constexpr CRect FullScreenRect(0, 0, 1024, 768);
// Both full-screen tap buttons, on the how-to pages and in the credits, use this name; the options
// screen's credits button is also given "budget_button".
constexpr const char* TapButtonName = "budget_button";

// Rectangles of the options screen's buttons in design space, given as x, y, width and height.
constexpr CRect SoundButtonRect(532, 207, 240, 69);
constexpr CRect LanguageButtonRect(532, 314, 230, 61);
constexpr CRect CreditsButtonRect(166, 415, 491, 64);
constexpr CRect BackButtonRect(199, 472, 423, 64);
constexpr int LanguageListWidth = 230;
constexpr int LanguageListHeight = 61;
/// The language list: two columns of five, languages 0-4 on the left, 5-9 on the right.
constexpr int LanguageListX[2] = {155, 436};
// language / 5 picks the column and language % 5 the row; language 7, for example, sits at x 436,
// y 308.
constexpr int LanguageListY[5] = {176, 242, 308, 373, 439};

// One how-to page: its picture, its text sprite file and the text's position in design space,
// before any shift left from the right edge.
struct CHowToPage
{
    const char* picture;
    const char* text;
    tulk::CPoint textPosition;
};
// Pages share texts: pages 0 to 2 show the same box text over three pictures, and the picture
// numbers do not follow the page order.
constexpr CHowToPage HowToPages[Impl::HowToPageCount] = {
    {"data/gfx/how/howto3.xml", "data/tutorials/text_draw_a_box.xml", {334, 74}},
    {"data/gfx/how/howto4.xml", "data/tutorials/text_draw_a_box.xml", {334, 74}},
    {"data/gfx/how/howto5.xml", "data/tutorials/text_draw_a_box.xml", {334, 74}},
    {"data/gfx/how/howto0.xml", "data/tutorials/text_draw_a_line.xml", {300, 48}},
    {"data/gfx/how/howto1.xml", "data/tutorials/text_draw_a_line.xml", {300, 48}},
    {"data/gfx/how/howto2.xml", "data/tutorials/text_click_the_ball.xml", {30, 32}},
    {"data/gfx/how/howto6.xml", "data/tutorials/text_use_right_click.xml", {61, 62}},
    {"data/gfx/how/howto7.xml", "data/tutorials/text_use_right_click.xml", {61, 62}},
};

// Takes ownership of what the factory returns; a null result gives an empty pointer.
std::unique_ptr<tulk::CSprite> LoadSprite(const std::string& fileName)
{
    return std::unique_ptr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(fileName));
}

// Multiplies before dividing, so that the integer division, which truncates toward zero, loses as
// little as possible; a factor equal to ScaleUnit leaves the value unchanged.
int DesignToScreen(int value, int factor)
{
    return value * factor / tulk::ScaleUnit;
}

/// The design value nearest zero that converts back to exactly `pixels`.
int ScreenToDesign(int pixels, int factor)
{
    // Ceiling division on the magnitude, with the sign put back afterwards; factor must be
    // positive. With a factor twice ScaleUnit, 5 pixels give 3.
    const int magnitude = (std::abs(pixels) * tulk::ScaleUnit + factor - 1) / factor;
    return pixels < 0 ? -magnitude : magnitude;
}

// Changes made through this land in the record that SaveChangedGameOptions compares with the
// stored copy.
COptionsGame& GameOptions()
{
    return GetGameOptions().GetGame();
}
} // namespace

// How to play.

void Impl::ShowHowTo()
{
    // The tables are copied in again on every visit, so a text position that ShowHowToPage moved
    // left starts from the table's value again.
    myHowToTexts.assign(HowToPageCount, std::string());
    myHowToImages.assign(HowToPageCount, std::string());
    myHowToTextPositions.assign(HowToPageCount, tulk::CPoint());
    for (int page = 0; page < HowToPageCount; ++page)
    {
        myHowToImages[size_t(page)] = HowToPages[page].picture;
        myHowToTexts[size_t(page)] = HowToPages[page].text;
        myHowToTextPositions[size_t(page)] = HowToPages[page].textPosition;
    }
    myHowToPage = 0;
    if (myBackground)
        myBackground->HideMainMenuBackground();
    ShowHowToPage(0);
    // One invisible button over the whole screen takes every tap and turns the pages; it is made
    // after the first page has loaded.
    myHowToButton.Reset(MakeButton(TapButtonName, FullScreenRect, std::string(), &Impl::OnNextHowToPage));
}

void Impl::ShowHowToPage(int page)
{
    // page must be 0 to HowToPageCount - 1, and ShowHowTo must have filled the vectors first; the
    // index is not checked.
    const size_t index = size_t(page);
    myHowToImage.reset();
    myHowToImage = LoadSprite(myHowToImages[index]);
    myHowToText.reset();
    myHowToText = LoadSprite(myHowToTexts[index]);
    tulk::CPoint& position = myHowToTextPositions[index];
    // The text's pixel width is turned into design units to compare with the right edge (630). A
    // text 200 wide at x 500 would reach 700, so x becomes 430, and the new x is written back into
    // the vector.
    const int width = ScreenToDesign(myHowToText->GetRect().w, tulk::DesignToScreenX);
    if (position.x + width > HowToTextRightEdge)
        position.x = HowToTextRightEdge - width;
    // Only the text is moved here; the picture is not positioned.
    myHowToText->MoveTo(DesignToScreen(position.x, tulk::DesignToScreenX),
                        DesignToScreen(position.y, tulk::DesignToScreenY));
}

void Impl::OnNextHowToPage()
{
    // A tap on the last page returns to the main menu instead of wrapping round; the tap button is
    // left for the update to remove.
    if (myHowToPage != HowToPageCount - 1)
    {
        ++myHowToPage;
        ShowHowToPage(myHowToPage);
        return;
    }
    ShowMainMenu();
}

// Options.

void Impl::ShowOptions()
{
    // The toggled flag is cleared on every visit, and ToggleMusic sets it. The file of language
    // n's picture carries the number n.
    myMusicToggled = false;
    myLanguageImages.clear();
    for (int language = 0; language < LanguageCount; ++language)
        myLanguageImages.push_back("data/gfx/ui/option_language" + std::to_string(language) + ".xml");
    BuildOptionsScreen();
}

void Impl::BuildOptionsScreen()
{
    // Each label is released before its replacement loads, so running this again after a language
    // is picked replaces the screen instead of stacking a second one on it.
    mySoundLabel.reset();
    mySoundLabel = LoadSprite("data/gfx/ui/option_sound.xml");
    BuildSoundButton();
    myLanguageLabel.reset();
    myLanguageLabel = LoadSprite("data/gfx/ui/option_language.xml");
    // A language the list does not hold is shown as English, as the pictures are.
    int language = GameOptions().language;
    // A language of 12 or -1, for example, shows language 0's picture; the stored option itself is
    // not changed here.
    if (language < 0 || language >= int(myLanguageImages.size()))
        language = 0;
    const std::string picture = myLanguageImages.empty() ? std::string() : myLanguageImages[size_t(language)];
    myLanguageButton.Reset(
        MakeButton("option_language", LanguageButtonRect, picture, &Impl::ShowLanguageList));
    myCreditsButton.Reset(MakeButton("budget_button", CreditsButtonRect, "data/gfx/ui/mainmenu_button3.xml",
                                     &Impl::ShowCredits));
    myBackButton.Reset(
        MakeButton("to_the_main", BackButtonRect, "data/gfx/ui/openmenu_button3.xml", &Impl::ShowMainMenu));
}

void Impl::LeaveOptionsScreen()
{
    // Decides by GetScreen, which reads the options widgets, so it must run before those widgets
    // are deleted.
    if (GetScreen() == MainMenuScreen::Options)
        SaveChangedGameOptions(GetGameOptions());
}

void Impl::BuildSoundButton()
{
    // Any volume above 0 counts as on; the picture follows the stored volume.
    const char* picture = GameOptions().musicVolume > 0.0f ? "data/gfx/ui/option_sound_on.xml"
                                                           : "data/gfx/ui/option_sound_off.xml";
    mySoundButton.Reset(MakeButton("option_sound", SoundButtonRect, picture, &Impl::ToggleMusic));
}

void Impl::ToggleMusic()
{
    // Switches between exactly 0 and 1: a volume of 0.4 counts as on and goes to 0. The sound
    // button keeps the picture it was built with until BuildSoundButton runs again.
    float& volume = GameOptions().musicVolume;
    if (volume == 0.0f)
    {
        volume = 1.0f;
        tulk::GetTaskFactory().CallTask(AudioTaskName, std::string("PlayMusic( \"") + MusicFile + "\" )");
    }
    else
    {
        volume = 0.0f;
        tulk::GetTaskFactory().CallTask(AudioTaskName, "StopMusic()");
    }
    myMusicToggled = true;
}

// The language list.

void Impl::ShowLanguageList()
{
    // The language button, which is the one being clicked, and the credits button are not deleted
    // here.
    mySoundLabel.reset();
    mySoundButton.Delete();
    myLanguageLabel.reset();
    myBackButton.Delete();
    // Clears an earlier list first, so opening the list twice makes no second set of buttons.
    DeleteLanguageList();
    using Entry = void (Impl::*)();
    // Each button needs a handler without arguments, so SelectLanguageEntry<N> fixes each index at
    // compile time: entries[n] calls SelectLanguage(n).
    static constexpr Entry entries[LanguageCount] = {
        &Impl::SelectLanguageEntry<0>, &Impl::SelectLanguageEntry<1>, &Impl::SelectLanguageEntry<2>,
        &Impl::SelectLanguageEntry<3>, &Impl::SelectLanguageEntry<4>, &Impl::SelectLanguageEntry<5>,
        &Impl::SelectLanguageEntry<6>, &Impl::SelectLanguageEntry<7>, &Impl::SelectLanguageEntry<8>,
        &Impl::SelectLanguageEntry<9>};
    for (int language = 0; language < LanguageCount; ++language)
    {
        const CRect rect(LanguageListX[language / 5], LanguageListY[language % 5], LanguageListWidth,
                         LanguageListHeight);
        const std::string picture =
            size_t(language) < myLanguageImages.size() ? myLanguageImages[size_t(language)] : std::string();
        myLanguageListButtons[size_t(language)].Reset(
            MakeButton("lang_list", rect, picture, entries[language]));
    }
}

// True while any list button still exists; a handle whose widget was deleted elsewhere reads as
// empty.
bool Impl::HasLanguageList() const
{
    for (const tulk::CWidgetHandle<tulk::CButtonWidget>& button : myLanguageListButtons)
    {
        if (button)
            return true;
    }
    return false;
}

void Impl::DeleteLanguageList()
{
    for (tulk::CWidgetHandle<tulk::CButtonWidget>& button : myLanguageListButtons)
        button.Delete();
}

void Impl::SelectLanguage(int language)
{
    // The language goes into the record at once, and the options screen is rebuilt over the list;
    // the list's buttons are not deleted here.
    GameOptions().language = language;
    BuildOptionsScreen();
    // The notice stays on every screen of the menu: it shows the new language at once.
    if (myBackground)
        myBackground->ReloadNotice();
    // The screen takes both surfaces when it exists; otherwise they are freed here. Language 5 has
    // a loading picture of its own, and all other languages share one.
    tulk::CGfxSurface* bar = tulk::Gfx::LoadImage("data/gfx/etc/bar.png", tulk::Gfx::ColorKey);
    tulk::CGfxSurface* picture = tulk::Gfx::LoadImage(
        language == RussianLanguage ? "data/gfx/etc/loading-ru.png" : "data/gfx/etc/loading.png",
        tulk::Gfx::ColorKey);
    if (tulk::CGfxSurface* screen = tulk::Gfx::GetScreen())
        screen->SetLoadingImages(picture, bar);
    else
    {
        tulk::Gfx::FreeImage(picture);
        tulk::Gfx::FreeImage(bar);
    }
}

// Credits.

void Impl::ShowCredits()
{
    // Must come first, because it decides by the options widgets that are deleted just below.
    LeaveOptionsScreen();
    if (myBackground)
        myBackground->HideMainMenuBackground();
    mySoundLabel.reset();
    mySoundButton.Delete();
    myLanguageLabel.reset();
    myLanguageButton.Delete();
    myBackButton.Delete();
    // The button being clicked: the widget library lets a handler delete it.
    myCreditsButton.Delete();
    myCreditsSprite.reset();
    myCreditsSprite = LoadSprite("data/gfx/ui/credit.xml");
    myCreditsTapButton.Reset(MakeButton(TapButtonName, FullScreenRect, std::string(), &Impl::OnCreditsTap));
    // The first tap plays the sprite's "page2" animation, and the second tap returns to the
    // options screen.
    myCreditsFirstPage = true;
}

void Impl::OnCreditsTap()
{
    if (myCreditsFirstPage)
    {
        myCreditsFirstPage = false;
        if (myCreditsSprite)
            myCreditsSprite->PlayAnimation("page2");
        return;
    }
    myCreditsSprite.reset();
    // The button being clicked, as above.
    myCreditsTapButton.Delete();
    if (myBackground)
        myBackground->ShowMainMenuBackground();
    // Credits lead back to the options screen, not the main menu, and ShowOptions clears
    // myMusicToggled again.
    ShowOptions();
}
