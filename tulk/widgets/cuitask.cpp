/*
 * Turns the dispatcher's callbacks into CInputEvents for the desktop widget, updating the pointer
 * state first so each event carries the new position and buttons. The key guard notes at each key
 * down whether a keyboard widget exists. The keyboard state later asks the guard through Execute
 * and Consumes whether to swallow that key. Init registers the listeners and installs the guard,
 * so no input reaches the widgets before it runs.
 */
#include "tulk/widgets/cuitask.h"

#include "tulk/input/ckeyboard.h"
#include "tulk/input/ckeyboardstate.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/ckeyrepeater.h"

namespace tulk
{
void CUiKeyGuard::NoteKeyDown(int key)
{
    // Codes outside the table are ignored, so a key at or past KeyCodeCount never indexes the
    // array.
    if (key >= 0 && key < KeyCodeCount)
        myTakenKeys[size_t(key)] = GetKeyboardWidget() != nullptr;
}

bool CUiKeyGuard::Execute(int key)
{
    // Only records the key so that Consumes can look it up; the guard has no action of its own.
    myKey = key;
    return false;
}

bool CUiKeyGuard::Consumes() const
{
    // A negative myKey, before any key was asked about, skips the table and leaves only the
    // keyboard-widget test.
    const bool taken = myKey >= 0 && myKey < KeyCodeCount && myTakenKeys[size_t(myKey)];
    return taken || GetKeyboardWidget() != nullptr;
}

CUiTask::~CUiTask()
{
    // Both singletons are checked first because either may already be destroyed when the task
    // goes.
    if (CKeyboard::SingletonExists())
    {
        if (CKeyboardState* state = GetKeyboard().GetKeyboardState())
            state->RemoveSharedHandler(&myKeyGuard);
    }
    if (myListening && CInputDispatcher::SingletonExists())
        GetInputDispatcher().RemoveListener(this);
}

bool CUiTask::Init()
{
    // myListening keeps a second Init from registering this task with the dispatcher twice.
    if (!myListening)
    {
        CInputDispatcher& dispatcher = GetInputDispatcher();
        dispatcher.AddKeyListener(this);
        dispatcher.AddMouseListener(this);
        dispatcher.AddListener(this);
        myListening = true;
    }
    if (CKeyboardState* state = GetKeyboard().GetKeyboardState())
    {
        myKeyGuard.SetPriority(CUiKeyGuard::GuardPriority);
        state->AddSharedHandler(&myKeyGuard);
    }
    // The screen size is known only after OnResize has run; before that, or while not following,
    // the desktop gets the fixed 1024 x 768.
    if (myFollowWindowSize && myScreenWidth > 0 && myScreenHeight > 0)
        GetDesktopWidget().Resize(myScreenWidth, myScreenHeight);
    else
        GetDesktopWidget().Resize(DesktopWidth, DesktopHeight);
    return true;
}

void CUiTask::Update()
{
    GetDesktopWidget().GetKeyRepeater().Update();
}

void CUiTask::Exit()
{
    CDesktopWidget::DeleteSingleton();
}

void CUiTask::OnKeyDown(int key)
{
    // Noted before the event is sent, so the flag names the keyboard widget that receives this
    // down even if handling the key deletes it.
    myKeyGuard.NoteKeyDown(key);
    SendKey(EventKeyDown, key);
}

void CUiTask::OnKeyUp(int key)
{
    SendKey(EventKeyUp, key);
}

void CUiTask::SendKey(int type, int key)
{
    CInputEvent event = CInputEvent::MakeKey(type, key, GetChar());
    GetDesktopWidget().HandleEvent(event);
}

void CUiTask::OnMouseMove(int x, int y)
{
    myPointerState.MoveTo(CPoint(x, y));
    // Move events carry every held button, while the button events below carry only the button
    // that changed.
    SendPointer(EventMove, myPointerState.GetButtons());
}

void CUiTask::OnButtonDown(int button)
{
    // The state changes before sending, so a widget reading it through the event already sees the
    // button pressed (or released, below).
    myPointerState.PressButton(button);
    SendPointer(EventButtonDown, button);
}

void CUiTask::OnButtonUp(int button)
{
    myPointerState.ReleaseButton(button);
    SendPointer(EventButtonUp, button);
}

void CUiTask::SendPointer(int type, int buttons)
{
    const CPoint position = myPointerState.GetPosition();
    CInputEvent event = CInputEvent::MakePointer(type, position.x, position.y, buttons, &myPointerState);
    GetDesktopWidget().HandleEvent(event);
}

void CUiTask::OnResize(int width, int height)
{
    myScreenWidth = width;
    myScreenHeight = height;
    if (myFollowWindowSize)
        GetDesktopWidget().Resize(width, height);
}

void CUiTask::OnFocusChange(bool gained)
{
    // Checked because Exit deletes the desktop while window events may still arrive; gaining focus
    // needs nothing.
    if (!gained && CDesktopWidget::SingletonExists())
        GetDesktopWidget().GetKeyRepeater().ReleaseAll();
}
} // namespace tulk
