#pragma once

namespace tulk
{
class CInputEvent;
class CWidget;

/// Receives widget events: HandleEvent routes them, the On... hooks react to them. Leaving
/// the pointer-event listeners and the keyboard is automatic on destruction.
class IWidgetEventHandler
{
public:
    IWidgetEventHandler() = default;
    IWidgetEventHandler(const IWidgetEventHandler&) = delete;
    IWidgetEventHandler& operator=(const IWidgetEventHandler&) = delete;
    virtual ~IWidgetEventHandler();

    virtual void HandleEvent(CInputEvent& event) = 0;
    /// Pointer events 1 to 5 delivered to this handler.
    virtual void OnMouseEvent(CInputEvent&) {}
    /// Key events 6 and 7.
    virtual void OnKeyEvent(CInputEvent&) {}
    /// Focus events 8 and 9.
    virtual void OnFocusEvent(CInputEvent&) {}
};

/// The widget that last gained focus, the one that last got a routed pointer event and the
/// one that receives key events. Owned by nobody; a widget clears them when it is destroyed.
CWidget* GetFocusWidget();
void SetFocusWidget(CWidget* widget);
CWidget* GetHoverWidget();
void SetHoverWidget(CWidget* widget);
CWidget* GetKeyboardWidget();
void SetKeyboardWidget(CWidget* widget);

/// Pointer capture: a listed handler gets every pointer event wherever the pointer is (a
/// dragged button or window). The list keeps insertion order and no duplicates; a handler
/// may add or remove itself or others during a notification, and one removed before its
/// turn is not called.
void AddPointerEventListener(IWidgetEventHandler* handler);
void RemovePointerEventListener(IWidgetEventHandler* handler);
void NotifyPointerEventListeners(CInputEvent& event);
bool IsPointerEventListener(const IWidgetEventHandler* handler);
} // namespace tulk
