/*
 * Tests the widget factory: the first creator registered under a name keeps it, and a second
 * registration of the name returns false. Create gives nullptr for a name never registered, while
 * the desktop's creator hands back the one desktop on every call. TearDown deletes the factory
 * singleton before the base TearDown, so names registered here do not stay in the factory.
 */
#include "tulk/widgets/cwidgetfactory.h"

#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cwindowwidget.h"

#include "tests/tulk/widgets/widgettestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
class WidgetFactoryTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        CWidgetFactory::DeleteSingleton();
        WidgetTest::TearDown();
    }
};

TEST_F(WidgetFactoryTest, AClassNameKeepsItsFirstCreator)
{
    EXPECT_TRUE(RegisterWidgetClass<CButtonWidget>("Twice"));
    EXPECT_FALSE(RegisterWidgetClass<CWindowWidget>("Twice"));
    // The made widget has no parent, so the unique_ptr deletes it.
    std::unique_ptr<CWidget> made(GetWidgetFactory().Create("Twice"));
    EXPECT_NE(dynamic_cast<CButtonWidget*>(made.get()), nullptr);
    EXPECT_EQ(GetWidgetFactory().Create("Unknown"), nullptr);
}

TEST_F(WidgetFactoryTest, TheDesktopsCreatorAnswersTheOneDesktop)
{
    RegisterDesktopWidgetClass("CDesktopWidget");
    CWidget* first = GetWidgetFactory().Create("CDesktopWidget");
    EXPECT_EQ(first, &GetDesktopWidget());
    // A second Create returns the same desktop rather than a new one.
    EXPECT_EQ(GetWidgetFactory().Create("CDesktopWidget"), first);
}
} // namespace
} // namespace tulk::test
