#pragma once

#include "tulk/util/crect.h"

#include <string>

namespace tulk
{
class CWidget;

/// The expressions that place a widget relative to its parent, in the order x, y, w, h.
/// They may name this.x, this.y, this.w, this.h and parent.x, parent.y, parent.w, parent.h.
struct CWidgetLayout
{
    std::string x;
    std::string y;
    std::string w;
    std::string h;
};

/// Whether the text is more than a plain number: after trimming and dropping one leading
/// sign, it holds a character other than digits and the decimal point. Blank text is a number.
bool IsLayoutExpression(const std::string& text);
/// The expression with the parent's and then the widget's values put in (each when given),
/// evaluated and truncated toward zero; a result that is no finite int gives 0 (division by 0).
int EvaluateLayout(const std::string& expression, const CWidget* widget, const CWidget* parent);
CRect EvaluateLayoutRect(const CWidgetLayout& layout, const CWidget* widget, const CWidget* parent);
} // namespace tulk
