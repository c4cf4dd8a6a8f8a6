#pragma once

#include "tulk/widgets/cbuttonwidget.h"

namespace tulk
{
/// A button whose signals carry its identifier as the last value, with four more signals
/// for over, out, press and release. Unlike the plain button, every press with a click
/// button is reported, and a release both clicks and ends a drag.
///
/// Its Clicked, Dragged and DoubleClicked take the identifier and hide the plain button's
/// signals of the same names, which it never emits: connect through this class.
class CModifiedButtonWidget : public CButtonWidget
{
public:
    CModifiedButtonWidget() = default;
    CModifiedButtonWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                          const std::string& spriteFile, int identifier);
    ~CModifiedButtonWidget() override;

    void OnMouseEvent(CInputEvent& event) override;
    int GetIdentifier() const { return myIdentifier; }

    CEventSignal<int> Clicked;
    CEventSignal<int, int, int> Dragged;
    CEventSignal<int> DoubleClicked;
    CEventSignal<int> PointerOver;
    CEventSignal<int> PointerOut;
    CEventSignal<int> Pressed;
    CEventSignal<int> Released;

private:
    void OnPress(const CInputEvent& event);
    void OnRelease(const CInputEvent& event);

    int myIdentifier = 0;
};
} // namespace tulk
