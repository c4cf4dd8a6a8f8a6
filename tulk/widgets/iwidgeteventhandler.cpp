/*
 * Holds the UI's shared pointer-routing state: the focus, hover and keyboard widgets, and the list
 * of handlers that get pointer events, such as a window being dragged. A handler's destructor
 * takes it off that list and clears the keyboard widget when that widget was this handler.
 */
#include "tulk/widgets/iwidgeteventhandler.h"

#include "tulk/util/cwalksafelist.h"
#include "tulk/widgets/cwidget.h"

namespace tulk
{
namespace
{
CWidget* theFocusWidget = nullptr;
CWidget* theHoverWidget = nullptr;
CWidget* theKeyboardWidget = nullptr;
// The keyboard widget seen as its handler base, taken while it is whole: the base's
// destructor runs after the widget part is gone and compares against this one.
IWidgetEventHandler* theKeyboardHandler = nullptr;

CWalkSafeList<IWidgetEventHandler*>& PointerEventListeners()
{
    static CWalkSafeList<IWidgetEventHandler*> listeners;
    return listeners;
}
} // namespace

IWidgetEventHandler::~IWidgetEventHandler()
{
    RemovePointerEventListener(this);
    if (theKeyboardHandler == this)
        SetKeyboardWidget(nullptr);
}

CWidget* GetFocusWidget()
{
    return theFocusWidget;
}

void SetFocusWidget(CWidget* widget)
{
    // Only stored; deleting the widget does not clear it here.
    theFocusWidget = widget;
}

CWidget* GetHoverWidget()
{
    return theHoverWidget;
}

void SetHoverWidget(CWidget* widget)
{
    theHoverWidget = widget;
}

CWidget* GetKeyboardWidget()
{
    return theKeyboardWidget;
}

void SetKeyboardWidget(CWidget* widget)
{
    theKeyboardWidget = widget;
    // The conversion to the base pointer happens while the widget is whole; null stays null.
    theKeyboardHandler = widget;
}

void AddPointerEventListener(IWidgetEventHandler* handler)
{
    // Null handlers are never added.
    if (handler != nullptr)
        PointerEventListeners().AppendUnique(handler);
}

void RemovePointerEventListener(IWidgetEventHandler* handler)
{
    PointerEventListeners().Remove(handler);
}

void NotifyPointerEventListeners(CInputEvent& event)
{
    // Every listener is passed the same event object, so a change one listener makes to it reaches
    // those called after it.
    PointerEventListeners().ForEach([&event](IWidgetEventHandler* handler) { handler->OnMouseEvent(event); });
}

bool IsPointerEventListener(const IWidgetEventHandler* handler)
{
    return PointerEventListeners().Contains(const_cast<IWidgetEventHandler*>(handler));
}
} // namespace tulk
