#pragma once

#include "tulk/input/ckeyboard.h"
#include "tulk/input/ckeyboardstate.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/cuitask.h"

#include <functional>
#include <map>

namespace tulk::test
{
/// SDL key symbols the game binds.
enum BoundKey : int
{
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyF5 = 286,
    KeyF6 = 287,
};

/// The game's keys as the program wires them, without the tasks: the UI task's key guard on
/// the keyboard state and bindings that run a function and count their runs. A key goes down
/// or up as the event task delivers it: to the desktop at once (the UI task) and into the
/// keyboard state's queue, which Handle works off as the keyboard task does at its next
/// update, after the other tasks of the pass. The keyboard and its bindings go with this object.
class CBoundKeys
{
public:
    CBoundKeys()
    {
        myGuard.SetPriority(CUiKeyGuard::GuardPriority);
        GetKeyboard().GetKeyboardState()->AddSharedHandler(&myGuard);
    }
    ~CBoundKeys() { CKeyboard::DeleteSingleton(); }
    CBoundKeys(const CBoundKeys&) = delete;
    CBoundKeys& operator=(const CBoundKeys&) = delete;

    /// The key runs the action when it goes down, as a script's Bind does.
    void Bind(int key, std::function<void()> action)
    {
        GetKeyboard().AddBinding(key, CSharedPtr<CKeyBinding>(new CBinding(std::move(action), myRuns[key])),
                                 CKeyBinding::DefaultPriority);
    }
    void Down(int key)
    {
        myGuard.NoteKeyDown(key);
        CInputEvent event = CInputEvent::MakeKey(EventKeyDown, key, 0);
        GetDesktopWidget().HandleEvent(event);
        GetKeyboard().GetKeyboardState()->OnKeyDown(key);
    }
    void Up(int key)
    {
        CInputEvent event = CInputEvent::MakeKey(EventKeyUp, key, 0);
        GetDesktopWidget().HandleEvent(event);
        GetKeyboard().GetKeyboardState()->OnKeyUp(key);
    }
    void Press(int key)
    {
        Down(key);
        Up(key);
    }
    /// The keyboard task's update: the bindings of the keys delivered so far.
    void Handle()
    {
        GetKeyboard().GetKeyboardState()->ProcessKeyDowns();
        GetKeyboard().GetKeyboardState()->ProcessKeyUps();
    }
    /// How often the key's binding ran.
    int Runs(int key) const
    {
        const auto found = myRuns.find(key);
        return found == myRuns.end() ? 0 : found->second;
    }

private:
    class CBinding : public CKeyBinding
    {
    public:
        CBinding(std::function<void()> action, int& runs) : myAction(std::move(action)), myRuns(runs) {}
        bool Execute(int) override
        {
            ++myRuns;
            myAction();
            return true;
        }

    private:
        std::function<void()> myAction;
        int& myRuns;
    };

    CUiKeyGuard myGuard;
    std::map<int, int> myRuns;
};
} // namespace tulk::test
