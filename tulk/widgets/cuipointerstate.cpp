/*
 * Looks the cursor handler up from the input dispatcher on every call instead of keeping it, so a
 * handler set or removed later is used by the next call.
 */
#include "tulk/widgets/cuipointerstate.h"

#include "tulk/input/cinputdispatcher.h"

namespace tulk
{
void CUiPointerState::HideCursor()
{
    if (ICursorHandler* handler = GetInputDispatcher().GetCursorHandler())
        handler->HideCursor();
}

void CUiPointerState::ShowCursor()
{
    if (ICursorHandler* handler = GetInputDispatcher().GetCursorHandler())
        handler->ShowCursor();
}

void CUiPointerState::SetCursor(int cursorId)
{
    if (ICursorHandler* handler = GetInputDispatcher().GetCursorHandler())
        handler->SetCursor(cursorId);
}
} // namespace tulk
