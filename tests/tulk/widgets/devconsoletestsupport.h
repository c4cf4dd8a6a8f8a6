#pragma once

#include "tulk/app/cshutdownsequence.h"
#include "tulk/app/enginestartup.h"
#include "tulk/widgets/cconsolelogsink.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidgetcontext.h"

#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tulk::test
{
/// The engine as the program starts it (with the console log sink), drawing into an 800 x 480
/// test screen with pictures made in memory, on a desktop of the screen's size. The program
/// folder is a fresh one holding the shipped description of the console's input line; the game
/// clock is moved by hand. Shut down again afterwards.
class DevConsoleTest : public ::testing::Test
{
protected:
    /// SDL key symbols.
    enum : int
    {
        KeyReturn = 13,
        KeyUp = 273,
        KeyDown = 274,
    };

    void SetUp() override
    {
        folder = std::make_unique<CTemporaryFolder>(true);
        std::ifstream shipped(SKRIBO_SOURCE_DIR "/data/gui/text_input.xml");
        std::ostringstream text;
        text << shipped.rdbuf();
        ASSERT_FALSE(text.str().empty());
        folder->Write("data/gui/text_input.xml", text.str());
        RegisterEngineStartup();
        // Start-up installs the real tick source; the tests' own clock goes over it.
        clock = std::make_unique<CFakeGameClock>(5000);
        Gfx::SetFactory(&factory);
        Gfx::SetScreen(&screen);
        auto layer = std::make_unique<CLayerImpl>();
        drawn = layer.get();
        GetScreenLayer()->SetContainer(std::move(layer));
        factory.AddPicture("data/gui/background.png", 312, 125);
        factory.AddPicture("data/gui/text_cursor.png", 2, 12);
        GetDesktopWidget().Resize(800, 480);
        ASSERT_NE(GetConsoleLogSink(), nullptr);
    }
    void TearDown() override
    {
        CShutdownSequence::GetSingleton().Run();
        SetFocusWidget(nullptr);
        SetHoverWidget(nullptr);
        SetKeyboardWidget(nullptr);
        Gfx::SetScreen(nullptr);
        Gfx::SetFactory(nullptr);
        clock.reset();
        folder.reset();
    }

    /// Presses and releases the key at the desktop; a key below 128 types its character.
    static void Key(int key)
    {
        const signed char character = key < 128 ? static_cast<signed char>(key) : 0;
        for (int type : {EventKeyDown, EventKeyUp})
        {
            CInputEvent event = CInputEvent::MakeKey(type, key, character);
            GetDesktopWidget().HandleEvent(event);
        }
    }
    static void Type(const std::string& text)
    {
        for (const char c : text)
            Key(static_cast<unsigned char>(c));
    }
    /// Taps the screen point with the stylus, which gives the widget there the focus.
    static void Tap(int x, int y)
    {
        for (int type : {EventMove, EventButtonDown, EventButtonUp})
        {
            CInputEvent event = CInputEvent::MakePointer(type, x, y, type == EventMove ? 0 : 1, nullptr);
            GetDesktopWidget().HandleEvent(event);
        }
    }
    /// The texts of the sink's lines, oldest first.
    static std::vector<std::string> SinkTexts()
    {
        std::vector<std::string> texts;
        for (const CConsoleLogLine& line : GetConsoleLogSink()->GetLines())
            texts.push_back(line.text);
        return texts;
    }

    std::unique_ptr<CTemporaryFolder> folder;
    std::unique_ptr<CFakeGameClock> clock;
    CTestGfxFactory factory;
    CRecordingScreen screen{800, 480};
    /// The screen layer's children.
    CLayerImpl* drawn = nullptr;
};
} // namespace tulk::test
