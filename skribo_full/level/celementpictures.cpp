#include "skribo_full/level/celementpictures.h"

tulk::CSharedPtr<tulk::CSprite> CElementPictures::Show(const std::string& key, const Maker& make, bool& fresh)
{
    CShown& shown = myShown[key];
    fresh = shown.elements == 0;
    if (fresh)
        shown.sprite = make();
    ++shown.elements;
    return shown.sprite;
}

bool CElementPictures::Hide(const std::string& key)
{
    const auto found = myShown.find(key);
    if (found == myShown.end())
        return true;
    if (--found->second.elements > 0)
        return false;
    myShown.erase(found);
    return true;
}

int CElementPictures::CountShowing(const std::string& key) const
{
    const auto found = myShown.find(key);
    return found == myShown.end() ? 0 : found->second.elements;
}
