/*
 * Runs one editor session: it owns the level editor, a private echo console with four object
 * commands and four boolean variables, the notice strip and, while open, the menu. Statements go
 * first to a table of exact texts, then to the console and, during a run, also to the game's
 * script; after each one the console variables are copied to the mouse tool. Each update shows the
 * editor's notices, steps the editor unless the menu is open, and applies the menu's requests
 * while it closes, deleting it after a delay. Mouse input reaches the editor only while no menu is
 * open.
 */
#include "skribo_full/editor/cleveleditorsession.h"

#include "skribo_full/editor/ceditormenu.h"
#include "skribo_full/editor/ceditormousetool.h"
#include "skribo_full/editor/ceditornotice.h"
#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/editor/editorfiles.h"
#include "skribo_full/level/cdraggables.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/console/cechoconsole.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"
#include "tulk/util/stringutils.h"

#include <cmath>

namespace
{
using tulk::CScriptArgumentList;

/// The low byte of a number argument truncated toward zero; 0 for a missing argument, a text
/// or a number no integer holds.
uint8_t ColorByte(const CScriptArgumentList& arguments, size_t index)
{
    // A missing or non-number argument gives 0. For example, 300.9 truncates to 300, whose low
    // byte is 44, and -1 gives 255. Values beyond 1e15 give 0, keeping the int64 cast in range.
    if (index >= arguments.size() || !tulk::IsArgumentOfKind(arguments, index, tulk::ScriptValueKind::Number))
        return 0;
    const double value = std::trunc(tulk::GetArgumentNumber(arguments, index));
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
}

/// The first argument when it is text, else the empty name.
std::string FileArgument(const CScriptArgumentList& arguments)
{
    if (arguments.empty() || !tulk::IsArgumentOfKind(arguments, 0, tulk::ScriptValueKind::String))
        return std::string();
    return tulk::GetArgumentString(arguments, 0);
}

/// A command of the editor's private console: with arguments it acts on the session's editor,
/// without it answers its usage text.
class CEditorCommand : public tulk::CConsoleCommand
{
public:
    // Holds the session by reference; the session owns its commands in myCommands, so it outlives
    // them.
    CEditorCommand(CLevelEditorSession& session, const char* usage) : mySession(session), myUsage(usage) {}
    std::string CallWithoutArguments() override { return myUsage; }

protected:
    CLevelEditorSession& mySession;

private:
    const char* myUsage;
};

class CSetDrawingColorCommand : public CEditorCommand
{
public:
    explicit CSetDrawingColorCommand(CLevelEditorSession& session)
        : CEditorCommand(session, "Error: parameters required (r, g, b)")
    {
    }
    // Missing arguments become 0, so SetDrawingColor(255) builds the colour (0, 0, 255, 0).
    std::string Call(CScriptArgumentList& arguments) override
    {
        // The palette's byte order: blue, green, red.
        mySession.GetEditor().GetMouseTool().SetColor(
            tulk::CColor(ColorByte(arguments, 2), ColorByte(arguments, 1), ColorByte(arguments, 0), 0));
        return std::string();
    }
};

class CLoadBrushFromFileCommand : public CEditorCommand
{
public:
    explicit CLoadBrushFromFileCommand(CLevelEditorSession& session)
        : CEditorCommand(session, "Error: LoadBrushFromFile( file ) - at least one parameter required.")
    {
    }
    std::string Call(CScriptArgumentList& arguments) override
    {
        // A first argument that is not text answers with the usage text instead of acting.
        if (arguments.empty() || !tulk::IsArgumentOfKind(arguments, 0, tulk::ScriptValueKind::String))
            return CallWithoutArguments();
        mySession.GetEditor().GetMouseTool().SetBrushFile(tulk::GetArgumentString(arguments, 0));
        return std::string();
    }
};

class CImportObjectCommand : public CEditorCommand
{
public:
    explicit CImportObjectCommand(CLevelEditorSession& session)
        : CEditorCommand(session, "Error: ImportObject() - parameters required ( file )")
    {
    }
    std::string Call(CScriptArgumentList& arguments) override
    {
        // A missing or non-text argument passes the empty name on to ImportObject.
        mySession.GetEditor().ImportObject(FileArgument(arguments));
        return std::string();
    }
};

class CExportObjectCommand : public CEditorCommand
{
public:
    explicit CExportObjectCommand(CLevelEditorSession& session)
        : CEditorCommand(session, "Error: ExportObject() - parameters required ( file )")
    {
    }
    std::string Call(CScriptArgumentList& arguments) override
    {
        CLevelEditor& editor = mySession.GetEditor();
        // Writes only the object the tool is dragging while editing; otherwise nothing is written,
        // and the answer is empty either way.
        IDraggable* dragged = editor.IsEditing() ? editor.GetMouseTool().GetDragged() : nullptr;
        if (dragged != nullptr)
            SaveDraggables(*dragged, FileArgument(arguments));
        return std::string();
    }
};
} // namespace

// The editor is built, and its level loaded, before the body registers the session for mouse
// input, so no input arrives earlier.
CLevelEditorSession::CLevelEditorSession(const std::string& levelFile, const std::string& editsFile)
    : myLevelEditor(std::make_unique<CLevelEditor>(levelFile, editsFile)),
      myConsole(std::make_unique<tulk::CEchoConsole>()), myNotice(std::make_unique<CEditorNotice>())
{
    // Seeded from the clock, so random wall-pin pictures and random colours differ between
    // sessions.
    tulk::SeedRandom(tulk::GetTickCount());
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
    RegisterConsole();
}

// The order matters: the console, which holds raw pointers to the commands, goes before them, and
// the editor goes before the session leaves the mouse registry.
CLevelEditorSession::~CLevelEditorSession()
{
    myNotice.reset();
    myMenu.reset();
    myConsole.reset();
    myCommands.clear();
    myLevelEditor.reset();
    tulk::GetMouseListenerRegistry().Unregister(this);
}

void CLevelEditorSession::RegisterConsole()
{
    // The console gets a raw pointer while myCommands keeps ownership, so the pointer stays valid
    // for the console's whole life.
    const auto add = [this](const char* name, std::unique_ptr<tulk::CConsoleCommand> command)
    {
        myConsole->RegisterCommand(name, command.get());
        myCommands.push_back(std::move(command));
    };
    add("SetDrawingColor", std::make_unique<CSetDrawingColorCommand>(*this));
    add("LoadBrushFromFile", std::make_unique<CLoadBrushFromFileCommand>(*this));
    add("ImportObject", std::make_unique<CImportObjectCommand>(*this));
    add("ExportObject", std::make_unique<CExportObjectCommand>(*this));
    const std::pair<const char*, bool*> variables[] = {
        {"drawingToBackground", &myDrawingToBackground},
        {"drawingStatic", &myDrawingStatic},
        {"draggingEverybody", &myDraggingEverybody},
        {"drawingRope", &myDrawingRope},
    };
    // Each variable refers to a session field, so a console assignment changes the field directly;
    // ApplyVariables then passes it on.
    for (const auto& [name, field] : variables)
        myConsole->AddVariable(name, std::make_unique<tulk::CScriptVariableRef<bool>>(name, field));
}

void CLevelEditorSession::OnCommand(const std::string& statement)
{
    // Variables are applied after every statement, matched or not, so toggles from the table also
    // reach the tool.
    if (!RunEditorStatement(statement))
    {
        myConsole->RunStatement(statement, false);
        if (skribo::CSkriboGameplay* game = myLevelEditor->GetGameHandler();
            game != nullptr && !myLevelEditor->IsEditing())
            game->RunScript(statement);
    }
    ApplyVariables();
}

bool CLevelEditorSession::RunEditorStatement(const std::string& statement)
{
    CLevelEditor& editor = *myLevelEditor;
    using CAction = void (*)(CLevelEditorSession&, CLevelEditor&);
    // Matched by exact text, parentheses included: "Undo( )" matches no entry and goes to the
    // console.
    static const std::pair<const char*, CAction> actions[] = {
        {"ToggleSimulation()",
         [](CLevelEditorSession&, CLevelEditor& e) { e.ToggleSimulation(!e.IsEditing()); }},
        {"AddAWallPin()", [](CLevelEditorSession&, CLevelEditor& e) { e.AddAWallPin(); }},
        {"AddAGamePin()", [](CLevelEditorSession&, CLevelEditor& e) { e.AddAGamePin(); }},
        {"AddCollectable()", [](CLevelEditorSession&, CLevelEditor& e) { e.AddCollectable(); }},
        {"AddTheBall()", [](CLevelEditorSession&, CLevelEditor& e) { e.AddTheBall(); }},
        {"RandomDrawingColor()",
         [](CLevelEditorSession&, CLevelEditor& e) {
             e.GetMouseTool().SetColor(e.GetPaletteColor(tulk::RandomInt(0, CLevelEditor::PaletteSize - 1)));
         }},
        {"TogglePhysicsCollisions()",
         [](CLevelEditorSession&, CLevelEditor&)
         {
             COptions& options = GetGameOptions();
             const DebugFlag flag = DebugFlag::PhysicsShowWireframeCollisions;
             options.SetDebugFlag(flag, !options.GetDebugFlag(flag));
         }},
        {"SaveToFileWithoutDialog()",
         [](CLevelEditorSession& s, CLevelEditor& e) { s.SaveLevel(e.GetLevelFileName()); }},
        {"ToggleDrawingToBackground()",
         [](CLevelEditorSession& s, CLevelEditor&) { s.myDrawingToBackground = !s.myDrawingToBackground; }},
        {"ToggleDrawingStatic()",
         [](CLevelEditorSession& s, CLevelEditor&) { s.myDrawingStatic = !s.myDrawingStatic; }},
        {"EscPressed()", [](CLevelEditorSession& s, CLevelEditor&) { s.OnEscPressed(); }},
        {"Undo()", [](CLevelEditorSession&, CLevelEditor& e) { e.Undo(); }},
        {"Redo()", [](CLevelEditorSession&, CLevelEditor& e) { e.Redo(); }},
        {"SwapToBetweenEditorAndGame()",
         [](CLevelEditorSession& s, CLevelEditor&) { s.mySwitchToGame = true; }},
    };
    for (const auto& [text, action] : actions)
    {
        if (statement == text)
        {
            action(*this, editor);
            return true;
        }
    }
    return false;
}

void CLevelEditorSession::ApplyVariables()
{
    CLevelEditor& editor = *myLevelEditor;
    CEditorMouseTool& tool = editor.GetMouseTool();
    // Drawing to the background and dragging everyone are applied only while editing; the static
    // and rope settings always apply.
    if (editor.IsEditing())
    {
        tool.SetDrawToBackground(myDrawingToBackground);
        tool.SetDragEverybody(myDraggingEverybody);
    }
    tool.SetStaticDrawings(myDrawingStatic);
    tool.SetRopeDrawings(myDrawingRope);
}

// The notice names the case: saved, no free name (EditorSaveFileName gave an empty name), the
// editor's own refusal at a limit, or a failed write.
bool CLevelEditorSession::SaveLevel(const std::string& name)
{
    const std::string file = EditorSaveFileName(name);
    const bool saved = !file.empty() && myLevelEditor->SaveLevelFile(file);
    const std::string shown = tulk::GetBaseName(file);
    if (saved)
        myNotice->Show("Saved " + shown);
    else if (file.empty())
        myNotice->Show(std::string("Not saved: no free name in ") + EditorFolder);
    else if (const std::string refusal = myLevelEditor->TakeNotice(); !refusal.empty())
        ShowNotice(refusal);
    else
        myNotice->Show("Could not save " + shown + " (see the log)");
    return saved;
}

void CLevelEditorSession::ShowNotice(const std::string& text)
{
    myNotice->Show(text, CEditorNotice::WarningShowMs);
}

void CLevelEditorSession::Update()
{
    if (const std::string text = myLevelEditor->TakeNotice(); !text.empty())
        ShowNotice(text);
    myNotice->Update();
    // While the menu is open the editor is not stepped, so the level stays still behind it.
    if (!myMenuOpen)
        myLevelEditor->Update();
    if (!myMenu)
        return;
    myMenu->Update();
    if (!myMenu->IsClosing())
        return;
    // The requests are checked on every update while the menu closes; each flag is cleared as it
    // is handled, so each acts once.
    ApplyMenuResults();
    // Until the menu is deleted, myMenuOpen stays true and mouse input stays blocked.
    if (myMenu->GetTimeSinceClose() > MenuDeleteDelayMs)
    {
        myMenu.reset();
        myMenuOpen = false;
    }
}

void CLevelEditorSession::ApplyMenuResults()
{
    CEditorMenu& menu = *myMenu;
    if (menu.myNewLevel)
    {
        menu.myNewLevel = false;
        myLevelEditor->LoadLevelFile(EmptyLevelFile);
    }
    if (menu.myLoad)
    {
        menu.myLoad = false;
        myLevelEditor->LoadLevelFile(menu.myLoadFileName);
    }
    if (menu.mySave)
    {
        menu.mySave = false;
        SaveLevel(menu.mySaveFileName);
    }
    // Quit is passed on only once the menu has been closed for longer than QuitDelayMs.
    if (menu.myQuit && menu.GetTimeSinceClose() > QuitDelayMs)
    {
        menu.myQuit = false;
        myQuitRequested = true;
    }
}

void CLevelEditorSession::OnEscPressed()
{
    // During a run, Esc only ends the run; the menu is never opened over a running level.
    if (!myLevelEditor->IsEditing())
    {
        myLevelEditor->ToggleSimulation(true);
        return;
    }
    if (myMenu)
    {
        myMenu->Close();
        return;
    }
    // Input is blocked from here until Update deletes the menu.
    myMenuOpen = true;
    myMenu = std::make_unique<CEditorMenu>(myLevelEditor->GetLevelFileName());
}

void CLevelEditorSession::OnMouseMove(int x, int y)
{
    if (myMenuOpen)
        return;
    // The screen point is untransformed by the camera before it reaches the editor.
    myLevelEditor->OnMouseMove(GetCamera().UntransformPoint(tulk::CPoint(x, y)));
}

void CLevelEditorSession::OnButtonDown(int buttonMask)
{
    if (!myMenuOpen)
        myLevelEditor->OnMouseButtonDown(buttonMask);
}

void CLevelEditorSession::OnButtonUp(int buttonMask)
{
    if (!myMenuOpen)
        myLevelEditor->OnMouseButtonUp(buttonMask);
}
