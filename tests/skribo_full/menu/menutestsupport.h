#pragma once

#include "skribo_full/options/coptions.h"
#include "skribo_full/options/cplaystatistics.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/console/cconsole.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cwidgetcontext.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace menutest
{
using tulk::CRect;

/// A widget's rectangle in screen pixels from its design rectangle, as the widgets convert it.
inline CRect ScreenRect(const CRect& design)
{
    const auto convert = [](int value, int factor) { return int(int64_t(value) * factor / tulk::ScaleUnit); };
    return CRect(convert(design.x, tulk::DesignToScreenX), convert(design.y, tulk::DesignToScreenY),
                 convert(design.w, tulk::DesignToScreenX), convert(design.h, tulk::DesignToScreenY));
}

inline std::string RectText(const CRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.w) + "," +
           std::to_string(rect.h);
}

/// The sprite description a widget shows; empty without a widget or a sprite.
inline std::string PictureOf(const tulk::CWidget* widget)
{
    const tulk::CSharedPtr<tulk::CSprite> sprite =
        widget != nullptr ? widget->GetSprite() : tulk::CSharedPtr<tulk::CSprite>();
    return sprite.IsValid() ? sprite->GetName() : std::string();
}

/// The width and height of a PNG file from its header; {0, 0} when it is no PNG.
inline std::pair<int, int> PngSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[12] != 'I')
        return {0, 0};
    const auto word = [&](int at)
    {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    return {word(16), word(20)};
}

/// Loads the game's own pictures as plain blocks of their real size, read from the PNG
/// headers in the repository's data folder; names it cannot find there are noted and give the
/// null image.
class CDataGfxFactory : public tulk::test::CTestGfxFactory
{
public:
    tulk::CGfxSurface* LoadImage(const std::string& fileName, const tulk::CColor& colorKey) override
    {
        if (pictures.count(fileName) == 0)
        {
            const std::pair<int, int> size = PngSize(std::string(SKRIBO_SOURCE_DIR) + "/" + fileName);
            if (size.first > 0)
                AddPicture(fileName, size.first, size.second);
            else
                missing.push_back(fileName);
        }
        return CTestGfxFactory::LoadImage(fileName, colorKey);
    }

    std::vector<std::string> missing;
};

/// Notes every line it is asked to run instead of running it.
class CRecordingConsole : public tulk::CConsole
{
public:
    std::string RunStatement(const std::string& statement, bool) override
    {
        lines.push_back(statement);
        return std::string();
    }
    std::vector<std::string> lines;
};

/// Stands in for the audio task "Audio": notes the statements it is handed.
class CFakeAudioTask : public tulk::CTask
{
public:
    void Update() override {}
    bool RunStatement(const std::string& statement) override
    {
        Statements().push_back(statement);
        return true;
    }
    static std::vector<std::string>& Statements()
    {
        static std::vector<std::string> statements;
        return statements;
    }
};

/// The menus' world without a window: the game's real descriptions read from the packs of a
/// copy of the built program folder (the test's own program folder), pictures stood in by blocks of their size, a screen, an empty desktop at the UI's
/// 1024 x 768, a fake game clock, the options at their defaults and a task "Audio".
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myProgramFolder = std::make_unique<tulk::CTemporaryFolder>(true);
        myProgramFolder->CopyProgramData(SKRIBO_PROGRAM_DIR);
        tulk::Gfx::SetFactory(&factory);
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
        ResetWidgets();
        tulk::GetDesktopWidget().Resize(1024, 768);
        mySavedGame = GetGameOptions().GetGame();
        GetGameOptions().GetGame() = COptionsGame();
        mySavedGameplay = GetGameOptions().GetGameplay();
        GetLevelList() = CSkriboLevelList();
        GetSharedRecord20().Reset();
        if (tulk::GetTaskFactory().FindTask("Audio") == nullptr)
        {
            tulk::RegisterTaskType<CFakeAudioTask>("menutest_audio");
            tulk::GetTaskFactory().StartTask("menutest_audio", "Audio", 100, nullptr);
        }
        CFakeAudioTask::Statements().clear();
    }
    void TearDown() override
    {
        ResetWidgets();
        tulk::CWidgetContext::DeleteSingleton();
        GetGameOptions().GetGame() = mySavedGame;
        GetGameOptions().GetGameplay() = mySavedGameplay;
        // Emptied, not deleted: deleting the list would write the player's copy.
        GetLevelList() = CSkriboLevelList();
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CTweenUpdater::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
        tulk::Gfx::SetFactory(nullptr);
        myProgramFolder.reset();
    }

    static void ResetWidgets()
    {
        tulk::CDesktopWidget::DeleteSingleton();
        tulk::SetFocusWidget(nullptr);
        tulk::SetHoverWidget(nullptr);
        tulk::SetKeyboardWidget(nullptr);
    }

    /// The player's list: entry 0 empty, then the levels in order, those marked "*" at the end
    /// of their name completed; the file's show_map flag; stars collected in the first level.
    static void UseLevelList(const std::vector<std::string>& levels, bool showMap = true, int stars = 0)
    {
        CSkriboLevelList& list = GetLevelList();
        list = CSkriboLevelList();
        const tulk::CXmlNodePtr root =
            tulk::ReadXmlString(std::string("<LevelList show_map=\"") + (showMap ? "1" : "0") + "\"/>");
        tulk::CXmlSerializer reader(root.get(), tulk::CXmlSerializer::Mode::Reading);
        list.Serialize(reader);
        for (std::string level : levels)
        {
            const bool completed = !level.empty() && level.back() == '*';
            if (completed)
                level.pop_back();
            list.AddLevelIfAbsent(level);
            list.SetCompletedByName(level, completed);
        }
        for (int star = 0; star < stars; ++star)
            list.GetStarManager().SetCollected(list.GetFilename(1), star);
    }

    /// A stylus tap at the screen pixel, routed from the desktop as the UI task does.
    static void Tap(int x, int y)
    {
        for (const auto& [type, buttons] :
             {std::pair{tulk::EventMove, 0}, std::pair{tulk::EventButtonDown, 1},
              std::pair{tulk::EventButtonUp, 1}})
        {
            tulk::CInputEvent event = tulk::CInputEvent::MakePointer(type, x, y, buttons, nullptr);
            tulk::GetDesktopWidget().HandleEvent(event);
        }
    }
    /// A tap at the centre of a design rectangle.
    static void TapAt(const CRect& design)
    {
        const CRect rect = ScreenRect(design);
        Tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }

    /// The first widget of that name in the desktop's tree, front first; none without one.
    static tulk::CWidget* FindWidget(const std::string& name, tulk::CWidget* from = nullptr)
    {
        tulk::CWidget* root = from != nullptr ? from : &tulk::GetDesktopWidget();
        for (tulk::CWidget* child : root->GetChildren())
        {
            if (child->GetName() == name)
                return child;
            if (tulk::CWidget* found = FindWidget(name, child))
                return found;
        }
        return nullptr;
    }
    /// Every widget on the desktop as "name x,y,w,h" (screen pixels), children indented under
    /// their parent, siblings from the top down.
    static std::vector<std::string> DesktopWidgets()
    {
        std::vector<std::string> lines;
        Describe(tulk::GetDesktopWidget(), "", lines);
        return lines;
    }

    tulk::CFakeGameClock clock{1000};
    CDataGfxFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
    CRecordingConsole console;

private:
    static void Describe(const tulk::CWidget& parent, const std::string& indent,
                         std::vector<std::string>& lines)
    {
        std::vector<const tulk::CWidget*> children(parent.GetChildren().begin(), parent.GetChildren().end());
        std::stable_sort(children.begin(), children.end(),
                         [](const tulk::CWidget* a, const tulk::CWidget* b)
                         {
                             const CRect ra = a->GetRect(), rb = b->GetRect();
                             return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
                         });
        for (const tulk::CWidget* child : children)
        {
            lines.push_back(indent + child->GetName() + " " + RectText(child->GetRect()));
            Describe(*child, indent + "  ", lines);
        }
    }

    std::unique_ptr<tulk::CTemporaryFolder> myProgramFolder;
    COptionsGame mySavedGame;
    COptionsGameplay mySavedGameplay;
};
} // namespace menutest
