/*
 * Keeps one counted picture for each key. Show counts one more element in and makes the sprite
 * only when none is held. Hide counts one out, then either drops the entry or stamps the time, and
 * the timed watch lets it go LeaveMs later.
 */
#include "skribo_full/level/celementpictures.h"

namespace
{
/// How often the watch looks for faded pictures (milliseconds).
constexpr uint32_t WatchIntervalMs = 50;
} // namespace

CElementPictures::CElementPictures() : myWatch(*this)
{
    // The watch looks every 50 ms, so a faded picture is let go between LeaveMs and about LeaveMs
    // plus 50 ms after its last Hide.
    myWatch.SetInterval(WatchIntervalMs);
}

tulk::CSharedPtr<tulk::CSprite> CElementPictures::Show(const std::string& key, const Maker& make,
                                                       Showing& showing)
{
    // A new key gets an empty entry here, and `make` then fills it.
    CPicture& picture = myPictures[key];
    if (picture.elements > 0)
        showing = Showing::Shared;
    else if (picture.sprite.IsValid())
        showing = Showing::Revived;
    else
    {
        showing = Showing::Made;
        picture.sprite = make();
    }
    ++picture.elements;
    return picture.sprite;
}

bool CElementPictures::Hide(const std::string& key, bool fadeOut)
{
    const auto found = myPictures.find(key);
    if (found == myPictures.end())
        return true;
    CPicture& picture = found->second;
    // A Hide on a picture that is already fading takes the count to -1. The count is set back to 0
    // and its leave time starts again.
    if (--picture.elements > 0)
        return false;
    if (!fadeOut)
    {
        myPictures.erase(found);
        return true;
    }
    picture.elements = 0;
    myWatch.Start();
    picture.leftAt = myWatch.GetTime();
    return true;
}

void CElementPictures::LetGoFaded()
{
    const uint32_t now = myWatch.GetTime();
    for (auto it = myPictures.begin(); it != myPictures.end();)
    {
        // The unsigned difference still gives the elapsed time if the watch's counter wraps.
        if (it->second.elements == 0 && now - it->second.leftAt >= LeaveMs)
            it = myPictures.erase(it);
        else
            ++it;
    }
}
