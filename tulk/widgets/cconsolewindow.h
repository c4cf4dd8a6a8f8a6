#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/widgets/clifetoken.h"

#include <optional>
#include <string>
#include <vector>

namespace tulk
{
class CConsoleWidget;
class CTextInputWidget;
class CWindowWidget;

/// The developer console window "Dev-tool": the log view above a one-line input on the
/// desktop. Return runs the typed line through the program console (which echoes it and its
/// answer into the log); Up and Down walk the lines entered before. The window is made when
/// shown and deleted when hidden; the history lives as long as this object.
class CConsoleWindow : public CEventReceiver
{
public:
    CConsoleWindow() = default;
    ~CConsoleWindow() override;

    /// Nothing while shown.
    void Create();
    /// Deletes the window with its widgets.
    void Hide();
    /// False also once the window went with the desktop.
    bool IsShown() const;

    void OnReturn();
    /// From the line being typed (which is kept in the history when it is new) back to the
    /// newest entry, then to older ones; the oldest stays.
    void OnHistoryUp();
    /// Back towards the newest entry; past it the input keeps its text.
    void OnHistoryDown();

    /// None while hidden; owned by the desktop.
    CWindowWidget* GetWindow() const;
    /// None while hidden; owned by the window.
    CTextInputWidget* GetInput() const;
    CConsoleWidget* GetConsoleWidget() const;
    /// Oldest first.
    const std::vector<std::string>& GetHistory() const { return myHistory; }
    /// 0 while the line being typed is shown; n shows the n-th newest entry.
    int GetHistoryPosition() const { return myHistoryPosition; }

private:
    /// Drops the pointers into the window when it is gone.
    void ForgetDeletedWindow();
    void ShowEntry();

    CWindowWidget* myWindow = nullptr;
    std::optional<CLifeToken::CWatch> myWindowWatch;
    CConsoleWidget* myConsole = nullptr;
    CTextInputWidget* myInput = nullptr;
    std::vector<std::string> myHistory;
    int myHistoryPosition = 0;
};
} // namespace tulk
