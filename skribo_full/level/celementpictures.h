#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

/// The pictures the background elements of one level show, each kept once under a key: every
/// element shows the one background image at the same place, elements read from one element
/// file show the same strokes there, and an element read from the level shows strokes of its
/// own. Drawing one picture once for each of hundreds of elements cost hundreds of screens a
/// frame, and holding it once for each of them the level's picture budget, for nothing any
/// player could see. A picture is made when the first of its elements shows; when the last of
/// them hides it fades out and is kept for the fade (LeaveMs), and a show meanwhile takes it
/// back: a sign that blinks fades in and out one picture rather than painting a new one each
/// time. Owned by the background handler; emptied with the level's elements.
class CElementPictures
{
public:
    /// How long a picture no element shows is kept (milliseconds): its fade-out, a little more.
    static constexpr uint32_t LeaveMs = 1150;

    /// What a show found under its key.
    enum class Showing
    {
        /// Shown already for another element.
        Shared,
        /// Made now (the caller shows it in).
        Made,
        /// Taken back while it faded out (the caller fades it in again).
        Revived,
    };
    using Maker = std::function<tulk::CSharedPtr<tulk::CSprite>()>;

    CElementPictures();
    CElementPictures(const CElementPictures&) = delete;
    CElementPictures& operator=(const CElementPictures&) = delete;

    /// The picture under the key for one more element that shows it, made by `make` when there
    /// is none; may be empty, as `make` gave. `showing` tells what was found.
    tulk::CSharedPtr<tulk::CSprite> Show(const std::string& key, const Maker& make, Showing& showing);
    /// One element less shows the picture under the key; true when it was the last one: with
    /// `fadeOut` the caller fades it out, and it is let go LeaveMs later unless shown again
    /// meanwhile; without, it is let go at once.
    bool Hide(const std::string& key, bool fadeOut);
    /// Lets go of every picture at once.
    void Clear() { myPictures.clear(); }

private:
    struct CPicture
    {
        tulk::CSharedPtr<tulk::CSprite> sprite;
        int elements = 0;
        /// The watch's time when its last element hid it.
        uint32_t leftAt = 0;
    };

    /// Lets go of the pictures whose fade is over.
    class CLeaveWatch : public tulk::CTimedTask
    {
    public:
        explicit CLeaveWatch(CElementPictures& pictures) : myPictures(pictures) {}
        void OnTimer() override { myPictures.LetGoFaded(); }

    private:
        CElementPictures& myPictures;
    };

    void LetGoFaded();

    std::map<std::string, CPicture> myPictures;
    CLeaveWatch myWatch;
};
