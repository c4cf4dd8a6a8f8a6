#pragma once

#include "tulk/widgets/cwidget.h"

#include <functional>
#include <set>

namespace tulk
{
/// The widget behind a modal screen (the pop-ups, a menu over the game or the editor) that
/// covers the whole desktop while that screen lives: a pointer event that misses the screen's
/// own widgets ends here, the game objects of the mouse listener registry hear no press, and it
/// holds the keyboard whenever no widget in front of it does, which keeps the game's key
/// bindings quiet (the UI's key guard). It answers Escape and Return itself with its owner's
/// actions, once a press: the repeats of a held key, and a key that was already down when the
/// shield came, do nothing. Lives in the desktop's tree; its owner deletes it.
class CModalShield : public CWidget
{
public:
    static constexpr const char* WidgetName = "modal_shield";
    using CAction = std::function<void()>;

    /// In front of every widget on the desktop so far: the owner makes its screen's widgets
    /// afterwards, in front of the shield. Holds the registry's presses. Either action may be
    /// empty; a key without one does nothing.
    explicit CModalShield(CAction onEscape, CAction onReturn = CAction());
    /// Lets the registry's presses through again (unless another shield still holds them).
    ~CModalShield() override;

    /// A tap here leaves the focus where it is: a field in front keeps the keys, and no
    /// widget beneath gets them.
    void HandleEvent(CInputEvent& event) override;
    void OnKeyEvent(CInputEvent& event) override;
    /// Takes the keyboard unless a widget in front of the shield (a field of the screen it
    /// guards) holds it. The owner calls it again at each update: a field that went took the
    /// keyboard along.
    void HoldKeyboard();

private:
    /// Whether the widget lies in a desktop child that comes before the shield.
    bool IsInFront(const CWidget& widget) const;

    CAction myOnEscape;
    CAction myOnReturn;
    /// The keys down now, as far as the shield has heard; a key-down of one of them is a repeat.
    std::set<int> myHeldKeys;
};
} // namespace tulk
