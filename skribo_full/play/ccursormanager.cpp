#include "skribo_full/play/ccursormanager.h"

#include "skribo_full/options/coptions.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/xml/ctypedvalue.h"

namespace
{
constexpr unsigned char ShownAlpha = 255;
constexpr unsigned char HiddenAlpha = 0;
/// Image parameter that takes a tint colour.
constexpr int TintParameter = 129;

/// Where each picture's hot pixel lies, as the offset from the pointer to the picture's
/// top-left corner: the pen's tip at the bottom-left, the balls' centres.
constexpr int DrawHotspotX = 0;
constexpr int DrawHotspotY = -31;
constexpr int KickBallHotspotX = -9;
constexpr int KickBallHotspotY = -10;
constexpr int CantKickBallHotspotX = -10;
constexpr int CantKickBallHotspotY = -15;

/// A pointer picture: the game's, made outside any level's picture account (the manager may be
/// made first while a level's frame runs).
tulk::CSharedPtr<tulk::CSprite> LoadHiddenSprite(const char* fileName)
{
    const tulk::CPictureScope gamePictures(nullptr);
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(fileName));
    if (sprite.IsValid())
        sprite->SetAlpha(HiddenAlpha);
    return sprite;
}

void ShowSystemPointer(bool show)
{
    tulk::ICursorHandler* handler = tulk::GetInputDispatcher().GetCursorHandler();
    if (!handler)
        return;
    if (show)
        handler->ShowCursor();
    else
        handler->HideCursor();
}

void PlayOn(const tulk::CSharedPtr<tulk::CSprite>& sprite, const std::string& animation)
{
    if (sprite.IsValid())
        sprite->PlayAnimation(animation);
}

/// A press or release reaches a picture only when it has frames to show for it: an empty
/// animation would take the place of the tool's (pin, rope, erase) before its frame is shown,
/// and the pointer would keep the pen.
void PlayButtonEvent(const tulk::CSharedPtr<tulk::CSprite>& sprite, const std::string& event)
{
    const auto* animated = dynamic_cast<const tulk::CAnimatedSprite*>(sprite.Get());
    const tulk::CSpriteAnimation* animation = animated ? animated->FindAnimation(event) : nullptr;
    if (animation && animation->GetFrameCount() > 0)
        PlayOn(sprite, event);
}
} // namespace

CCursorManager::CCursorManager()
    : myDrawSprite(LoadHiddenSprite("data/gfx/cursor_draw.xml")),
      myColorSprite(LoadHiddenSprite("data/gfx/cursor_color.xml")),
      myKickballSprite(LoadHiddenSprite("data/gfx/cursor_kickball.xml")),
      myCantKickballSprite(LoadHiddenSprite("data/gfx/cursor_cantkickball.xml"))
{
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
}

CCursorManager::~CCursorManager()
{
    if (tulk::CMouseListenerRegistry::SingletonExists())
        tulk::GetMouseListenerRegistry().Unregister(this);
}

void CCursorManager::SetCursor(int id)
{
    if (!GetGameOptions().GetGameplay().customCursorsInUse || id == myCursorId)
        return;
    if (myCursorId == NormalArrow)
        ShowSystemPointer(false);
    else if (myCursorId == Draw)
        myOverlaySprite.Release();
    switch (id)
    {
    case NormalArrow:
        ShowSystemPointer(true);
        DropCursorSprite();
        break;
    case Draw:
        SelectSprite(myDrawSprite, DrawHotspotX, DrawHotspotY);
        break;
    case KickBall:
        SelectSprite(myKickballSprite, KickBallHotspotX, KickBallHotspotY);
        break;
    case CantKickBall:
        SelectSprite(myCantKickballSprite, CantKickBallHotspotX, CantKickBallHotspotY);
        break;
    case Hidden:
        DropCursorSprite();
        break;
    default:
        break;
    }
    myCursorId = id;
}

void CCursorManager::PushCursor(int id)
{
    myStack.push_back(CursorStackEntry{myCursorId, myColor});
    SetCursor(id);
}

void CCursorManager::PopCursor()
{
    if (myStack.empty())
    {
        SetCursor(NormalArrow);
        return;
    }
    const CursorStackEntry entry = myStack.back();
    myStack.pop_back();
    SetCursor(entry.myCursorId);
    SetColor(entry.myColor);
}

void CCursorManager::Reset()
{
    myStack.clear();
    SetCursor(NormalArrow);
}

void CCursorManager::SetColor(const tulk::CColor& color)
{
    myColor = color;
    if (myOverlaySprite.IsValid() && myOverlaySprite->GetImage())
        myOverlaySprite->GetImage()->SetParameter(TintParameter, tulk::CTypedValue(color));
}

void CCursorManager::SetText(const std::string& text)
{
    PlayOn(myDrawSprite, text);
}

void CCursorManager::OnMouseMove(int x, int y)
{
    if (x == myPointerX && y == myPointerY)
        return;
    myPointerX = x;
    myPointerY = y;
    PlaceSprites();
}

void CCursorManager::OnButtonDown(int)
{
    PlayButtonEvent(myCursorSprite, "mouse_down");
    PlayButtonEvent(myOverlaySprite, "mouse_down");
}

void CCursorManager::OnButtonUp(int)
{
    PlayButtonEvent(myCursorSprite, "mouse_up");
    PlayButtonEvent(myOverlaySprite, "mouse_up");
}

void CCursorManager::SelectSprite(const tulk::CSharedPtr<tulk::CSprite>& sprite, int hotspotX, int hotspotY)
{
    myHotspotX = hotspotX;
    myHotspotY = hotspotY;
    if (myCursorSprite.IsValid())
        myCursorSprite->SetAlpha(HiddenAlpha);
    myCursorSprite = sprite;
    if (!myCursorSprite.IsValid())
        return;
    myCursorSprite->SetAlpha(ShownAlpha);
    myCursorSprite->SetSurfaceFlag(false);
    myCursorSprite->MoveTo(myPointerX + myHotspotX, myPointerY + myHotspotY);
}

void CCursorManager::DropCursorSprite()
{
    // Hidden as well: a picture only let go of would stay frozen where the pointer last was.
    if (myCursorSprite.IsValid())
        myCursorSprite->SetAlpha(HiddenAlpha);
    myCursorSprite.Release();
}

void CCursorManager::PlaceSprites()
{
    for (const tulk::CSharedPtr<tulk::CSprite>* sprite : {&myCursorSprite, &myOverlaySprite})
    {
        if (sprite->IsValid())
            (*sprite)->MoveTo(myPointerX + myHotspotX, myPointerY + myHotspotY);
    }
}
