/*
 * Builds the sea view: the sea drawing is painted into a sprite, then each island gets a button
 * made of its picture and, when the counted stars fall short, a lock picture. Visibility is kept
 * by alpha rather than by removing sprites. Hide and Show switch every sprite between 0 and 255
 * and drop or recreate the button input, and sprites built while inactive start transparent. A
 * click passes only if the stars counted at click time suffice, and then it records the island and
 * hides the view. Update steps the menu effects in fixed 16 ms ticks and feeds input only while
 * the view is shown.
 */
#include "skribo_full/map/cislandselector.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cislandcameras.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
tulk::CSharedPtr<tulk::CSprite> LoadPicture(const std::string& file)
{
    tulk::CSprite* sprite = tulk::GetSpriteFactory().LoadSprite(file);
    // The factory answers an empty sprite for a file it cannot read: that is no picture.
    if (sprite != nullptr && sprite->IsEmpty())
    {
        delete sprite;
        sprite = nullptr;
    }
    return tulk::CSharedPtr<tulk::CSprite>(sprite);
}

/// The lock that shows how many stars open the island ("map_star_lock_6.xml") when the data
/// has one, else the plain lock.
std::string LockFileFor(int starAmount)
{
    const std::string numbered =
        std::string(CIslandSelector::NumberedLockStem) + std::to_string(starAmount) + ".xml";
    return tulk::GetResourceArchive().Open(numbered) ? numbered : std::string(CIslandSelector::LockFile);
}
} // namespace

void IslandEntry::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "island_id", myIslandId);
    tulk::SerializeAttribute(serializer, "star_amount", myStarAmount);
    tulk::SerializeElement(serializer, "ImageFile", myImageFile);
    tulk::SerializeObject(serializer, "GfxPosition", myPosition);
    tulk::SerializeObject(serializer, "LockPosition", myLockPosition);
}

CIslandSelector::CIslandSelector(CXmlFileCache* documents, CDrawingFileCache* drawings)
    : myDocumentCache(documents), myDrawingCache(drawings)
{
}

CIslandSelector::~CIslandSelector()
{
    myInput.reset();
    myButtons.Clear();
}

int CIslandSelector::CountStars()
{
    return GetLevelList().CountListedStars();
}

void CIslandSelector::LoadIslandData(const std::string& filename)
{
    if (myDocumentCache != nullptr)
    {
        const CXmlFileEntry& file = myDocumentCache->GetFile(filename);
        if (file.myDocument.IsValid())
        {
            myIslands.clear();
            for (tulk::CXmlNode* child = file.myDocument->GetFirstChild(); child;
                 child = child->GetNextSibling())
            {
                if (child->GetName() != "IslandEntry")
                    continue;
                myIslands.emplace_back();
                tulk::XmlReadNode(child, myIslands.back());
            }
        }
    }
    BuildIslands();
}

void CIslandSelector::BuildIslands()
{
    // The input is dropped before the buttons are cleared, since it holds a pointer to the button
    // list.
    myInput.reset();
    myButtons.Clear();
    myIslandSprites.clear();
    mySeaSprites.clear();
    CreateSeaDrawing();
    // The stars are counted once for the whole build, and every lock uses this count.
    const int stars = CountStars();
    for (size_t i = 0; i < myIslands.size(); ++i)
    {
        const IslandEntry& island = myIslands[i];
        tulk::CSharedPtr<tulk::CSprite> picture = LoadPicture(island.myImageFile);
        if (!picture.IsValid())
        {
            picture = LoadPicture(island.myImageFile);
            if (!picture.IsValid())
                continue;
            picture->MoveTo(island.myPosition.x, island.myPosition.y);
        }
        auto* collection = new tulk::CSpriteCollection();
        tulk::CSharedPtr<tulk::CSprite> group(collection);
        const tulk::CRect place = picture->GetRect();
        tulk::CSharedPtr<tulk::CSprite> lock;
        // An island needing 10 stars with 8 counted gets a lock; with 10 counted it does not.
        if (stars < island.myStarAmount)
        {
            lock = tulk::CSharedPtr<tulk::CSprite>(
                tulk::GetSpriteFactory().LoadSprite(LockFileFor(island.myStarAmount)));
            if (lock.IsValid())
            {
                // The lock's offset is added to the picture's corner, then truncated to whole
                // pixels: a corner of (100, 40) with an offset of (12.6, 5.2) puts the lock at
                // (112, 45).
                lock->MoveTo(static_cast<int>(static_cast<float>(place.x) + island.myLockPosition.x),
                             static_cast<int>(static_cast<float>(place.y) + island.myLockPosition.y));
                lock->SetZ(LockDepth);
                if (myInactive)
                    lock->SetAlpha(0);
                myIslandSprites.push_back(lock);
            }
        }
        picture->SetZ(PictureDepth);
        // The button area is the picture's rectangle scaled by the picture's scale, so a 200 by
        // 100 picture at scale 0.5 covers 100 by 50.
        collection->SetRect(tulk::CRect(place.x, place.y, static_cast<int>(place.w * picture->GetScaleX()),
                                        static_cast<int>(place.h * picture->GetScaleY())));
        collection->AddSprite(picture);
        if (lock.IsValid())
            collection->AddSprite(lock);
        if (myInactive)
            picture->SetAlpha(0);
        myIslandSprites.push_back(picture);
        collection->SetFollowsView(true);
        // The button remembers its position in myIslands, which the click handler gets back as its
        // index.
        CMapButton* button = myButtons.AddButton(group);
        button->myIndex = static_cast<int>(i);
    }
    myButtons.ConnectClicked([this](int index) { OnIslandButtonClicked(index); });
    if (!myInactive)
        myInput = std::make_unique<CMapButtonInput>(&myButtons);
}

void CIslandSelector::OnIslandButtonClicked(int index)
{
    if (index < 0 || index >= static_cast<int>(myIslands.size()))
        return;
    // Judged by the count now: a lock opened since the view was built already lets it pass.
    if (myIslands[static_cast<size_t>(index)].myStarAmount > CountStars())
        return;
    myPickedIsland = myIslands[static_cast<size_t>(index)].myIslandId;
    Hide();
}

void CIslandSelector::SetAlphaOfAll(unsigned char alpha)
{
    for (const tulk::CSharedPtr<tulk::CSprite>& sprite : mySeaSprites)
        if (sprite.IsValid())
            sprite->SetAlpha(alpha);
    for (const tulk::CSharedPtr<tulk::CSprite>& sprite : myIslandSprites)
        if (sprite.IsValid())
            sprite->SetAlpha(alpha);
}

void CIslandSelector::Hide()
{
    if (myInactive)
        return;
    myInactive = true;
    SetAlphaOfAll(0);
    myInput.reset();
}

void CIslandSelector::Show()
{
    if (!myInactive)
        return;
    myInactive = false;
    SetAlphaOfAll(255);
    myInput = std::make_unique<CMapButtonInput>(&myButtons);
}

void CIslandSelector::Update()
{
    const uint32_t now = myTimer.GetTime();
    // Unsigned subtraction keeps this check right across timer wraparound. However late the tick
    // comes, the effects advance by one fixed step.
    if (now - myLastEffectsTime > EffectStepMs)
    {
        myLastEffectsTime = now;
        myEffects.Update(EffectStepMs);
    }
    if (!myInactive && myInput)
        myInput->Update();
}

void CIslandSelector::CreateSeaDrawing()
{
    // Cleared first, so any early return leaves the selector without a sea drawing.
    mySeaDrawing = nullptr;
    // The file must give a valid document before a drawing entry is made for it.
    if (myDrawingCache == nullptr || !myDrawingCache->GetFile(SeaDrawingFile).myDocument.IsValid())
        return;
    CDrawingFileEntry& entry = myDrawingCache->GetDrawing(SeaDrawingFile);
    if (!entry.myDrawing || entry.myDrawing->IsEmpty())
        return;
    mySeaDrawing = entry.myDrawing.get();
    const tulk::CVector2 corner = mySeaDrawing->GetMinCorner();
    // The drawing is shrunk about its minimum corner, painted, then scaled back by the inverse so
    // the cached drawing keeps its size. A drawing 1000 wide is painted about 292 wide.
    mySeaDrawing->Scale(tulk::CVector2(SeaDrawingScale, SeaDrawingScale), corner);
    mySeaDrawing->UpdateBounds();
    tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(mySeaDrawing);
    const float back = 1.0f / SeaDrawingScale;
    mySeaDrawing->Scale(tulk::CVector2(back, back), corner);
    mySeaDrawing->UpdateBounds();
    if (!sprite.IsValid())
        return;
    const tulk::CRect rect = sprite->GetRect();
    // The sprite is enlarged by the same inverse, so 292 pixels wide becomes about 998, and it is
    // placed at the drawing's corner.
    sprite->Resize(static_cast<int>(rect.w * back), static_cast<int>(rect.h * back));
    sprite->MoveTo(static_cast<int>(corner.x), static_cast<int>(corner.y));
    sprite->SetZ(SeaDepth);
    sprite->SetFollowsView(true);
    if (myInactive)
        sprite->SetAlpha(0);
    mySeaSprites.push_back(sprite);
}

void CIslandSelector::MarkSeaDrawingModified()
{
    if (mySeaDrawing == nullptr || myDrawingCache == nullptr)
        return;
    // This only marks the cache entry; the file is written when the drawing cache saves.
    myDrawingCache->GetDrawing(SeaDrawingFile).myModified = true;
}

void CIslandSelector::SetDrawingActive(bool on)
{
    if (myInput)
    {
        // Drawing turns off button input and clears any hover highlight; edge scrolling of the
        // shared cameras is turned off along with it.
        myInput->myEnabled = !on;
        if (on)
            myButtons.ResetHover();
    }
    if (myCameras)
        myCameras->myEdgeScroll = !on;
}
