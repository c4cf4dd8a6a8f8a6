#pragma once

#include "tulk/console/cconsole.h"
#include "tulk/console/cconsolecommand.h"
#include "tulk/kernel/ctask.h"
#include "tulk/kernel/ctimer.h"

#include <bitset>
#include <memory>
#include <string>

class CLevelMapController;

/// The camera keys of the map task: ten held buttons that move, turn and zoom the view while
/// they are held, one step per 16 ms.
class CCameraKeys
{
public:
    static constexpr int ButtonCount = 10;
    static constexpr uint32_t StepMs = 16;

    CCameraKeys();
    /// "camera_up" 0 ... "camera_slow_things" 9, "camera_count" 10; any other text 0.
    static int ButtonFromName(const std::string& name);

    void SetHeld(int button, bool held);
    bool IsHeld(int button) const;
    /// One step of the held buttons' effects when 16 ms have passed since the last.
    void Update();

private:
    std::bitset<ButtonCount> myHeld;
    tulk::CTimer myTimer;
};

/// `CameraButtonDown( name )` and `CameraButtonUp( name )`: hold or release a camera key.
class CCameraButtonCommand : public tulk::CConsoleCommand
{
public:
    CCameraButtonCommand(CCameraKeys* keys, bool down, const std::string& name)
        : myKeys(keys), myDown(down), myName(name)
    {
    }
    std::string Call(tulk::CScriptArgumentList& arguments) override;
    std::string CallWithoutArguments() override;

private:
    CCameraKeys* myKeys;
    bool myDown;
    std::string myName;
};

/// The task type "map": the island map on its own, for looking at and editing it, with a
/// level map controller that has no owner (a tapped level moves the ball and loads nothing),
/// camera keys and the commands "RemovePathAtMousePos()" and "DumpCameraData()".
class CMapTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "map";

    CMapTask();
    ~CMapTask() override;

    /// Opens the map at the default level.
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    void Update() override;
    void Exit() override;
    /// Known statements are handled; others go to the task's own console. Always false.
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    /// Answers what the statement gave (empty for the map's own statements).
    std::string HandleCommand(const std::string& statement);
    CLevelMapController* GetController() const { return myController.get(); }
    CCameraKeys& GetCameraKeys() { return *myCameraKeys; }

private:
    struct CCommands
    {
        explicit CCommands(CCameraKeys* keys);
        tulk::CConsole console;
        CCameraButtonCommand down;
        CCameraButtonCommand up;
    };
    void DumpCameraData() const;

    std::unique_ptr<CLevelMapController> myController;
    std::unique_ptr<CCameraKeys> myCameraKeys;
    std::unique_ptr<CCommands> myCommands;
};

/// Registers the task type "map".
void RegisterMapTask();
