/*
 * Tests the text field's editing, caret, masking and signals with a font in which every character
 * is 10 pixels wide, so a caret position times 10 gives its x offset. The fixture installs a test
 * graphics factory and a recording screen before building the field. Teardown runs WidgetTest's
 * own teardown first, then deletes the screen layer, tween updater and sprite factory singletons.
 * Type sends each key as a down and up pair, and parameterized suites run tables of edit and tap
 * cases.
 */
#include "tulk/widgets/ctextinputwidget.h"

#include "tulk/widgets/ckeyrepeater.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/ctextsprite.h"

#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/tulk/widgets/widgettestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
/// Every character is 10 pixels wide.
class CFixedWidthFont : public CFont
{
public:
    // Width is linear, so "abc" is 30 pixels; every caret x expected below relies on this.
    int GetTextWidth(const std::string& text) const override { return 10 * static_cast<int>(text.size()); }
};

/// The SDL key symbols the field reacts to.
enum : int
{
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Delete = 127,
    Up = 273,
    Right = 275,
    Left = 276,
    Home = 278,
    End = 279,
};

/// A field at (100, 50), 200 x 30, on the sized desktop, showing its text through a text
/// sprite with the fixed-width font; its caret picture is 2 x 20.
class TextInputTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        Gfx::SetFactory(&factory);
        Gfx::SetScreen(&screen);
        // Gives the screen layer a container so the field's sprites can be placed on it.
        GetScreenLayer()->SetContainer(std::make_unique<CLayerImpl>());
        // Registers the caret picture with the 2 x 20 size that the caret checks rely on.
        factory.AddPicture("caret.png", 2, 20);
        // Sized afterwards with SetRect; the tap and caret coordinates below assume exactly 100,
        // 50, 200, 30.
        field = new CTextInputWidget(&SizedDesktop(), CRect(), false, "field", "", "caret.png");
        field->SetRect(CRect(100, 50, 200, 30));
        text = new CTextSprite;
        text->SetFont(std::make_unique<CFixedWidthFont>());
        // The field holds the text sprite through a shared pointer; the raw pointer is kept only
        // to read what it shows.
        field->SetSprite(CSharedPtr<CSprite>(text));
    }
    void TearDown() override
    {
        // WidgetTest tears down while the graphics singletons still exist; the graphics hooks are
        // cleared last.
        WidgetTest::TearDown();
        CScreenLayer::DeleteSingleton();
        CTweenUpdater::DeleteSingleton();
        CSpriteFactory::DeleteSingleton();
        Gfx::SetScreen(nullptr);
        Gfx::SetFactory(nullptr);
    }

    /// Presses each key; a key code below 128 other than the special ones types its character.
    static void Type(const std::vector<int>& keys)
    {
        for (int key : keys)
        {
            // Codes of 128 and above send no character, so Up, Right, Left, Home and End only act
            // as keys. Lower codes send themselves as characters, which the edit cases show the
            // field does not type for Return, Tab, Escape, Backspace or Delete.
            const signed char character = key < 128 ? static_cast<signed char>(key) : 0;
            SendKey(EventKeyDown, key, character);
            SendKey(EventKeyUp, key, character);
        }
    }
    /// The caret sprite's x relative to the field, or -1 without a caret.
    int CaretX() const
    {
        const CSharedPtr<CSprite> caret = field->GetCaretSprite();
        // Measured from the field's left edge, so a caret after two characters reads 20.
        return caret.IsValid() ? caret->GetX() - field->GetRect().x : -1;
    }

    CTestGfxFactory factory;
    CRecordingScreen screen{800, 480};
    CTextInputWidget* field = nullptr;
    CTextSprite* text = nullptr;
};

struct EditCase
{
    const char* name;
    std::vector<int> keys;
    const char* text;
    int caret;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextInputEditing : public TextInputTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(TextInputEditing, EditsFromKeys)
{
    const EditCase& c = GetParam();
    // The tap, 10 pixels inside the field, focuses it; with empty text the caret starts at 0.
    Tap(110, 60);
    ASSERT_EQ(GetKeyboardWidget(), field);
    Type(c.keys);
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(text->GetText(), c.text);
    EXPECT_EQ(field->GetCaretPosition(), c.caret);
    EXPECT_EQ(CaretX(), 10 * c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputEditing,
    ::testing::Values(EditCase{"insert before the caret", {'a', 'b', Left, 'c'}, "acb", 2},
                      EditCase{"backspace at the start", {'a', 'b', Home, Backspace}, "ab", 0},
                      EditCase{"delete at the end", {'a', 'b', Delete}, "ab", 2},
                      EditCase{"backspace in the middle", {'a', 'b', 'c', Left, Backspace}, "ac", 1},
                      EditCase{"delete in the middle", {'a', 'b', 'c', Home, Right, Delete}, "ac", 1},
                      EditCase{"home and end", {'a', 'b', Home, 'x', End, 'y'}, "xaby", 4},
                      EditCase{"caret stops at both ends", {'a', Right, Right, Left, Left, Left}, "a", 0},
                      EditCase{"special keys type nothing", {'a', Return, Tab, Escape, Up}, "a", 1}),
    CaseName());

// Return and Escape reach the owner's slots. Backspace, though connected, does not, because the
// field's own handler takes the signal first; it still erases the typed 'a', leaving empty text.
TEST_F(TextInputTest, TheSpecialKeysReachTheOwnerAndTheEditingKeysOnlyTheField)
{
    CSignalJournal owner;
    Connect(field->ReturnPressed, &owner, &CSignalJournal::OnClicked);
    Connect(field->EscapePressed, &owner, &CSignalJournal::OnDoubleClicked);
    // The field's own connection comes first, and a signal without values calls only that.
    Connect(field->BackspacePressed, &owner, &CSignalJournal::OnDragEnded);
    Tap(110, 60);
    Type({'a', Return, Backspace, Escape});
    EXPECT_EQ(owner.entries, std::vector<std::string>({"clicked", "double"}));
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(TextInputTest, AMaskedFieldShowsAsterisksAndKeepsItsText)
{
    field->SetMasked(true);
    field->SetText("abc");
    EXPECT_EQ(text->GetText(), "***");
    EXPECT_EQ(field->GetText(), "abc");
    // GetDisplayText masks the string it is given, so an empty string gives an empty display.
    EXPECT_EQ(field->GetDisplayText(""), "");
}

TEST_F(TextInputTest, SetTextKeepsTheCaretInsideTheText)
{
    Tap(110, 60);
    Type({'a', 'b', 'c', 'd', 'e'});
    ASSERT_EQ(field->GetCaretPosition(), 5);
    // A text at least as long as the caret position keeps the caret where it is; an empty text
    // pulls it back to 0 and its sprite to x 0.
    field->SetText("abcde");
    EXPECT_EQ(field->GetCaretPosition(), 5);
    field->SetText("");
    EXPECT_EQ(field->GetCaretPosition(), 0);
    EXPECT_EQ(CaretX(), 0);
}

struct CaretTapCase
{
    const char* name;
    int x;
    int caret;
};

void PrintTo(const CaretTapCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextInputCaretTap : public TextInputTest, public ::testing::WithParamInterface<CaretTapCase>
{
};

// The caret is at 1 before each tap. A tap inside a character puts the caret before it (125 gives
// 2); a tap on a boundary puts it after (130 gives 3); a tap far right stops before the last of
// the five characters (290 gives 4); a tap on the left edge leaves it at 1.
TEST_P(TextInputCaretTap, PutsTheCaretBeforeTheCharacterUnderTheStylus)
{
    const CaretTapCase& c = GetParam();
    Tap(110, 60);
    Type({'a', 'b', 'c', 'd', 'e', Home, Right});
    Tap(c.x, 60);
    EXPECT_EQ(field->GetCaretPosition(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextInputCaretTap,
                         ::testing::Values(CaretTapCase{"on the left edge", 100, 1},
                                           CaretTapCase{"within the third character", 125, 2},
                                           CaretTapCase{"on a character boundary", 130, 3},
                                           CaretTapCase{"far right stays before the last", 290, 4}),
                         CaseName());

TEST_F(TextInputTest, TheCaretShowsOnlyWithFocusAndStaysInsideTheField)
{
    EXPECT_EQ(CaretX(), -1);
    Tap(110, 60);
    ASSERT_EQ(CaretX(), 0);
    // The caret's top matches the field's y, and its z is one less than the text sprite's.
    EXPECT_EQ(field->GetCaretSprite()->GetY(), 50);
    EXPECT_EQ(field->GetCaretSprite()->GetZ(), text->GetZ() - 1);
    Type({'a', 'b', 'c'});
    Tap(500, 500);
    EXPECT_FALSE(field->HasFocus());
    EXPECT_EQ(CaretX(), -1);
    // Regaining the focus shows the caret where it was: the tap came before the focus, while
    // there was no caret to place.
    Tap(200, 60);
    EXPECT_EQ(field->GetCaretPosition(), 3);
    EXPECT_EQ(CaretX(), 30);
    // A text wider than the field: the caret stops at its right edge.
    field->SetText(std::string(30, 'x'));
    field->CaretEnd();
    EXPECT_EQ(CaretX(), 198);
    // Moving the field moves the caret with it.
    field->MoveTo(CPoint(10, 20));
    // The new left edge, 10, plus the same 198 offset.
    EXPECT_EQ(field->GetCaretSprite()->GetX(), 208);
}

// Three z's: the press, a first repeat after 700 ms, and a second repeat 30 ms later, which is
// more than the 25 ms the repeater needs between repeats.
TEST_F(TextInputTest, HeldKeysRepeatIntoTheField)
{
    Tap(110, 60);
    SendKey(EventKeyDown, 'z', 'z');
    clock.Advance(700);
    GetDesktopWidget().GetKeyRepeater().Update();
    clock.Advance(30);
    GetDesktopWidget().GetKeyRepeater().Update();
    SendKey(EventKeyUp, 'z', 'z');
    EXPECT_EQ(field->GetText(), "zzz");
}

// A focus event that carries a non-focus type is answered with exactly one error log line.
TEST_F(TextInputTest, AFocusEventOfAnotherTypeIsLogged)
{
    CLogLevelCapture errors(LogError);
    CInputEvent odd = CInputEvent::MakeFocus(EventMove);
    field->OnFocusEvent(odd);
    EXPECT_EQ(errors.lines, std::vector<std::string>(
                                {"CTextInputWidget::OnFocusEvent() - Received an impossible event.\n"}));
}
} // namespace
} // namespace tulk::test
