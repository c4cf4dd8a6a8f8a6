/*
 * Places widgets either from layout expressions or from their parent's growth. SetLayout decides
 * whether the four texts are expressions. If they are, it keeps them and UpdateLayout evaluates
 * them again after each parent change; if not, UpdateLayout follows the widget's resize mode.
 * Expressions are evaluated after this.* and parent.* have been replaced with the rects' numbers.
 */
#include "tulk/widgets/cwidgetlayout.h"

#include "tulk/util/cexpressionevaluator.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/stringutils.h"
#include "tulk/widgets/cwidget.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace tulk
{
namespace
{
std::string PutValues(const std::string& prefix, const CRect& rect, std::string text)
{
    // Each name becomes its value as text; with a parent 400 wide, "parent.w - 20" becomes "400 -
    // 20".
    text = ReplaceAll(prefix + ".x", std::to_string(rect.x), text);
    text = ReplaceAll(prefix + ".y", std::to_string(rect.y), text);
    text = ReplaceAll(prefix + ".w", std::to_string(rect.w), text);
    return ReplaceAll(prefix + ".h", std::to_string(rect.h), text);
}

/// A plain number of a layout: stream extraction, so "1.5" gives 1 and blank text 0.
int ReadLayoutNumber(const std::string& text)
{
    std::istringstream stream(text);
    int value = 0;
    stream >> value;
    return value;
}

/// The parent's growth along one axis; an old size of 0 gives no factor to scale by, so that
/// axis keeps its place (a desktop sized for the first time leaves its children alone).
double GrowthFactor(int oldSize, int newSize)
{
    return oldSize == 0 ? 1.0 : double(newSize) / double(oldSize);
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
    // A lone "-" or "+" keeps its sign and so counts as an expression. "-12" becomes "12" and
    // counts as a number, while "1e3" counts as an expression because of its "e".
    if (trimmed.size() > 1 && (trimmed[0] == '-' || trimmed[0] == '+'))
        trimmed.erase(0, 1);
    return trimmed.find_first_not_of("1234567890.") != std::string::npos;
}

int EvaluateLayout(const std::string& expression, const CWidget* widget, const CWidget* parent)
{
    std::string text = expression;
    // The parent's values go in first, then the widget's own.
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

void CWidget::UpdateLayout(const CRect& oldParentRect)
{
    // A root widget has nothing to be placed against, so it keeps its rect.
    if (myParent == nullptr)
        return;
    if (myLayout)
    {
        // A stored layout takes precedence over the resize mode.
        const CRect placed = EvaluateLayoutRect(*myLayout, this, myParent);
        MoveBy(CPoint(placed.x - myRect.x, placed.y - myRect.y));
        Resize(placed.w, placed.h);
        return;
    }
    switch (GetResizeMode())
    {
    case ResizeScale:
        ScaleWithParent(oldParentRect, myParent->myRect);
        break;
    case ResizeKeepCentre:
        KeepCentreWithParent(oldParentRect, myParent->myRect);
        break;
    case ResizeKeepInside:
    {
        // The widget moves and resizes to whatever rect the parent's ClampChildRect returns.
        const CRect inside = myParent->ClampChildRect(myRect);
        MoveBy(CPoint(inside.x - myRect.x, inside.y - myRect.y));
        Resize(inside.w, inside.h);
        break;
    }
    default:
        break;
    }
}

void CWidget::ScaleWithParent(const CRect& oldParent, const CRect& newParent)
{
    const double scaleX = GrowthFactor(oldParent.w, newParent.w);
    const double scaleY = GrowthFactor(oldParent.h, newParent.h);
    const CRect relative = GetRelativeRect();
    // The position scales relative to the parent and the size scales directly, each truncated. A
    // parent going from 400 to 800 wide gives a factor of 2, so a relative x of 20 becomes 40 (a
    // move of 20) and a width of 160 becomes 320.
    const int newX = static_cast<int>(relative.x * scaleX);
    const int newY = static_cast<int>(relative.y * scaleY);
    const int newWidth = static_cast<int>(myRect.w * scaleX);
    const int newHeight = static_cast<int>(myRect.h * scaleY);
    MoveBy(CPoint(newX - relative.x, newY - relative.y));
    Resize(newWidth, newHeight);
}

void CWidget::KeepCentreWithParent(const CRect& oldParent, const CRect& newParent)
{
    const int centreX = myRect.x + myRect.w / 2;
    const int centreY = myRect.y + myRect.h / 2;
    const double scaleX = GrowthFactor(oldParent.w, newParent.w);
    const double scaleY = GrowthFactor(oldParent.h, newParent.h);
    // Only moves the widget: myRect's centre is multiplied by the growth factor and the widget
    // shifts by the truncated difference. A centre x of 300 with a factor of 1.5 moves it 150 to
    // the right, and the size stays.
    MoveBy(
        CPoint(static_cast<int>(scaleX * centreX - centreX), static_cast<int>(scaleY * centreY - centreY)));
}

void CWidget::SetLayout(const std::string& x, const std::string& y, const std::string& w,
                        const std::string& h)
{
    // A single expression among the four makes all four stored and evaluated, even plain numbers
    // such as "20".
    if (IsLayoutExpression(x) || IsLayoutExpression(y) || IsLayoutExpression(w) || IsLayoutExpression(h))
    {
        if (!myLayout)
            myLayout = std::make_unique<CWidgetLayout>();
        *myLayout = CWidgetLayout{x, y, w, h};
        SetRect(EvaluateLayoutRect(*myLayout, this, myParent));
        return;
    }
    // Dropping the stored layout hands later parent resizes back to the resize mode.
    myLayout.reset();
    SetRect(CRect(ReadLayoutNumber(x), ReadLayoutNumber(y), ReadLayoutNumber(w), ReadLayoutNumber(h)));
}

} // namespace tulk
