#pragma once

#include "tulk/platform/cworkguard.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace tulk
{
/// What the pictures made for one owner (a level) may hold and show, counted while they do:
/// the pixels they hold (pictures read from files, new buffers, their resized, turned and faded
/// copies, brush masks), and the screen area the shown ones cover, as each frame may have to
/// draw all of it. Pictures take their pixels when they are made and give them back when they
/// are freed; a sprite takes its area when it joins a layer and gives it back when it leaves.
///
/// The account current while a picture is made is the one it is charged to (CPictureScope
/// sets it), and a copy of a picture is charged to the account of the picture it is copied
/// from: a level's body turned while the screen is drawn is still the level's. Without an
/// account nothing is counted. An account is shared by what it charged: a picture may outlive
/// the level it was made for.
///
/// A picture read from a file is held once by everything that shows the file; its pixels are
/// also noted by file, apart from the rest (GetUnsharedPeak, GetFilePeaks), so that what several
/// reads of parts of a level held adds up to what the whole level's read would hold.
class CPictureAccount
{
public:
    enum Meter
    {
        /// Pixels the pictures hold.
        Held,
        /// Screen area the shown sprites cover, a picture larger than the screen as the screen.
        Shown,
        /// Pixels brush stamps paint: work, which no picture holds; the owner gives it back
        /// as time passes (a level earns its painting back with play).
        Painted,
    };
    static constexpr int MeterCount = 3;

    struct CLimits
    {
        int64_t held = 0;
        int64_t shown = 0;
        int64_t painted = 0;
    };

    /// `owner` names the account in its refusal lines ("level 'x.xml'").
    CPictureAccount(std::string owner, const CLimits& limits);
    CPictureAccount(const CPictureAccount&) = delete;
    CPictureAccount& operator=(const CPictureAccount&) = delete;

    /// Takes the pixels for a picture about to be made, or a sprite about to show; false past
    /// the meter's limit: nothing is taken, and the picture must not be made (or the sprite
    /// not shown). The first refusal of each meter is logged as one warning naming what was
    /// refused: `what` is a text, or a function that makes it, called only for that line (the
    /// pictures of a level are charged on its hot paths, as its bodies turn).
    /// `file` names the file a held picture was read from (null for any other).
    template <class What>
    bool Take(Meter meter, int64_t pixels, const What& what, const std::string* file = nullptr)
    {
        // Past the backstop of the work for the owner nothing more is made for it: the owner is
        // refused or ended, and says why itself.
        if (IsWorkStopped())
            return false;
        if (Fits(meter, pixels, file))
            return true;
        if constexpr (std::is_invocable_v<const What&>)
            Refuse(meter, what());
        else
            Refuse(meter, what);
        return false;
    }
    void GiveBack(Meter meter, int64_t pixels, const std::string* file = nullptr);

    int64_t GetTaken(Meter meter) const { return myMeters[meter].taken; }
    int64_t GetLimit(Meter meter) const { return myMeters[meter].limit; }
    /// The most the meter held at once since the account was made.
    int64_t GetPeak(Meter meter) const { return myMeters[meter].peak; }
    /// The most the held pictures not read from files held at once; and the most each file's
    /// picture held, by the file's name.
    int64_t GetUnsharedPeak() const { return myUnsharedPeak; }
    const std::map<std::string, int64_t>& GetFilePeaks() const { return myFilePeaks; }
    /// Some picture or sprite was refused.
    bool HasRefused(Meter meter) const { return myMeters[meter].refusals > 0; }
    int GetRefusals(Meter meter) const { return myMeters[meter].refusals; }
    /// What a refusal of the meter says was asked for: "pictures of more than 8000000 pixels".
    std::string DescribeLimit(Meter meter) const;
    const std::string& GetOwner() const { return myOwner; }

    /// The account new pictures are charged to; none outside every CPictureScope.
    static const std::shared_ptr<CPictureAccount>& GetCurrent();

    /// The screen area a shown picture of that size is counted as: a picture larger than the
    /// screen covers the screen.
    static int64_t ShownArea(int64_t width, int64_t height);

private:
    /// Takes the pixels when they fit; false (and nothing taken) when not.
    bool Fits(Meter meter, int64_t pixels, const std::string* file);
    /// Counts a refusal, logging the first of the meter.
    void Refuse(Meter meter, const std::string& what);

    struct CMeter
    {
        int64_t limit = 0;
        int64_t taken = 0;
        int64_t peak = 0;
        int refusals = 0;
    };

    std::string myOwner;
    CMeter myMeters[MeterCount];
    int64_t myUnsharedTaken = 0;
    int64_t myUnsharedPeak = 0;
    std::map<std::string, int64_t> myFilePeaks;
};

/// Makes an account (or none) the current one while it lives, then puts back the one before.
class CPictureScope
{
public:
    explicit CPictureScope(std::shared_ptr<CPictureAccount> account);
    ~CPictureScope();
    CPictureScope(const CPictureScope&) = delete;
    CPictureScope& operator=(const CPictureScope&) = delete;

private:
    std::shared_ptr<CPictureAccount> myPrevious;
};

/// Pixels taken from one account's meter, given back when the charge is replaced or goes.
/// Move-only; an empty charge holds nothing.
class CPictureCharge
{
public:
    CPictureCharge() = default;
    ~CPictureCharge() { Release(); }
    CPictureCharge(CPictureCharge&& other) noexcept;
    CPictureCharge& operator=(CPictureCharge&& other) noexcept;
    CPictureCharge(const CPictureCharge&) = delete;
    CPictureCharge& operator=(const CPictureCharge&) = delete;

    /// Gives back what is held, then takes `pixels` from the account's meter (CPictureAccount::
    /// Take, with `what`; `file` names the file a held picture was read from, empty for any
    /// other). Without an account it holds nothing and answers true; past the meter's limit it
    /// holds nothing and answers false.
    template <class What>
    bool Take(const std::shared_ptr<CPictureAccount>& account, CPictureAccount::Meter meter, int64_t pixels,
              const What& what, std::string file = std::string())
    {
        Release();
        if (!account)
            return true;
        if (!account->Take(meter, pixels, what, file.empty() ? nullptr : &file))
            return false;
        myAccount = account;
        myMeter = meter;
        myPixels = pixels;
        myFile = std::move(file);
        return true;
    }
    /// Gives back what is held.
    void Release();
    int64_t GetPixels() const { return myPixels; }

private:
    std::shared_ptr<CPictureAccount> myAccount;
    CPictureAccount::Meter myMeter = CPictureAccount::Held;
    int64_t myPixels = 0;
    std::string myFile;
};
} // namespace tulk
