#include "tulk/widgets/cmodalshield.h"

#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/widgets/ckeyrepeater.h"

#include "tests/tulk/widgets/boundkeys.h"
#include "tests/tulk/widgets/widgettestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
/// A shield over a widget that held the keys, with the game's keys bound beneath.
class ModalShieldTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        SizedDesktop();
        for (const int key : {int(KeySpace), int(KeyEscape), int(KeyReturn)})
            keys.Bind(key, [] {});
    }
    void TearDown() override
    {
        shield.reset();
        CMouseListenerRegistry::DeleteSingleton();
        WidgetTest::TearDown();
    }
    std::unique_ptr<CModalShield> MakeShield()
    {
        return std::make_unique<CModalShield>([this] { journal.push_back("escape"); },
                                              [this] { journal.push_back("return"); });
    }

    CBoundKeys keys;
    std::unique_ptr<CModalShield> shield;
};

TEST_F(ModalShieldTest, WhileItLivesTheBindingsAreQuietAndEscapeAndReturnAreItsOwners)
{
    auto* beneath =
        new CRecordingWidget(&GetDesktopWidget(), CRect(0, 0, 1024, 768), "beneath", journal, true);
    Tap(5, 5);
    ASSERT_EQ(GetKeyboardWidget(), beneath);
    shield = MakeShield();
    shield->HoldKeyboard();
    journal.clear();
    Tap(5, 5);
    for (const int key : {int(KeySpace), int(KeyEscape), int(KeyReturn)})
        keys.Press(key);
    keys.Handle();
    EXPECT_EQ(GetKeyboardWidget(), shield.get());
    // The widget beneath hears only that the pointer left it, and no key.
    EXPECT_EQ(journal, (std::vector<std::string>{"beneath out", "escape", "return"}));
    for (const int key : {int(KeySpace), int(KeyEscape), int(KeyReturn)})
        EXPECT_EQ(keys.Runs(key), 0) << key;

    // Once it has gone, the keys are the bindings' again.
    shield.reset();
    keys.Press(KeySpace);
    keys.Handle();
    EXPECT_EQ(keys.Runs(KeySpace), 1);
}

TEST_F(ModalShieldTest, TheEscapeThatClosedTheScreenReachesNoBindingOnceTheShieldHasGone)
{
    // The screen goes at once on its Escape, before the keyboard handles the key.
    shield = std::make_unique<CModalShield>([this] { shield.reset(); });
    shield->HoldKeyboard();
    keys.Press(KeyEscape);
    ASSERT_EQ(shield, nullptr);
    keys.Handle();
    EXPECT_EQ(keys.Runs(KeyEscape), 0) << "the binding would open the screen again";
    keys.Press(KeyEscape);
    keys.Handle();
    EXPECT_EQ(keys.Runs(KeyEscape), 1);
}

TEST_F(ModalShieldTest, EscapeActsOnceAPressNotOnTheKeyThatOpenedTheScreenNorOnRepeats)
{
    // The Escape that opens the screen is still down when the shield comes.
    keys.Down(KeyEscape);
    keys.Handle();
    ASSERT_EQ(keys.Runs(KeyEscape), 1);
    shield = MakeShield();
    shield->HoldKeyboard();
    clock.Advance(CKeyRepeater::FirstDelayMs + CKeyRepeater::RepeatIntervalMs + 1);
    GetDesktopWidget().GetKeyRepeater().Update();
    keys.Up(KeyEscape);
    EXPECT_TRUE(journal.empty());

    // A new press acts once, however long it is held.
    keys.Down(KeyEscape);
    for (int pass = 0; pass < 3; ++pass)
    {
        clock.Advance(CKeyRepeater::FirstDelayMs + CKeyRepeater::RepeatIntervalMs + 1);
        GetDesktopWidget().GetKeyRepeater().Update();
    }
    keys.Up(KeyEscape);
    keys.Press(KeyEscape);
    EXPECT_EQ(journal, (std::vector<std::string>{"escape", "escape"}));
}

TEST_F(ModalShieldTest, PressesStayHeldUntilTheLastShieldHasGoneWhicheverGoesFirst)
{
    for (const bool firstGoesFirst : {true, false})
    {
        SCOPED_TRACE(firstGoesFirst ? "first goes first" : "last goes first");
        auto first = MakeShield();
        auto second = MakeShield();
        EXPECT_TRUE(GetMouseListenerRegistry().ArePressesHeld());
        (firstGoesFirst ? first : second).reset();
        EXPECT_TRUE(GetMouseListenerRegistry().ArePressesHeld());
        (firstGoesFirst ? second : first).reset();
        EXPECT_FALSE(GetMouseListenerRegistry().ArePressesHeld());
    }
}
} // namespace
} // namespace tulk::test
