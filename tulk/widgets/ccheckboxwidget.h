#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/widgets/cwidget.h"

#include <string>

namespace tulk
{
/// A toggle: each click flips the checked state, shows it on the sprite ("check_true" or
/// "check_false") and emits Changed with the new state. Clicked is connected to Toggle when
/// the box is made, and a signal without values calls its first connection only, so the
/// box's owner listens to Changed. Starts unchecked.
class CCheckboxWidget : public CWidget
{
public:
    CCheckboxWidget();
    /// Always placed relative to the parent.
    CCheckboxWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                    const std::string& spriteFile);
    ~CCheckboxWidget() override;

    void OnMouseEvent(CInputEvent& event) override;
    void Toggle();
    void ShowCheckState();
    bool IsChecked() const { return myChecked; }
    void SetClickMask(int mask) { myClickMask = mask; }

    CEventSignal<> Clicked;
    /// The new state (1 checked, 0 not).
    CEventSignal<bool> Changed;

private:
    void Init();

    int myClickMask = 1;
    bool myPressed = false;
    bool myChecked = false;
};
} // namespace tulk
