#include "skribo_full/drawing/cdrawingbudget.h"

namespace
{
CDrawingBudget* ourCurrent = nullptr;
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
