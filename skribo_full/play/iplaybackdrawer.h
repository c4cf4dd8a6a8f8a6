#pragma once

#include "tulk/util/cpoint.h"

class CMousePath;

/// What the drawing tool tells about the strokes and clicks it has handled: after a finished
/// stroke has become a drawing, its path; for the clicks it records (ball kicks, erasing), the
/// pointer position cut to whole pixels. The tool holds one listener at a time.
class IMouseDrawerListener
{
public:
    virtual ~IMouseDrawerListener() = default;
    virtual void OnMousePath(const CMousePath& path) = 0;
    virtual void OnRightClick(const tulk::CPoint& point) = 0;
    virtual void OnLeftClick(const tulk::CPoint& point) = 0;
};

/// The drawing tool as recordings drive it: the recorder listens to it, the player hands it
/// pointer moves, presses and releases (screen pixels; button masks 1 left, 4 right) and
/// whole strokes to turn into drawings and bodies as if they had just been drawn.
class IPlaybackDrawer
{
public:
    virtual ~IPlaybackDrawer() = default;
    virtual void OnMouseMove(float x, float y) = 0;
    virtual void OnMouseButtonDown(int mask) = 0;
    virtual void OnMouseButtonUp(int mask) = 0;
    /// A whole recorded stroke (a recording's, a stroke file's) made into a drawing and body
    /// as if it had just been drawn by hand. The flag is the tool's own (0 for a stroke drawn
    /// by hand).
    virtual void DrawRecordedStroke(int flag, CMousePath& path) = 0;
    /// Not owned; none removes the listener.
    virtual void SetListener(IMouseDrawerListener* listener) = 0;
    virtual IMouseDrawerListener* GetListener() const = 0;
};
