#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctask.h"
#include "tulk/widgets/clifetoken.h"

#include <memory>
#include <optional>

namespace tulk
{
class CSprite;
class CTextInputWidget;
class CWidget;
class CWindowWidget;

/// The task "widgetdemo": a movable, resizable window on the desktop with a button that
/// switches a lamp on and off, a check box that makes the lamp blink and a one-line text
/// field (Return logs its text, Escape empties it). Each reaction is also logged. Start it after the tasks
/// "ui" and "gfx", so the desktop has its size and the widgets' sprites join the drawn layer.
class CWidgetDemoTask : public CTask, public CEventReceiver
{
public:
    ~CWidgetDemoTask() override;

    bool Init() override;
    void Update() override {}
    void Exit() override;

    void OnLampClicked();
    void OnBlinkChanged(int checked);
    void OnTextEntered();
    void OnTextCancelled();

private:
    void Build();
    /// Deletes the window (and its widgets) unless the desktop went first.
    void Release();
    void ShowLamp();

    std::unique_ptr<CSprite> myBackdrop;
    /// Owned by the desktop; the watch tells whether it still lives.
    CWindowWidget* myWindow = nullptr;
    std::optional<CLifeToken::CWatch> myWindowWatch;
    CWidget* myLamp = nullptr;
    CTextInputWidget* myField = nullptr;
    bool myLampOn = false;
    bool myBlinking = false;
};
} // namespace tulk
