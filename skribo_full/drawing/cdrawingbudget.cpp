#include "skribo_full/drawing/cdrawingbudget.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cspritefactory.h"

#include <algorithm>

namespace
{
CDrawingBudget* ourCurrent = nullptr;

/// Charges each picture the graphics factory hands out while it is set.
class CBudgetAdmission : public tulk::IPictureAdmission
{
public:
    explicit CBudgetAdmission(CDrawingBudget::Use use)
        : myPrevious(tulk::Gfx::GetPictureAdmission()), myUse(use)
    {
        tulk::Gfx::SetPictureAdmission(this);
    }
    ~CBudgetAdmission() override { tulk::Gfx::SetPictureAdmission(myPrevious); }
    CBudgetAdmission(const CBudgetAdmission&) = delete;
    CBudgetAdmission& operator=(const CBudgetAdmission&) = delete;

    bool Admit(const std::string& file, const std::function<tulk::CPictureSize()>& measure) override
    {
        return CDrawingBudget::ChargePictureFile(file, measure, myUse);
    }

private:
    tulk::IPictureAdmission* myPrevious;
    CDrawingBudget::Use myUse;
};
} // namespace

CDrawingBudget::CDrawingBudget(Kind kind, int64_t picturePixelsSpent)
    : myPrevious(ourCurrent), myDry(kind == Dry || (ourCurrent != nullptr && ourCurrent->myDry)),
      myPicturePixels(picturePixelsSpent), mySpent(picturePixelsSpent > MaxPicturePixels)
{
    ourCurrent = this;
}

CDrawingBudget::~CDrawingBudget()
{
    ourCurrent = myPrevious;
}

std::string CDrawingBudget::DescribeOverrun() const
{
    if (myPicturePixels > MaxPicturePixels)
        return "pictures of more than " + std::to_string(MaxPicturePixels) + " pixels";
    return "strokes longer than " + std::to_string(int64_t(MaxStrokePixels)) + " pixels";
}

bool CDrawingBudget::ChargePicture(int64_t pixels)
{
    if (!ourCurrent)
        return true;
    if (!ourCurrent->mySpent)
        ourCurrent->myPicturePixels += pixels;
    ourCurrent->mySpent = ourCurrent->mySpent || ourCurrent->myPicturePixels > MaxPicturePixels;
    return !ourCurrent->mySpent && !ourCurrent->myDry;
}

bool CDrawingBudget::ChargeStroke(double pixels)
{
    if (!ourCurrent)
        return true;
    if (!ourCurrent->mySpent)
        ourCurrent->myStrokePixels += pixels;
    ourCurrent->mySpent = ourCurrent->mySpent || ourCurrent->myStrokePixels > MaxStrokePixels;
    return !ourCurrent->mySpent && !ourCurrent->myDry;
}

bool CDrawingBudget::ChargePictureFile(const std::string& file,
                                       const std::function<tulk::CPictureSize()>& measure, Use use)
{
    if (!ourCurrent)
        return true;
    if (ourCurrent->mySpent)
        return false;
    auto charged = ourCurrent->myChargedFiles.find(file);
    if (charged == ourCurrent->myChargedFiles.end())
    {
        charged = ourCurrent->myChargedFiles.emplace(file, measure()).first;
        ChargePicture(charged->second.Area());
    }
    if (use == Turning)
        ChargePicture(TurnedPixels(charged->second.width, charged->second.height));
    return !ourCurrent->mySpent && !ourCurrent->myDry;
}

int64_t CDrawingBudget::TurnedPixels(int64_t width, int64_t height)
{
    // A file's header may give sides of billions of pixels: the square is kept in range, far
    // past any budget.
    constexpr int64_t LongestSides = int64_t(1) << 31;
    const int64_t sides = std::clamp<int64_t>(width + height, 0, LongestSides);
    return sides * sides / 2;
}

tulk::CSprite* LoadChargedSprite(const std::string& fileName, CDrawingBudget::Use use)
{
    const CBudgetAdmission admission(use);
    return tulk::GetSpriteFactory().LoadSprite(fileName);
}
