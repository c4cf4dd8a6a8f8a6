/*
 * Drains SDL's event queue on each Update and turns each event into an input dispatcher call, with
 * pointer positions, motion and window sizes first mapped through the display panel. Window
 * resizes reach the window task only through the dispatcher's SetScreenSize. From Init until Exit
 * or destruction the task is also the dispatcher's cursor handler, and it owns at most one SDL
 * cursor at a time.
 */
#include "tulk/sdl/ceventtask.h"

#include "tulk/kernel/ckernel.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/sdl/cursorpictures.h"

namespace tulk
{
CEventTask::~CEventTask()
{
    // Unhooks itself only while it is still the handler, and only if the dispatcher still exists
    // at shut-down.
    if (CInputDispatcher::SingletonExists() && GetInputDispatcher().GetCursorHandler() == this)
        GetInputDispatcher().SetCursorHandler(nullptr);
    if (myCursor)
        SDL_FreeCursor(myCursor);
}

bool CEventTask::Init()
{
    GetInputDispatcher().SetCursorHandler(this);
    // Without Unicode translation SDL leaves keysym.unicode at 0, and KeyCharacter would then give
    // 0 for every key.
    SDL_EnableUNICODE(1);
    return true;
}

void CEventTask::Update()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // A false answer leaves the remaining events queued for the next Update.
        if (!HandleEvent(event))
            break;
    }
}

void CEventTask::Exit()
{
    GetInputDispatcher().SetCursorHandler(nullptr);
}

bool CEventTask::HandleEvent(const SDL_Event& event)
{
    CInputDispatcher& dispatcher = GetInputDispatcher();
    const CDisplayPanel& panel = GetDisplayPanel();
    switch (event.type)
    {
    case SDL_ACTIVEEVENT:
        HandleActivation(event.active);
        return false;
    case SDL_KEYDOWN:
        dispatcher.KeyDown(event.key.keysym.sym, KeyCharacter(event.key.keysym));
        break;
    case SDL_KEYUP:
        dispatcher.KeyUp(event.key.keysym.sym, KeyCharacter(event.key.keysym));
        break;
    case SDL_MOUSEMOTION:
    {
        const CPoint at = panel.MapPointer(CPoint(event.motion.x, event.motion.y));
        const CPoint by = panel.MapMotion(CPoint(event.motion.xrel, event.motion.yrel));
        dispatcher.MouseMove(at.x, at.y, by.x, by.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    {
        const CPoint at = panel.MapPointer(CPoint(event.button.x, event.button.y));
        // The pointer moves to the press position with no motion before the button is reported, so
        // listeners know where the press happened.
        dispatcher.MouseMove(at.x, at.y, 0, 0);
        dispatcher.MouseButtonDown(ButtonMask(event.button.button));
        break;
    }
    case SDL_MOUSEBUTTONUP:
        dispatcher.MouseButtonUp(ButtonMask(event.button.button));
        break;
    case SDL_QUIT:
        CKernel::GetSingleton().RemoveEverything();
        break;
    case SDL_VIDEORESIZE:
    {
        const CPoint size = panel.MapWindowSize(CPoint(event.resize.w, event.resize.h));
        dispatcher.SetScreenSize(size.x, size.y);
        break;
    }
    case SDL_VIDEOEXPOSE:
        GetDisplayPanel().Repaint();
        break;
    default:
        break;
    }
    return true;
}

void CEventTask::HandleActivation(const SDL_ActiveEvent& active)
{
    if (active.state & SDL_APPINPUTFOCUS)
        GetInputDispatcher().Activate(active.gain != 0);
}

void CEventTask::ShowCursor()
{
    SDL_ShowCursor(SDL_ENABLE);
}

void CEventTask::HideCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void CEventTask::SetCursor(int cursorId)
{
    // The id is stored even when it has no picture, so a later call with the previous id builds
    // that picture again.
    if (cursorId == myCursorId)
        return;
    myCursorId = cursorId;
    const char* const* picture = GetCursorPicture(cursorId);
    if (!picture)
        return;
    CCursorBits bits = ConvertCursorPicture(picture);
    SDL_Cursor* cursor =
        SDL_CreateCursor(bits.data, bits.mask, CCursorBits::Size, CCursorBits::Size, bits.hotX, bits.hotY);
    if (!cursor)
        return;
    SDL_SetCursor(cursor);
    // The new cursor is shown before the old one is freed, so SDL never points at a freed cursor.
    if (myCursor)
        SDL_FreeCursor(myCursor);
    myCursor = cursor;
}

void CEventTask::GrabInput(bool grab)
{
    SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

signed char CEventTask::KeyCharacter(const SDL_keysym& key)
{
    return key.unicode >= 1 && key.unicode <= 127 ? static_cast<signed char>(key.unicode) : 0;
}

int CEventTask::ButtonMask(Uint8 button)
{
    // Button 3 gives 1 << 2 = 4; 0 and anything from 6 up give 0.
    return button >= 1 && button <= 5 ? 1 << (button - 1) : 0;
}
} // namespace tulk
