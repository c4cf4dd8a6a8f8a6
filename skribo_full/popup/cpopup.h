#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"
#include "tulk/widgets/clifetoken.h"

#include <string>
#include <vector>

namespace tulk
{
class CButtonWidget;
class CTextInputWidget;
class CWidget;
} // namespace tulk

/// Where a pop-up's root widget lies: its rectangle while shown, and where it waits above the
/// screen. Design-space values (1024 x 768), as every widget rectangle.
struct CPopUpPlacement
{
    const char* rootName = "";
    const char* backgroundFile = "";
    tulk::CRect shownRect;
    tulk::CVector2 hiddenPosition;
};

/// The small box in the middle of the screen, on the connecting window's background: the
/// connecting pop-up, the message box and the question share it.
inline const CPopUpPlacement SmallBoxPlacement{"connecting_to", "data/gfx/ui/connecting_to_background.xml",
                                               tulk::CRect(251, 250, 521, 171),
                                               tulk::CVector2(251.0f, -300.0f)};

/// A small window that slides down over the paused screen and back up when it closes. Its
/// positions are points of the 1024 x 768 design space, converted to screen pixels as widget
/// rectangles are wherever they move the widgets. Each slide step covers 35 % of the way left,
/// so the window slows as it arrives.
///
/// The pop-up owns its root widget, a child of the desktop that holds every control and
/// decoration; deleting the pop-up deletes it (unless the desktop went first and took it
/// along). Pop-ups are held through CSharedPtr<CPopUp>: the last holder deletes one.
class CPopUp : public tulk::CEventReceiver
{
public:
    /// Builds the root widget at its shown rectangle on the desktop (which no longer keeps
    /// its children on the screen), then moves it to the hidden position: the pop-up rests
    /// there, not moving, until it slides in.
    explicit CPopUp(const CPopUpPlacement& placement);
    ~CPopUp() override;
    CPopUp(const CPopUp&) = delete;
    CPopUp& operator=(const CPopUp&) = delete;

    /// Moves the widgets to the current position.
    virtual void UpdatePosition();
    /// One slide step towards the target: within 0.1 (squared) the position and the widgets
    /// snap onto it, else they cover 35 % of the distance.
    virtual void Slide();
    /// Moves the root widget so that its top-left corner lies at the point (truncated to whole
    /// design units, then converted to screen pixels); the position does not change.
    virtual void MoveTo(const tulk::CVector2& point);
    virtual tulk::CVector2 GetTarget() const { return myTarget; }
    virtual tulk::CVector2 GetPosition() const { return myPosition; }
    virtual void SetPosition(const tulk::CVector2& point) { myPosition = point; }
    virtual void SlideOut() { myTarget = myHiddenPosition; }
    virtual void SlideIn() { myTarget = myShownPosition; }
    /// True while the target is more than 0.1 (squared distance) away.
    virtual bool IsMoving() const;
    virtual bool IsClosing() const { return myClosing; }
    /// Asks to be closed; the manager acts on it once the pop-up stands still.
    virtual void Close() { myClosing = true; }
    /// The pop-up's own Return action; none by default.
    virtual void OnEnter() {}
    /// Asks to be closed, then runs the console statement (nothing when it is empty). The
    /// statement may release this pop-up (another taking its place): it runs last, from a copy.
    void CloseAndRun(const std::string& statement);

    /// How far the pop-up has come out: 0 at its hidden position, 1 at its shown position.
    float GetShownFraction() const;
    /// The root widget, or none once the desktop has deleted it.
    tulk::CWidget* GetRoot() const;

    /// Screen pixels of a design-space point, truncated as widget rectangles are.
    static tulk::CPoint DesignToScreen(const tulk::CVector2& point);

protected:
    /// A picture or label that nothing is connected to, named "login_decoration"; its text
    /// goes to its label sprite. Relative to the root widget.
    tulk::CButtonWidget* AddDecoration(const std::string& spriteFile, const tulk::CRect& rect,
                                       const std::string& text = std::string());
    /// A button with its label; the caller connects its click.
    tulk::CButtonWidget* AddButton(const std::string& name, const std::string& spriteFile,
                                   const tulk::CRect& rect, const std::string& text);
    /// A one-line text field named "input" with the pop-ups' text cursor.
    tulk::CTextInputWidget* AddField(const std::string& spriteFile, const tulk::CRect& rect);
    /// Gives the keyboard focus to a field of this pop-up.
    void FocusField(tulk::CTextInputWidget* field);
    /// Text fields draw their text at the depth their description gives; once every control
    /// is made, each field's text is brought to the depth of its widget, in front of the
    /// background like the other controls.
    void PlaceFieldDepths();

    static void SetLabel(tulk::CWidget* widget, const std::string& text);

private:
    /// Owned by the desktop's tree as well: deleted here only while it still lives.
    tulk::CWidget* myRoot;
    tulk::CLifeToken::CWatch myRootWatch;
    /// Children of the root, in the order made.
    std::vector<tulk::CTextInputWidget*> myFields;
    tulk::CVector2 myTarget;
    tulk::CVector2 myPosition;
    tulk::CVector2 myHiddenPosition;
    tulk::CVector2 myShownPosition;
    bool myClosing = false;
};
