#include "tulk/widgets/cconsolewindow.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/widgets/cconsolewidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/ctextinputwidget.h"
#include "tulk/widgets/cwindowwidget.h"

#include <algorithm>

namespace tulk
{
namespace
{
// Design rectangles (1024 x 768): the window lands at (7, 6), 312 x 125 on the screen, the
// size of its picture; the input line's place is set again by its layout.
constexpr CRect WindowDesignRect(10, 10, 400, 200);
constexpr CRect InputDesignRect(10, 190, 400, 20);
} // namespace

CConsoleWindow::~CConsoleWindow()
{
    Hide();
}

void CConsoleWindow::Create()
{
    if (IsShown())
        return;
    myWindow = new CWindowWidget(&GetDesktopWidget(), WindowDesignRect, false, "Dev-tool",
                                 "data/gui/background.png");
    myWindowWatch = myWindow->Watch();
    myConsole = new CConsoleWidget(myWindow, "Dev-tool: console");
    myInput = new CTextInputWidget(myWindow, InputDesignRect, false, "Dev-tool: input", "data/gui/text_input.xml",
                                   "data/gui/text_cursor.png");
    myInput->SetLayout("parent.x", "parent.y + parent.h - 20", "parent.w", "20");
    Connect(myInput->ReturnPressed, this, &CConsoleWindow::OnReturn);
    Connect(myInput->UpPressed, this, &CConsoleWindow::OnHistoryUp);
    Connect(myInput->DownPressed, this, &CConsoleWindow::OnHistoryDown);
    myHistoryPosition = 0;
}

void CConsoleWindow::Hide()
{
    if (IsShown())
        delete myWindow;
    myWindow = nullptr;
    myWindowWatch.reset();
    myConsole = nullptr;
    myInput = nullptr;
}

bool CConsoleWindow::IsShown() const
{
    return myWindow != nullptr && myWindowWatch && myWindowWatch->IsAlive();
}

void CConsoleWindow::ForgetDeletedWindow()
{
    if (myWindow != nullptr && !IsShown())
        Hide();
}

CWindowWidget* CConsoleWindow::GetWindow() const
{
    return IsShown() ? myWindow : nullptr;
}

CTextInputWidget* CConsoleWindow::GetInput() const
{
    return IsShown() ? myInput : nullptr;
}

CConsoleWidget* CConsoleWindow::GetConsoleWidget() const
{
    return IsShown() ? myConsole : nullptr;
}

// The statement may hide this window (deleting the input that called here) or end the
// program, so nothing of the window is touched after it ran.
void CConsoleWindow::OnReturn()
{
    ForgetDeletedWindow();
    if (myInput == nullptr)
        return;
    const std::string text = myInput->GetText();
    myInput->SetText("");
    myHistory.push_back(text);
    myHistoryPosition = 0;
    GetProgramConsole().RunStatement(text, true);
}

void CConsoleWindow::OnHistoryUp()
{
    ForgetDeletedWindow();
    if (myInput == nullptr)
        return;
    if (myHistoryPosition == 0)
    {
        // The line being typed is kept, so Down can bring it back; the same line twice is not.
        const std::string typed = myInput->GetText();
        if (!typed.empty() && (myHistory.empty() || myHistory.back() != typed))
        {
            myHistory.push_back(typed);
            myHistoryPosition = 1;
        }
    }
    if (myHistory.empty())
        return;
    myHistoryPosition = std::clamp(myHistoryPosition + 1, 1, static_cast<int>(myHistory.size()));
    ShowEntry();
}

void CConsoleWindow::OnHistoryDown()
{
    ForgetDeletedWindow();
    if (myInput == nullptr)
        return;
    if (myHistoryPosition <= 1)
    {
        myHistoryPosition = 0;
        return;
    }
    --myHistoryPosition;
    ShowEntry();
}

void CConsoleWindow::ShowEntry()
{
    myInput->SetText(myHistory[myHistory.size() - size_t(myHistoryPosition)]);
}
} // namespace tulk
