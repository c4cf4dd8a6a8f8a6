#pragma once

#include "tulk/widgets/cwidget.h"

#include <memory>
#include <string>

namespace tulk
{
class CConsoleTextArea;
class CFont;

/// The developer console's log view: a widget that fills its parent but for the bottom 20
/// pixels and shows the console log sink's lines through a text area sprite, in the built-in
/// font, which it owns and lends to the sink while it lives.
class CConsoleWidget : public CWidget
{
public:
    /// Only the widget, without font or text area (the widget factory's default).
    CConsoleWidget();
    CConsoleWidget(CWidget* parent, const std::string& name);
    ~CConsoleWidget() override;

    /// None for the factory's default widget.
    CFont* GetFont() const { return myFont.get(); }
    CConsoleTextArea* GetTextArea() const;

private:
    std::unique_ptr<CFont> myFont;
};
} // namespace tulk
