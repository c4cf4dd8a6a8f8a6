/*
 * Builds each level's picture account with the CDrawingBudget bounds and reports the first bound a
 * refused account passed. It also charges brush stamps to the painting meter and refills that
 * meter as game time passes.
 */
#include "skribo_full/drawing/cdrawingbudget.h"

#include "tulk/gfx/cbrush.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<tulk::CPictureAccount> CDrawingBudget::NewLevelAccount(const std::string& levelName)
{
    return std::make_shared<tulk::CPictureAccount>(
        "level '" + levelName + "'",
        tulk::CPictureAccount::CLimits{MaxPicturePixels, MaxShownPixels, MaxPaintedPixels});
}

std::string CDrawingBudget::DescribeOverrun(const tulk::CPictureAccount& account)
{
    // The meters are checked in a fixed order. When several have refused, the reason reported is
    // held pixels first, then shown pixels, then painted pixels.
    for (const tulk::CPictureAccount::Meter meter :
         {tulk::CPictureAccount::Held, tulk::CPictureAccount::Shown, tulk::CPictureAccount::Painted})
    {
        if (account.HasRefused(meter))
            return account.DescribeLimit(meter);
    }
    return std::string();
}

bool CDrawingBudget::ChargeStamps(double stamps, const tulk::CBrush& brush)
{
    const std::shared_ptr<tulk::CPictureAccount>& account = tulk::CPictureAccount::GetCurrent();
    if (!account)
        return true;
    // The reach is the diagonal of the brush's largest image: the square a turned stamp covers.
    const double side = std::max(1.0, double(brush.GetReach().x));
    // Example: 100 stamps of a brush whose reach x is 20 charge 100 * 20 * 20 = 40000 pixels. A
    // negative count charges nothing, and a reach under 1 counts as 1.
    const double pixels = std::max(0.0, stamps) * side * side;
    // Values past about 9e18 would overflow the cast to int64_t, so they are clamped to INT64_MAX
    // instead.
    const int64_t charged = pixels < 9.0e18 ? int64_t(std::ceil(pixels)) : INT64_MAX;
    return account->Take(tulk::CPictureAccount::Painted, charged,
                         [stamps] { return "a stroke of " + std::to_string(int64_t(stamps)) + " stamps"; });
}

void CDrawingBudget::RefillPainting(tulk::CPictureAccount* account, int milliseconds)
{
    if (account && milliseconds > 0)
        account->GiveBack(tulk::CPictureAccount::Painted, PaintedPixelsPerSecond * milliseconds / 1000);
}
