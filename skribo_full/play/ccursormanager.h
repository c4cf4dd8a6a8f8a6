#pragma once

#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/csingleton.h"

#include <string>
#include <vector>

namespace tulk
{
class CSprite;
}

/// The custom cursors: pictures of the current tool that follow the pointer in place of the
/// system pointer, with a stack so that a screen or tool can show its cursor and later bring
/// back the one before it, colour included. Hears every pointer event as a global mouse
/// listener. With the gameplay option `customCursorsInUse` off the cursor never changes
/// (the stack and the colour are still kept).
///
/// Made on first use; the application task deletes it when it ends, shut-down otherwise.
class CCursorManager : public tulk::CSingleton<CCursorManager>, public tulk::CMouseListener
{
public:
    /// Cursor ids; scripts name them ("cursor_draw_icon" ...). Larger ids select no picture.
    static constexpr int NormalArrow = 0; ///< the system pointer
    static constexpr int Draw = 1;
    static constexpr int KickBall = 2;
    static constexpr int CantKickBall = 3;
    static constexpr int Hidden = 4; ///< no pointer at all

    ~CCursorManager() override;

    /// Shows the cursor of that id at the pointer at once.
    void SetCursor(int id);
    /// Remembers the current id and colour, then shows `id`.
    void PushCursor(int id);
    /// Brings back the most recently pushed id and colour; with an empty stack, the system
    /// pointer.
    void PopCursor();
    /// An empty stack and the system pointer: the state every screen starts from.
    void Reset();
    /// Tints the overlay picture, when there is one (image parameter 129), and records the
    /// colour for the stack.
    void SetColor(const tulk::CColor& color);
    /// Plays the animation of that name on the draw cursor ("pen", "pin", "rope", "erase"),
    /// whichever cursor is current.
    void SetText(const std::string& text);

    void OnMouseMove(int x, int y) override;
    /// Plays "mouse_down" on the shown pictures that have frames for it, whatever the button
    /// (a picture without them keeps its tool's animation).
    void OnButtonDown(int buttonMask) override;
    /// The same with "mouse_up".
    void OnButtonUp(int buttonMask) override;

    int GetCursorId() const { return myCursorId; }
    const tulk::CColor& GetColor() const { return myColor; }
    size_t GetStackSize() const { return myStack.size(); }
    /// The picture following the pointer; none for the system pointer and the hidden cursor.
    tulk::CSprite* GetCursorSprite() const { return myCursorSprite.Get(); }

private:
    friend class tulk::CSingleton<CCursorManager>;
    struct CursorStackEntry
    {
        int myCursorId;
        tulk::CColor myColor;
    };

    /// Loads the four pictures, hidden, and starts hearing the pointer.
    CCursorManager();
    void SelectSprite(const tulk::CSharedPtr<tulk::CSprite>& sprite, int hotspotX, int hotspotY);
    /// Hides the picture that followed the pointer and lets go of it.
    void DropCursorSprite();
    void PlaceSprites();

    int myCursorId = NormalArrow;
    int myPointerX = 0;
    int myPointerY = 0;
    tulk::CSharedPtr<tulk::CSprite> myCursorSprite;
    /// Added to the pointer position to place the picture's top-left corner, pixels.
    int myHotspotX = 0;
    int myHotspotY = 0;
    tulk::CColor myColor{255, 255, 255, 255};
    /// A second picture that would follow the pointer with the cursor and take its colour;
    /// nothing fills it yet, and leaving the draw cursor empties it.
    tulk::CSharedPtr<tulk::CSprite> myOverlaySprite;
    tulk::CSharedPtr<tulk::CSprite> myDrawSprite;
    tulk::CSharedPtr<tulk::CSprite> myColorSprite;
    tulk::CSharedPtr<tulk::CSprite> myKickballSprite;
    tulk::CSharedPtr<tulk::CSprite> myCantKickballSprite;
    /// Top last.
    std::vector<CursorStackEntry> myStack;
};

/// The cursor manager, made on first use.
inline CCursorManager& GetCursorManager()
{
    return CCursorManager::GetSingleton();
}
