#pragma once

#include "skribo_full/popup/cpopup.h"
#include "skribo_full/popup/ipopupwebinterface.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ctextinputwidget.h"

#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/tulk/widgets/widgettestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace popuptest
{
/// A web interface that notes every call: "store 'e-mail' 1", "login 'e-mail' 'password'",
/// "upload 'file' 'name' 'description' 'tags'".
class CFakeWebInterface : public IPopUpWebInterface
{
public:
    std::string GetStoredEmail() override { return email; }
    bool GetStoredRememberMe() override { return rememberMe; }
    void StoreUserInfo(const std::string& newEmail, bool newRememberMe) override
    {
        calls.push_back("store '" + newEmail + "' " + (newRememberMe ? "1" : "0"));
    }
    void Login(const std::string& loginEmail, const std::string& password) override
    {
        calls.push_back("login '" + loginEmail + "' '" + password + "'");
    }
    void StartUpload(const std::string& levelFile, const std::string& levelName,
                     const std::string& description, const std::string& tags) override
    {
        calls.push_back("upload '" + levelFile + "' '" + levelName + "' '" + description + "' '" + tags +
                        "'");
    }

    std::string email;
    bool rememberMe = false;
    std::vector<std::string> calls;
};

/// SDL key symbols the pop-ups answer.
enum Key : int
{
    KeyTab = 9,
    KeyReturn = 13,
    KeyEscape = 27,
};

/// Pop-ups on a sized desktop over a test graphics factory and screen, with a fake game clock.
class PopUpTest : public tulk::test::WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        tulk::Gfx::SetFactory(&factory);
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
        SizedDesktop();
    }
    void TearDown() override
    {
        WidgetTest::TearDown();
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CTweenUpdater::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
        tulk::Gfx::SetFactory(nullptr);
    }

    /// The pop-up's child of that name, the n-th of them in the order made.
    template <class T = tulk::CWidget>
    static T* Child(const CPopUp& popUp, const std::string& name, int n = 0)
    {
        const std::list<tulk::CWidget*>& children = popUp.GetRoot()->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            if ((*child)->GetName() == name && n-- == 0)
                return dynamic_cast<T*>(*child);
        }
        return nullptr;
    }
    /// A click in the middle of the widget.
    static void Click(const tulk::CWidget* widget)
    {
        const tulk::CRect rect = widget->GetRect();
        Tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
    static void Press(int key) { SendKey(tulk::EventKeyDown, key); }
    static void Type(const std::string& text)
    {
        for (const char character : text)
            SendKey(tulk::EventKeyDown, character, static_cast<signed char>(character));
    }
    /// Slides the pop-up until it stands still (at most 60 steps).
    static void Settle(CPopUp& popUp)
    {
        for (int step = 0; step < 60 && popUp.IsMoving(); ++step)
            popUp.Slide();
    }

    tulk::test::CTestGfxFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
    CFakeWebInterface web;
};
} // namespace popuptest
