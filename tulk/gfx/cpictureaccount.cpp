/*
 * Keeps each account's meters and the one current account that new pictures are charged to. Take,
 * in the header, asks Fits and on failure Refuse, while GiveBack undoes a take. CPictureCharge
 * pairs the two, so that what it took is given back when it is released, replaced or destroyed.
 * CPictureScope swaps the current account in and out, so scopes must end in the reverse order they
 * began.
 */
#include "tulk/gfx/cpictureaccount.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <utility>

namespace tulk
{
namespace
{
std::shared_ptr<CPictureAccount>& Current()
{
    // One current account for the whole program, empty until a scope sets one.
    static std::shared_ptr<CPictureAccount> current;
    return current;
}

/// The screen the game draws on when no screen surface is there (tests, tools).
constexpr int64_t DefaultScreenWidth = 800;
constexpr int64_t DefaultScreenHeight = 480;
} // namespace

CPictureAccount::CPictureAccount(std::string owner, const CLimits& limits) : myOwner(std::move(owner))
{
    myMeters[Held].limit = limits.held;
    myMeters[Shown].limit = limits.shown;
    myMeters[Painted].limit = limits.painted;
}

std::string CPictureAccount::DescribeLimit(Meter meter) const
{
    const std::string limit = std::to_string(myMeters[meter].limit);
    switch (meter)
    {
    case Held:
        return "pictures of more than " + limit + " pixels";
    case Shown:
        return "shown pictures covering more than " + limit + " pixels of screen";
    case Painted:
        return "strokes painting more than " + limit + " pixels";
    }
    return std::string();
}

bool CPictureAccount::Fits(Meter meter, int64_t pixels, const std::string* file)
{
    CMeter& counted = myMeters[meter];
    pixels = std::max<int64_t>(pixels, 0);
    // Compared as room left, so taken + pixels cannot overflow; negative pixels were made 0 above.
    if (pixels > counted.limit - counted.taken)
        return false;
    counted.taken += pixels;
    counted.peak = std::max(counted.peak, counted.taken);
    if (meter != Held)
        return true;
    if (file)
    {
        // A file's entry keeps its largest single take, not a sum, as the file's picture is held
        // once by all that show it.
        int64_t& most = myFilePeaks[*file];
        most = std::max(most, pixels);
    }
    else
    {
        myUnsharedTaken += pixels;
        myUnsharedPeak = std::max(myUnsharedPeak, myUnsharedTaken);
    }
    return true;
}

void CPictureAccount::Refuse(Meter meter, const std::string& what)
{
    // Counted on every refusal, logged only on the first of each meter.
    if (myMeters[meter].refusals++ == 0)
        LogLine(LogWarning, "[WARNING] " + myOwner + ": " + what + " is refused, as it would make " +
                                DescribeLimit(meter) + " (later refusals are not logged)");
}

void CPictureAccount::GiveBack(Meter meter, int64_t pixels, const std::string* file)
{
    CMeter& counted = myMeters[meter];
    pixels = std::max<int64_t>(pixels, 0);
    // Floored at 0; the peaks and the file entries are never lowered.
    counted.taken = std::max<int64_t>(counted.taken - pixels, 0);
    if (meter == Held && !file)
        myUnsharedTaken = std::max<int64_t>(myUnsharedTaken - pixels, 0);
}

const std::shared_ptr<CPictureAccount>& CPictureAccount::GetCurrent()
{
    return Current();
}

int64_t CPictureAccount::ShownArea(int64_t width, int64_t height)
{
    const CGfxSurface* screen = Gfx::GetScreen();
    const int64_t screenWidth = screen && screen->GetWidth() > 0 ? screen->GetWidth() : DefaultScreenWidth;
    const int64_t screenHeight =
        screen && screen->GetHeight() > 0 ? screen->GetHeight() : DefaultScreenHeight;
    // A 1000 x 300 picture on an 800 x 480 screen counts as 800 * 300 = 240000.
    return std::clamp<int64_t>(width, 0, screenWidth) * std::clamp<int64_t>(height, 0, screenHeight);
}

// The previous account is moved out before the new one goes in.
CPictureScope::CPictureScope(std::shared_ptr<CPictureAccount> account) : myPrevious(std::move(Current()))
{
    Current() = std::move(account);
}

CPictureScope::~CPictureScope()
{
    Current() = std::move(myPrevious);
}

CPictureCharge::CPictureCharge(CPictureCharge&& other) noexcept
    : myAccount(std::move(other.myAccount)), myMeter(other.myMeter), myPixels(other.myPixels),
      myFile(std::move(other.myFile))
{
    // The moved-from charge keeps no pixels and no account, so its Release gives nothing back.
    other.myPixels = 0;
}

CPictureCharge& CPictureCharge::operator=(CPictureCharge&& other) noexcept
{
    // Guards against self-move, where Release would give back the very charge being kept.
    if (this != &other)
    {
        Release();
        myAccount = std::move(other.myAccount);
        myMeter = other.myMeter;
        myPixels = other.myPixels;
        myFile = std::move(other.myFile);
        other.myPixels = 0;
    }
    return *this;
}

void CPictureCharge::Release()
{
    if (myAccount)
        myAccount->GiveBack(myMeter, myPixels, myFile.empty() ? nullptr : &myFile);
    myAccount.reset();
    myPixels = 0;
    myFile.clear();
}
} // namespace tulk
