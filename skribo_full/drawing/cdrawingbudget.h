#pragma once

#include "tulk/gfx/cgfxfactory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace tulk
{
class CSprite;
}

/// The painting one level may ask for while it is read: the area of its pictures and the
/// length of its strokes. A drawing's picture is as big as its strokes' box and is painted
/// stamp by stamp along them, so a shared level with a few far points could ask for gigabytes
/// and minutes. While a budget is open (a level reader opens one around its reading), every
/// picture and stroke made is charged to it, and so is every picture file the level names for
/// its bodies, stars and pins (LoadChargedSprite). A body that turns holds a turned copy of its
/// picture besides, up to TurnedPixels of it: each such body's is charged too, as the copies
/// are never shared. Once the budget is spent, later pictures are made empty and strokes
/// are not painted, and the reader refuses the level.
///
/// The limits are many times what the game's own levels use (under one and a half million
/// pixels of pictures and turned copies, and under ten thousand pixels of strokes each): half a
/// dozen bodies drawn the size of the screen fit. A level at the limits still loads within a
/// second, its pictures and their turned copies in 32 MB.
class CDrawingBudget
{
public:
    static constexpr int64_t MaxPicturePixels = 8000000;
    static constexpr double MaxStrokePixels = 500000.0;

    /// Whether a picture is shown by an object that turns (a body): such an object holds a
    /// turned copy of its own, charged to it.
    enum Use
    {
        Still,
        Turning,
    };

    /// A budget that only counts: while it, or a budget opened inside it, is current, no
    /// picture is made and nothing is painted (a level is read only to learn whether it fits).
    enum Kind
    {
        Painting,
        Dry,
    };

    /// Becomes the current budget, with the picture area already spent (the pictures a level
    /// was read with, when its scripts add more); the one before comes back when this one goes.
    /// Inside a dry budget every budget is dry.
    explicit CDrawingBudget(Kind kind = Painting, int64_t picturePixelsSpent = 0);
    ~CDrawingBudget();
    CDrawingBudget(const CDrawingBudget&) = delete;
    CDrawingBudget& operator=(const CDrawingBudget&) = delete;

    bool IsSpent() const { return mySpent; }
    /// The picture area charged so far, the area given at the start included.
    int64_t GetPicturePixels() const { return myPicturePixels; }
    /// What the level asked for beyond the budget, for the reader's refusal.
    std::string DescribeOverrun() const;

    /// Charges a picture of that many pixels to the current budget; false when the budget is
    /// (now) spent or dry: the picture must not be made. Always true without a budget.
    static bool ChargePicture(int64_t pixels);
    /// Charges painting along that many pixels of stroke; false when the budget is spent or
    /// dry: nothing is painted.
    static bool ChargeStroke(double pixels);
    /// Charges a loaded picture by the file it comes from (one text for every spelling of the
    /// file): once while the budget lives, however many objects of the level show it and
    /// whether or not it was held before; and, for an object that turns, its turned copy each
    /// time. `measure` answers its size; it is asked only at the file's first charge, and not
    /// at all once the budget is spent. Answers as ChargePicture.
    static bool ChargePictureFile(const std::string& file, const std::function<tulk::CPictureSize()>& measure,
                                  Use use = Still);
    /// The most pixels a turned copy of a picture of that size holds: turned by 45 degrees, a
    /// square whose side is (width + height) / sqrt(2).
    static int64_t TurnedPixels(int64_t width, int64_t height);

private:
    CDrawingBudget* myPrevious;
    bool myDry;
    int64_t myPicturePixels = 0;
    double myStrokePixels = 0.0;
    bool mySpent = false;
    /// The files charged so far, with their sizes.
    std::unordered_map<std::string, tulk::CPictureSize> myChargedFiles;
};

/// A sprite from the sprite factory, owned by the caller, whose pictures are charged to the
/// current budget (ChargePictureFile) for that use: the pictures a level names. A picture the
/// budget refuses is the null image, so the sprite is there and draws nothing; without a
/// budget, the sprite is as the factory makes it.
tulk::CSprite* LoadChargedSprite(const std::string& fileName,
                                 CDrawingBudget::Use use = CDrawingBudget::Still);
