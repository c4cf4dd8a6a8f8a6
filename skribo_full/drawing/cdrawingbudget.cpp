#include "skribo_full/drawing/cdrawingbudget.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cspritefactory.h"

namespace
{
CDrawingBudget* ourCurrent = nullptr;

/// Charges each picture the graphics factory hands out while it is set.
class CBudgetAdmission : public tulk::IPictureAdmission
{
public:
    CBudgetAdmission() : myPrevious(tulk::Gfx::GetPictureAdmission())
    {
        tulk::Gfx::SetPictureAdmission(this);
    }
    ~CBudgetAdmission() override { tulk::Gfx::SetPictureAdmission(myPrevious); }
    CBudgetAdmission(const CBudgetAdmission&) = delete;
    CBudgetAdmission& operator=(const CBudgetAdmission&) = delete;

    bool Admit(const std::string& file, const std::function<int64_t()>& measure) override
    {
        return CDrawingBudget::ChargePictureFile(file, measure);
    }

private:
    tulk::IPictureAdmission* myPrevious;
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

bool CDrawingBudget::ChargePictureFile(const std::string& file, const std::function<int64_t()>& measure)
{
    if (!ourCurrent)
        return true;
    if (ourCurrent->mySpent || !ourCurrent->myChargedFiles.insert(file).second)
        return !ourCurrent->mySpent && !ourCurrent->myDry;
    return ChargePicture(measure());
}

tulk::CSprite* LoadChargedSprite(const std::string& fileName)
{
    const CBudgetAdmission admission;
    return tulk::GetSpriteFactory().LoadSprite(fileName);
}
