#pragma once

#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <functional>
#include <memory>
#include <vector>

namespace tulk
{
class CSprite;
}

/// A sprite of the island map that acts as a button (a level on an island, an island on the
/// sea view). It is hit-tested against its sprite's scaled rectangle and tells the sprite of
/// hover and press through the sprite's animations ("mouse_over", "mouse_out", "mouse_down",
/// "mouse_up"). Owned by its button list.
class CMapButton
{
public:
    using Signal = std::function<void(int)>;

    CMapButton() = default;
    virtual ~CMapButton() = default;
    CMapButton(const CMapButton&) = delete;
    CMapButton& operator=(const CMapButton&) = delete;

    /// Inside the sprite's rectangle with its width and height scaled; never without a sprite.
    virtual bool ContainsPoint(const tulk::CVector2& point) const;
    virtual void SetHovered(bool hovered);
    virtual void SetPressed(bool pressed);

    bool IsHovered() const { return myHovered; }
    bool IsPressed() const { return myPressed; }

    /// Each called with myIndex: a press and release on the button, the pointer coming onto
    /// it, the pointer leaving it.
    Signal myClicked;
    Signal myEntered;
    Signal myLeft;
    tulk::CSharedPtr<tulk::CSprite> myButtonSprite;
    /// The entry (level or island) the button stands for, set by the owner.
    int myIndex = 0;

private:
    bool myHovered = false;
    bool myPressed = false;
};

/// The buttons of one view in the order of creation, which is the hit-test order: of two
/// overlapping buttons the earlier one wins. Embedded in its owner.
class CMapButtonList
{
public:
    CMapButtonList() = default;
    CMapButtonList(const CMapButtonList&) = delete;
    CMapButtonList& operator=(const CMapButtonList&) = delete;

    /// A new button over the sprite, owned by the list.
    CMapButton* AddButton(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Deletes every button; nothing is hovered or pressed afterwards.
    void Clear();
    /// Follows a new pointer position: drops a hover the pointer left, lets a pressed button's
    /// look follow the pointer, and hovers the first button under it when none is hovered.
    void UpdateHover(const tulk::CVector2& point);
    CMapButton* FindButtonAt(const tulk::CVector2& point) const;
    void ResetHover();

    const std::vector<std::unique_ptr<CMapButton>>& GetButtons() const { return myButtons; }
    /// Each connects the signal of every button in the list.
    void ConnectClicked(const CMapButton::Signal& slot);

    /// The button under the pointer, and the one the left button went down on; null when none.
    CMapButton* myHovered = nullptr;
    CMapButton* myPressed = nullptr;

private:
    std::vector<std::unique_ptr<CMapButton>> myButtons;
};

/// Drives a button list from the pointer: it records pointer moves and left-button presses and
/// releases as they come, and turns them, one per frame, into hover, press and click. A move
/// is handled first, then a press, then a release, each in a frame of its own. The owner makes
/// one to let the buttons take input and deletes it (or clears myEnabled) to stop them.
class CMapButtonInput : public tulk::CMouseListener
{
public:
    /// Listens to every pointer event; the list is borrowed and must outlive the input.
    explicit CMapButtonInput(CMapButtonList* list);
    ~CMapButtonInput() override;

    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;
    /// One step per frame.
    void Update();
    /// Forgets the press and release not yet acted on and ends a press under way without a
    /// click; the pointer's last place stays, so the hover still follows it.
    void DropPresses();

    bool myEnabled = true;
    /// The last pointer position received, screen pixels; (0, 0) once a step has taken it.
    tulk::CVector2 myPointer;

private:
    CMapButtonList* myList;
    bool myDownPending = false;
    bool myUpPending = false;
};
