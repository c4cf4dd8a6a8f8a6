#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ctimedtask.h"

namespace tulk
{
class IConsoleTextSource;

/// The sprite that shows the developer console's log: a transparent image onto which the
/// text source draws the part of the column in view, checked every 100 ms (while the program
/// has focus). With the scroll factor 1 the view shows the end of the log; a log shorter than
/// the sprite sits at its bottom.
class CConsoleTextArea : public CSprite, public CTimedTask
{
public:
    static constexpr uint32_t RedrawIntervalMs = 100;
    static constexpr int StartWidth = 400;
    static constexpr int StartHeight = 180;

    CConsoleTextArea();

    void OnTimer() override;
    /// A new transparent image of the size (the log is not scaled), drawn at once.
    void Resize(int width, int height) override;

    /// Not owned; must outlive the sprite or be taken back first. None draws nothing.
    void SetSource(IConsoleTextSource* source) { mySource = source; }
    IConsoleTextSource* GetSource() const { return mySource; }
    float GetScrollFactor() const { return myScrollFactor; }
    void SetScrollFactor(float factor) { myScrollFactor = factor; }
    /// The part of the text column the sprite shows, in column pixels.
    CRect GetVisibleRect() const;

private:
    /// Whether there is an image to draw on and a source to draw from.
    bool CanDraw() const;

    IConsoleTextSource* mySource = nullptr;
    float myScrollFactor = 1.0f;
};
} // namespace tulk
