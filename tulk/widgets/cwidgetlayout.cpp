#include "tulk/widgets/cwidgetlayout.h"

#include "tulk/util/cexpressionevaluator.h"
#include "tulk/util/stringutils.h"
#include "tulk/widgets/cwidget.h"

#include <cmath>
#include <limits>

namespace tulk
{
namespace
{
std::string PutValues(const std::string& prefix, const CRect& rect, std::string text)
{
    text = ReplaceAll(prefix + ".x", std::to_string(rect.x), text);
    text = ReplaceAll(prefix + ".y", std::to_string(rect.y), text);
    text = ReplaceAll(prefix + ".w", std::to_string(rect.w), text);
    return ReplaceAll(prefix + ".h", std::to_string(rect.h), text);
}

int TruncateToInt(double value)
{
    // Converting a value outside the int range is undefined; a layout gets 0 instead.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0 ||
        value >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return static_cast<int>(value);
}
} // namespace

bool IsLayoutExpression(const std::string& text)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    if (trimmed.size() > 1 && (trimmed[0] == '-' || trimmed[0] == '+'))
        trimmed.erase(0, 1);
    return trimmed.find_first_not_of("1234567890.") != std::string::npos;
}

int EvaluateLayout(const std::string& expression, const CWidget* widget, const CWidget* parent)
{
    std::string text = expression;
    if (parent != nullptr)
        text = PutValues("parent", parent->GetRect(), text);
    if (widget != nullptr)
        text = PutValues("this", widget->GetRect(), text);
    return TruncateToInt(CExpressionEvaluator::Evaluate(text));
}

CRect EvaluateLayoutRect(const CWidgetLayout& layout, const CWidget* widget, const CWidget* parent)
{
    return CRect(EvaluateLayout(layout.x, widget, parent), EvaluateLayout(layout.y, widget, parent),
                 EvaluateLayout(layout.w, widget, parent), EvaluateLayout(layout.h, widget, parent));
}
} // namespace tulk
