#pragma once

#include "skribo_full/play/cballkickbar.h"
#include "skribo_full/recognition/cshaperecord.h"
#include "skribo_full/play/iplaybackdrawer.h"
#include "skribo_full/recognition/cmousepath.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDrawingBrush;
class CUserPin;
class IDrawingWorld;
namespace tulk
{
class CBrush;
class CSprite;
} // namespace tulk

/// The tools of the drawing-tool button.
enum class DrawingMode : int
{
    Pen = 0,
    Pin = 1,
    Rope = 2,
    Erase = 3,
};

/// The drawing tool: turns stylus input into game objects. While the stylus is down it paints
/// the stroke with the drawing brush and records it in a mouse path; when the stylus is lifted
/// the stroke is recognised and handed to the world, which makes a body, and the stroke's
/// drawing goes onto the body's graphics bridge. A tap on the ball kicks it (then a recharge
/// bar runs); a tap in pin mode places a pin; erase mode and double taps erase; a stroke that
/// joins two pins becomes a rope. Positions are screen pixels as floats.
///
/// Owned by the gameplay core (the editor uses a subclass). The world is not owned and must
/// outlive the tool. The tool shows the draw cursor while it lives.
class CMouseDrawer : public IPlaybackDrawer
{
public:
    /// The world may be none (a tool without a world makes nothing).
    explicit CMouseDrawer(IDrawingWorld* world);
    ~CMouseDrawer() override;
    CMouseDrawer(const CMouseDrawer&) = delete;
    CMouseDrawer& operator=(const CMouseDrawer&) = delete;

    /// Button masks: 1 left, 4 right.
    void OnMouseButtonDown(int buttonMask) override;
    void OnMouseButtonUp(int buttonMask) override;
    void OnMouseMove(float x, float y) override;
    /// A stroke replayed (or loaded) whole: made into an object by MakeObjectFromStroke (a
    /// non-zero flag as a double click), counting as drawn with enough moves whatever the live
    /// pointer did since its last press.
    void DrawRecordedStroke(int flag, CMousePath& path) override;
    void SetListener(IMouseDrawerListener* listener) override { myListener = listener; }
    IMouseDrawerListener* GetListener() const override { return myListener; }

    /// Once an update pass: the hover follows the pointer, the kick bar runs down one pass.
    void Update();
    /// A level begins: what the last one left goes (EndLevel), so the first kick of every
    /// level is free whatever happened before (and a replay meets the state it was recorded in).
    void StartLevel();
    /// The level ends: nothing of it outlives it. The kick bar goes, the kick cursor pushed
    /// over its ball is popped, and a stroke still being drawn is dropped with its paint.
    void EndLevel();
    virtual bool IsDrawing() const { return myDrawing; }
    virtual void SetColor(const tulk::CColor& color);
    /// Hands the brush to the drawing brush.
    virtual void SetBrushFile(const std::string& fileName);
    /// The editor's tool answers true: it never kicks or hovers the ball.
    virtual bool IgnoresBall() const { return false; }
    /// A kick when the point lies on the ball; true when the click was used (also while the
    /// bar recharges: the click is swallowed).
    virtual bool TryKickBall(const tulk::CVector2& point, const tulk::CVector2& direction);
    /// Erases at a screen point; true when something went.
    virtual bool EraseAt(const tulk::CVector2& point);
    virtual void UpdateBallHover();
    /// A game pin at a world point, in the brush colour; false without a world.
    virtual bool AddGamePin(const tulk::CVector2& worldPoint);
    /// Turns a finished stroke into an object (or erases, in erase mode and for a touchpad's
    /// double click); a stroke of too few live pointer moves makes nothing. True when the
    /// stroke was consumed. The path is always left empty.
    bool MakeObjectFromStroke(bool doubleClick, CMousePath& path);
    /// A stroke whose recognised bounds are smaller than `userPinMaxWidths`.
    static bool IsSmallPath(const CShapeRecord& record);
    /// Picks the next colour at random from the colour list (nothing for an empty list).
    void PickRandomEntry();
    /// A box record (angle 0, weight 0.91) around the points, each side at least 0.05.
    static CShapeRecord GetBoundingBoxShape(const std::vector<tulk::CVector2>& points);

    DrawingMode GetMode() const { return myMode; }
    void SetMode(DrawingMode mode) { myMode = mode; }
    void SetCustomCursors(bool custom) { myCustomCursors = custom; }
    bool GetCustomCursors() const { return myCustomCursors; }
    void SetRandomColor(bool random) { myRandomColor = random; }
    bool GetRandomColor() const { return myRandomColor; }
    void SetColorList(std::vector<tulk::CColor> colors) { myColorList = std::move(colors); }
    const std::vector<tulk::CColor>& GetColorList() const { return myColorList; }
    void SetStaticDrawings(bool isStatic) { myStaticDrawings = isStatic; }
    void SetRopeDrawings(bool rope) { myRopeDrawings = rope; }
    bool GetRopeDrawings() const { return myRopeDrawings; }
    void SetGameFlag(bool game) { myGameFlag = game; }
    const tulk::CVector2& GetPosition() const { return myPosition; }
    unsigned GetMoveCount() const { return myMoveCount; }
    bool IsOverBall() const { return myOverBall; }
    CBallKickBar* GetKickBar() const { return myKickBar.get(); }
    CDrawingBrush* GetBrush() const { return myBrush.get(); }
    IDrawingWorld* GetWorld() const { return myWorld; }
    const CMousePath& GetPath() const { return myPath; }

protected:
    /// The cursors change only when this tool's flag and the option both allow it.
    bool ShowsCustomCursors() const;
    tulk::CColor GetBrushColor() const;
    /// Ends the stroke without making anything (the editor paints it elsewhere): answers its
    /// raw points and leaves the path empty. The brush keeps the painted picture for GetImage.
    std::vector<tulk::CVector2> TakeStrokePoints();

private:
    void StartStroke();
    /// The world point of a screen position.
    static tulk::CVector2 ToWorld(const tulk::CVector2& screen);
    static tulk::CVector2 ToScreen(const tulk::CVector2& world);
    /// The ball's centre, or none.
    bool FindBall(tulk::CVector2& centre) const;
    CUserPin* PinAt(const tulk::CVector2& world) const;
    void AddRopeEnds(bool doubleClick, CMousePath& path) const;
    void TellRightClick();
    /// Pops the hover cursor and looks again at what lies under the pointer.
    void LeaveBall();
    /// Makes the body the record describes; true for the shapes that push an undo state after.
    void MakeObject(CShapeRecord& record, const std::vector<tulk::CVector2>& rawPoints,
                    const tulk::CSharedPtr<tulk::CSprite>& sprite);

    IDrawingWorld* myWorld;
    bool myDrawing = false;
    unsigned myMoveCount = 0;
    tulk::CVector2 myPosition;
    tulk::CVector2 myClickPosition{-1.0f, -1.0f};
    CMousePath myPath;
    std::unique_ptr<CDrawingBrush> myBrush;
    bool myGameFlag = true;
    bool myRandomColor = false;
    std::vector<tulk::CColor> myColorList;
    uint32_t myLastButtonUp = 0;
    bool myOverBall = false;
    std::unique_ptr<CBallKickBar> myKickBar;
    bool myCustomCursors = true;
    bool myStaticDrawings = false;
    bool myRopeDrawings = false;
    DrawingMode myMode = DrawingMode::Pen;
    IMouseDrawerListener* myListener = nullptr;
};
