#pragma once

#include "tulk/widgets/clifetoken.h"
#include "tulk/widgets/cwidget.h"

namespace tulk
{
/// A screen's hold on a widget that lives in the widget tree: the tree owns the widget (its
/// parent deletes it, and the UI task's Exit deletes the whole desktop), the screen deletes it
/// when it closes. The handle watches the widget, so it answers none, and deletes nothing,
/// once someone else has deleted it.
template <class T> class CWidgetHandle
{
public:
    CWidgetHandle() = default;
    CWidgetHandle(const CWidgetHandle&) = delete;
    CWidgetHandle& operator=(const CWidgetHandle&) = delete;
    /// The widget stays: a screen that goes deletes its widgets on purpose.
    ~CWidgetHandle() = default;

    /// Deletes the widget held so far (when it still lives) and holds the new one.
    void Reset(T* widget)
    {
        Delete();
        myWidget = widget;
        if (widget != nullptr)
            myWatch = widget->Watch();
    }
    /// Deletes the widget when it still lives; the handle is empty afterwards.
    void Delete()
    {
        static_assert(sizeof(T) > 0, "a widget is deleted where its class is complete");
        T* widget = Get();
        myWidget = nullptr;
        myWatch = CLifeToken::CWatch();
        delete widget;
    }
    /// None when empty or when the widget was deleted elsewhere.
    T* Get() const { return myWidget != nullptr && myWatch.IsAlive() ? myWidget : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* myWidget = nullptr;
    CLifeToken::CWatch myWatch;
};
} // namespace tulk
