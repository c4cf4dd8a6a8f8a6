#pragma once

#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmltextwriter.h"

#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/support/strokepath.h"
#include "tests/support/temporaryfolder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editortest
{
/// A level of `count` small static boxes in rows across the upper screen, without pictures.
inline std::string LevelOfBoxes(size_t count)
{
    std::string bodies;
    for (size_t i = 0; i < count; ++i)
    {
        const std::string x = std::to_string(1.0 + double(i % 25));
        const std::string y = std::to_string(1.0 + double(i / 25) * 0.5);
        bodies +=
            "<Body><Position x=\"" + x + "\" y=\"" + y +
            "\"/><Shapes><Shape shape_type=\"2\">"
            "<Density>0</Density><Vertices><Vertex x=\"-0.2\" y=\"-0.2\"/><Vertex x=\"0.2\" y=\"-0.2\"/>"
            "<Vertex x=\"0.2\" y=\"0.2\"/><Vertex x=\"-0.2\" y=\"0.2\"/></Vertices></Shape></Shapes>"
            "<Gfx/></Body>";
    }
    return "<Level version=\"1.7.0\"><World><Bodies>" + bodies + "</Bodies></World></Level>";
}

/// The menus' world (packs, desktop, fake clock) around a program folder of the test's own:
/// every pack and data folder of the built program folder lent by links, and a writable
/// "data/editor" holding only a copy of the empty level.
class EditorTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        tulk::CGlobalTimer::DeleteSingleton();
        tulk::GetGlobalTimer();
        GetCamera().ResetCameraTransform();
        namespace fs = std::filesystem;
        const fs::path built(SKRIBO_PROGRAM_DIR);
        folder = std::make_unique<tulk::CTemporaryFolder>(true);
        const fs::path own(folder->Path());
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
        {
            if (entry.path().filename() != "data")
                fs::create_symlink(entry.path(), own / entry.path().filename());
        }
        fs::create_directories(own / "data" / "editor");
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "data"))
        {
            if (entry.path().filename() != "editor")
                fs::create_symlink(entry.path(), own / "data" / entry.path().filename());
        }
        fs::copy_file(built / "data" / "editor" / "empty_level.xml",
                      own / "data" / "editor" / "empty_level.xml");
        clock.Advance(10000);
    }
    void TearDown() override
    {
        editor.reset();
        CCursorManager::DeleteSingleton();
        folder.reset();
        tulk::CGlobalTimer::DeleteSingleton();
        MenuTest::TearDown();
    }

    /// The editor the helpers below act on.
    virtual CLevelEditor& Target() const { return *editor; }

    void Open(const std::string& file = "data/editor/empty_level.xml")
    {
        editor.reset();
        editor = std::make_unique<CLevelEditor>(file);
        editor->SetShowGameToolButton(false);
    }
    /// The level as the editor would write it now.
    std::string LevelText() const { return tulk::WriteXmlString(*Target().GetLevel().SaveLevelToXml()); }
    std::string Read(const std::string& relative) const
    {
        return tulk::CTemporaryFolder::Read(folder->Path(relative));
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(folder->Path(relative)); }

    void Move(float x, float y) { Target().OnMouseMove(tulk::CVector2(x, y)); }
    /// A stroke through the screen points, a move every 3 pixels between them.
    void Stroke(const std::vector<tulk::CVector2>& points)
    {
        const std::vector<tulk::CVector2> path = StrokePath(points);
        Move(path.front().x, path.front().y);
        Target().OnMouseButtonDown(1);
        for (size_t i = 1; i < path.size(); ++i)
            Move(path[i].x, path[i].y);
        Target().OnMouseButtonUp(1);
    }
    /// A box drawn between the screen corners.
    void DrawBox(float left, float top, float right, float bottom)
    {
        Stroke({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top + 2}});
    }
    /// Frames of the editor, 17 ms of game time apart.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            clock.Advance(17);
            Target().Update();
        }
    }
    size_t BodyCount() const { return Target().GetPhysics().GetAllBodies().size(); }

    std::unique_ptr<tulk::CTemporaryFolder> folder;
    std::unique_ptr<CLevelEditor> editor;
};
} // namespace editortest
