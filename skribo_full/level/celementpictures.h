#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"

#include <functional>
#include <map>
#include <string>

/// The pictures several background elements of one level show alike, kept once: every element
/// shows the one background image at the same place, and elements read from one element file
/// show the same strokes there. Drawing one picture once for each of hundreds of elements cost
/// hundreds of screens a frame, and holding it once for each of them the level's picture budget,
/// for nothing any player could see. A picture is made when the first of its elements shows,
/// and faded out and let go when the last of them hides. Owned by the background handler;
/// emptied with the level.
class CElementPictures
{
public:
    using Maker = std::function<tulk::CSharedPtr<tulk::CSprite>()>;

    /// The picture under the key for one more element that shows it: made by `make` when none
    /// shows it (then `fresh` is set, and the caller shows it in). May be empty, as `make` gave.
    tulk::CSharedPtr<tulk::CSprite> Show(const std::string& key, const Maker& make, bool& fresh);
    /// One element less shows the picture under the key; true when it was the last one (the
    /// caller lets it go; later shows make it anew).
    bool Hide(const std::string& key);
    /// The elements that show the picture under the key now.
    int CountShowing(const std::string& key) const;
    void Clear() { myShown.clear(); }

private:
    struct CShown
    {
        tulk::CSharedPtr<tulk::CSprite> sprite;
        int elements = 0;
    };

    std::map<std::string, CShown> myShown;
};
