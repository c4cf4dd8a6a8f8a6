#pragma once

#include "tulk/util/cpoint.h"

#include <SDL.h>

namespace tulk
{
// A portrait panel shows the landscape screen turned by 90 degrees: panel pixel (x, y)
// shows screen pixel (y, screenHeight - 1 - x). The screen's left edge is at the top of the
// panel and its bottom edge at the panel's left.

/// Copies the whole landscape screen onto the portrait panel; the panel must be as wide as
/// the screen is high and as high as the screen is wide, else nothing is copied.
void CopyToPortraitPanel(const SDL_Surface* screen, SDL_Surface* panel);

/// The screen pixel shown at panel pixel (x, y).
CPoint PanelToScreen(CPoint panel, int screenHeight);
/// The panel pixel that shows screen pixel (x, y).
CPoint ScreenToPanel(CPoint screen, int screenHeight);
/// A pointer movement on the panel as a movement on the screen.
CPoint PanelMotionToScreen(CPoint motion);
} // namespace tulk
