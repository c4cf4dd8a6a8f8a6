/*
 * Tests each pop-up on its own: the login box, the message and confirm boxes, the connecting
 * notice and the upload form, driven by key presses, taps and slide steps. A fixture opens a
 * pop-up with SlideIn and mostly calls Settle before sending input, because the login box ignores
 * Escape while it still slides. Results are read from the fake web interface's call log, from
 * IsClosing and field focus, and from a counting console command whose name the close lines call.
 * The confirm box goes through a CPopUpManager, stepped on the fake clock by StepMs until the
 * manager finishes.
 */
#include "skribo_full/popup/cconfirmbox.h"
#include "skribo_full/popup/cconnectingpopup.h"
#include "skribo_full/popup/cloginbox.h"
#include "skribo_full/flow/ctaskmanagercommands.h"
#include "skribo_full/popup/cmessagebox.h"
#include "skribo_full/popup/cpopupmanager.h"
#include "skribo_full/popup/cupload.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/widgets/ccheckboxwidget.h"

#include "tests/skribo_full/popup/popuptestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace popuptest
{
namespace
{
using Calls = std::vector<std::string>;

class LoginBoxTest : public PopUpTest
{
protected:
    // Builds the box on the fixture's web interface and starts its slide without settling it;
    // tests set web.email and web.rememberMe before calling Open.
    std::unique_ptr<CLoginBox> Open()
    {
        auto box = std::make_unique<CLoginBox>(web);
        box->SlideIn();
        return box;
    }
};

TEST_F(LoginBoxTest, TheFocusWaitsInThePasswordFieldOnlyWhenAnAddressIsStored)
{
    {
        // The inner scope destroys this first box before the second one is opened.
        std::unique_ptr<CLoginBox> box = Open();
        EXPECT_TRUE(box->GetEmailField()->HasFocus());
        EXPECT_EQ(box->GetEmailField()->GetText(), "");
        EXPECT_FALSE(box->GetRememberMeBox()->IsChecked());
    }
    // With an address stored, the field shows it, the check box follows the stored choice and
    // focus waits in the password field.
    web.email = "ann@example.com";
    web.rememberMe = true;
    std::unique_ptr<CLoginBox> box = Open();
    EXPECT_EQ(box->GetEmailField()->GetText(), "ann@example.com");
    EXPECT_TRUE(box->GetPasswordField()->HasFocus());
    EXPECT_FALSE(box->GetEmailField()->HasFocus());
    EXPECT_TRUE(box->GetRememberMeBox()->IsChecked());
    EXPECT_EQ(box->GetPasswordField()->GetText(), "");
    // Tab goes back and forth between the two fields.
    for (const bool emailNext : {true, false, true})
    {
        Press(KeyTab);
        EXPECT_EQ(box->GetEmailField()->HasFocus(), emailNext);
        EXPECT_EQ(box->GetPasswordField()->HasFocus(), !emailNext);
    }
}

TEST_F(LoginBoxTest, ThePasswordShowsAsStarsAndTheLoginGetsTheRealTexts)
{
    std::unique_ptr<CLoginBox> box = Open();
    Settle(*box);
    // Typing goes to the focused email field, and Tab then moves on to the password.
    Type("ann@example.com");
    Press(KeyTab);
    Type("s3cret");
    tulk::CTextInputWidget* password = box->GetPasswordField();
    EXPECT_EQ(password->GetText(), "s3cret");
    // GetDisplayText masks the text one star per character, six letters giving six stars, while
    // GetText keeps the real text.
    EXPECT_EQ(password->GetDisplayText(password->GetText()), "******");
    Press(KeyReturn);
    // Return and the login button each send one login, carrying the unmasked password.
    EXPECT_EQ(web.calls, Calls{"login 'ann@example.com' 's3cret'"});
    web.calls.clear();
    Click(Child(*box, "login"));
    EXPECT_EQ(web.calls, Calls{"login 'ann@example.com' 's3cret'"});
    // Nothing else answers.
    web.calls.clear();
    Click(Child(*box, "register"));
    Click(Child(*box, "trouble"));
    EXPECT_EQ(web.calls, Calls{});
    EXPECT_FALSE(box->IsClosing());
}

TEST_F(LoginBoxTest, ADestroyedBoxStoresTheAddressAndTheChoiceButNeverThePassword)
{
    // The password field has focus because an address is stored; typing "pw" and ticking the box
    // change only the choice, so destruction stores the old address with 1 and the password
    // reaches no call.
    web.email = "old@example.com";
    std::unique_ptr<CLoginBox> box = Open();
    Settle(*box);
    Type("pw");
    Click(box->GetRememberMeBox());
    box.reset();
    EXPECT_EQ(web.calls, Calls{"store 'old@example.com' 1"});
}

TEST_F(LoginBoxTest, EscapeAndPlayOfflineCloseOnlyOnceTheBoxStandsStill)
{
    std::unique_ptr<CLoginBox> box = Open();
    // After one step the box still moves, so Escape does nothing; after Settle the same key closes
    // it.
    box->Slide();
    Press(KeyEscape);
    EXPECT_FALSE(box->IsClosing());
    Settle(*box);
    Press(KeyEscape);
    EXPECT_TRUE(box->IsClosing());

    std::unique_ptr<CLoginBox> second = Open();
    Settle(*second);
    // The play offline button closes a settled box as well.
    Click(Child(*second, "play offline"));
    EXPECT_TRUE(second->IsClosing());
}

/// Counts how often the close line runs.
class CCountingCommand : public tulk::CConsoleCommand
{
public:
    // Runs when the console calls the registered name with no arguments; each run adds one to
    // count.
    std::string CallWithoutArguments() override
    {
        ++count;
        return std::string();
    }
    int count = 0;
};

class MessageBoxTest : public PopUpTest
{
protected:
    void SetUp() override
    {
        PopUpTest::SetUp();
        // Registered under the name that the close lines below call as "PopUpTestClosed()".
        tulk::GetProgramConsole().RegisterCommand("PopUpTestClosed", &command);
    }
    void TearDown() override
    {
        // Unregistered before the base teardown, so the console keeps no pointer to the member
        // command.
        tulk::GetProgramConsole().UnregisterCommand("PopUpTestClosed");
        PopUpTest::TearDown();
    }

    CCountingCommand command;
};

TEST_F(MessageBoxTest, CloseAndReturnCloseTheBoxAndRunTheCloseLineOnce)
{
    // The close button is the third child named "login_decoration" (n = 2) in the order the
    // widgets were made.
    CMessageBox clicked("Sorry", "PopUpTestClosed()", "Error:");
    clicked.SlideIn();
    Settle(clicked);
    Click(Child(clicked, "login_decoration", 2));
    EXPECT_TRUE(clicked.IsClosing());
    EXPECT_EQ(command.count, 1);

    CMessageBox entered("Sorry", "PopUpTestClosed()", "Error:");
    // OnEnter closes even an unsettled box and runs its close line; the box with an empty close
    // line closes and leaves the count at 2.
    entered.OnEnter();
    EXPECT_TRUE(entered.IsClosing());
    EXPECT_EQ(command.count, 2);

    CMessageBox silent("Sorry", "", "Error:");
    silent.OnEnter();
    EXPECT_TRUE(silent.IsClosing());
    EXPECT_EQ(command.count, 2);
}

TEST_F(MessageBoxTest, TheQuestionRunsItsStatementOnYesOrReturnAndNothingOnNoOrEscape)
{
    // One row per answer, with the number of statement runs expected; each row gets a fresh
    // manager and a reset count.
    const struct
    {
        const char* answer;
        std::function<void(CPopUpManager&)> give;
        int runs;
    } answers[] = {
        {"YES", [](CPopUpManager& m) { Click(Child(*m.GetCurrent(), CConfirmBox::YesButtonName)); }, 1},
        {"Return", [](CPopUpManager& m) { m.OnEnter(); }, 1},
        {"NO", [](CPopUpManager& m) { Click(Child(*m.GetCurrent(), CConfirmBox::NoButtonName)); }, 0},
        {"Escape", [](CPopUpManager& m) { m.Close(); }, 0},
    };
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.answer);
        command.count = 0;
        CPopUpManager manager(web);
        // The file name becomes the sprite of the box's first decoration, and the third argument
        // is the statement that YES or Return runs.
        manager.Open(GetPopupIndex("popup_confirm"), "data/gfx/ui/confirm_new_game.xml", "PopUpTestClosed()");
        auto* box = dynamic_cast<CConfirmBox*>(manager.GetCurrent());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Child(*box, "login_decoration")->GetSprite()->GetName(),
                  "data/gfx/ui/confirm_new_game.xml");
        Settle(*box);
        answer.give(manager);
        EXPECT_EQ(command.count, answer.runs);
        // The count is checked again after the slide-out, so finishing runs the statement no
        // second time.
        for (int step = 0; step < 100 && !manager.IsFinished(); ++step)
        {
            clock.Advance(CPopUpManager::StepMs);
            manager.Update();
        }
        EXPECT_TRUE(manager.IsFinished()) << "the question slid away";
        EXPECT_EQ(command.count, answer.runs) << "and ran nothing more";
    }
}

TEST_F(PopUpTest, TheConnectingNoticeHasNoControlsOfItsOwn)
{
    CConnectingPopUp notice("Connecting to...", "ann@example.com");
    notice.SlideIn();
    Settle(notice);
    // All the notice's children are decorations, so it has no button, and neither Escape nor
    // Return closes it.
    for (const tulk::CWidget* child : notice.GetRoot()->GetChildren())
        EXPECT_EQ(child->GetName(), "login_decoration");
    Press(KeyEscape);
    Press(KeyReturn);
    EXPECT_FALSE(notice.IsClosing());
}

class UploadTest : public PopUpTest
{
protected:
    std::unique_ptr<CUpload> Open()
    {
        // The level file path is handed unchanged as the first argument of the upload.
        auto form = std::make_unique<CUpload>(web, "data/editor/my level.xml");
        form->SlideIn();
        Settle(*form);
        return form;
    }
};

TEST_F(UploadTest, TabWalksNameDescriptionTagsAndUploadHandsTheFourTextsInOrder)
{
    std::unique_ptr<CUpload> form = Open();
    EXPECT_TRUE(form->GetNameField()->HasFocus());
    Type("Tower");
    Press(KeyTab);
    EXPECT_TRUE(form->GetDescriptionField()->HasFocus());
    Type("Stack it high");
    // The description field has no Tab of its own: the focus stays.
    Press(KeyTab);
    EXPECT_TRUE(form->GetDescriptionField()->HasFocus());
    // FocusNext moves on where Tab does not; Tab from the tags field wraps back to the name field.
    form->FocusNext();
    EXPECT_TRUE(form->GetTagsField()->HasFocus());
    Type("sandbox, single star");
    Press(KeyTab);
    EXPECT_TRUE(form->GetNameField()->HasFocus());
    // Return from the name field uploads the four texts in the order file, name, description,
    // tags.
    Press(KeyReturn);
    const std::string upload =
        "upload 'data/editor/my level.xml' 'Tower' 'Stack it high' 'sandbox, single star'";
    EXPECT_EQ(web.calls, Calls{upload});
    // The second "register" child (n = 1) uploads; the first (n = 0) cancels.
    Click(Child(*form, "register", 1));
    EXPECT_EQ(web.calls, (Calls{upload, upload}));
    EXPECT_FALSE(form->IsClosing());
}

TEST_F(UploadTest, EscapeInAnyFieldAndCancelCloseTheForm)
{
    // Escape is tried in each of the three fields, reached from the name field by FocusNext.
    for (int field = 0; field < 3; ++field)
    {
        std::unique_ptr<CUpload> form = Open();
        for (int i = 0; i < field; ++i)
            form->FocusNext();
        Press(KeyEscape);
        EXPECT_TRUE(form->IsClosing()) << field;
    }
    std::unique_ptr<CUpload> form = Open();
    Click(Child(*form, "register", 0));
    EXPECT_TRUE(form->IsClosing());
    // Cancel closes the form without any call to the web interface.
    EXPECT_EQ(web.calls, Calls{});
}
} // namespace
} // namespace popuptest
