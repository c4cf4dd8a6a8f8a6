/*
 * Runs the island map as a task of its own. Init builds the console commands over the camera keys,
 * then a level map controller without an owner, and opens the map. Each Update steps the map, then
 * the star display, then the camera keys. A statement is first matched against the map's two own
 * statements; anything else runs on the task's console, whose commands hold or release camera
 * keys. The keys' timed step turns held keys into camera motion. Exit and the destructor drop the
 * commands before the controller.
 */
#include "skribo_full/map/cmaptask.h"

#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/map/cskribolevelmap.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <sstream>

using tulk::CVector2;

namespace
{
// Index order is the button number used by CCameraKeys: 8 and 9 are the speed keys, and 10 lies
// past ButtonCount, so it names no held button.
constexpr const char* ButtonNames[] = {"camera_up",          "camera_down",          "camera_left",
                                       "camera_right",       "camera_zoomin",        "camera_zoomout",
                                       "camera_rotateclock", "camera_rotatecounter", "camera_speed_things",
                                       "camera_slow_things", "camera_count"};
} // namespace

CCameraKeys::CCameraKeys()
{
    myTimer.SetMark();
}

int CCameraKeys::ButtonFromName(const std::string& name)
{
    const std::string trimmed = tulk::Trim(name);
    // Runs through all eleven names, so "camera_count" gives 10, which SetHeld and IsHeld ignore.
    // Spaces around the name are trimmed first.
    for (int i = 0; i <= ButtonCount; ++i)
        if (trimmed == ButtonNames[i])
            return i;
    return 0;
}

void CCameraKeys::SetHeld(int button, bool held)
{
    if (button >= 0 && button < ButtonCount)
        myHeld[static_cast<size_t>(button)] = held;
}

bool CCameraKeys::IsHeld(int button) const
{
    return button >= 0 && button < ButtonCount && myHeld[static_cast<size_t>(button)];
}

void CCameraKeys::Update()
{
    if (myTimer.GetTimeSinceMark() < StepMs)
        return;
    myTimer.SetMark();
    // Step size per held key: 1 normally, 5 with key 8, 0.25 with key 9. Key 9 wins when both are
    // held.
    float s = 1.0f;
    if (IsHeld(8))
        s = 5.0f;
    if (IsHeld(9))
        s = 0.25f;
    const auto held = [this, s](int button) { return IsHeld(button) ? s : 0.0f; };
    // Opposite keys cancel, so up and down held together give dy 0. Example: up held with key 8
    // gives dy 5 this step. Zoom in alone adds 0.01 to the scale, and turning adds or takes 0.025
    // from the angle.
    const float dy = held(0) - held(1);
    const float dx = held(2) - held(3);
    const float zoom = (held(4) - held(5)) * 0.01f;
    const float turn = (held(7) - held(6)) * 0.025f;
    CCameraTransform& view = GetCamera().GetTransform();
    const CVector2 position = GetCamera().GetPosition() + CVector2(dx, dy);
    // The x scale is used for both axes, so the view's scale stays uniform.
    const float scale = view.GetScale().x + zoom;
    view.SetView(view.GetAngle() + turn, CVector2(scale, scale), position);
}

std::string CCameraButtonCommand::Call(tulk::CScriptArgumentList& arguments)
{
    if (arguments.empty() || !tulk::IsArgumentOfKind(arguments, 0, tulk::ScriptValueKind::String))
        return "Error, " + myName + " Couldn't figure out the given parameter.";
    // A name not in the list gives 0, so it holds or releases "camera_up".
    const int button = CCameraKeys::ButtonFromName(tulk::GetArgumentString(arguments, 0));
    if (myKeys != nullptr)
        myKeys->SetHeld(button, myDown);
    return std::string();
}

std::string CCameraButtonCommand::CallWithoutArguments()
{
    return "Error, " + myName + " needs a parameter";
}

CMapTask::CCommands::CCommands(CCameraKeys* keys)
    : down(keys, true, "CameraButtonDown"), up(keys, false, "CameraButtonUp")
{
    // The console keeps the commands' addresses; both live in the same struct as the console, so
    // they last as long as it does.
    console.RegisterCommand("CameraButtonDown", &down);
    console.RegisterCommand("CameraButtonUp", &up);
}

CMapTask::CMapTask() : myCameraKeys(std::make_unique<CCameraKeys>()) {}

CMapTask::~CMapTask()
{
    // The commands point at the camera keys. Resetting them and the controller here ends both
    // before member destruction releases the camera keys.
    myCommands.reset();
    myController.reset();
}

bool CMapTask::Init(const tulk::CScriptArgumentList*)
{
    myCommands = std::make_unique<CCommands>(myCameraKeys.get());
    // The old controller and its map go before the new one is made, so two maps never exist at
    // once.
    myController.reset();
    // No owner: a tapped level moves the ball and nothing is loaded.
    myController = std::make_unique<CLevelMapController>();
    myController->OpenMap();
    // The loading screen goes once the map stands.
    tulk::Gfx::UpdateLoadingProgress(100);
    return true;
}

void CMapTask::Update()
{
    if (!myController)
        return;
    if (myController->myMap)
        myController->myMap->Update();
    if (myController->myStarDisplay)
        myController->myStarDisplay->Update();
    if (myCameraKeys)
        myCameraKeys->Update();
}

void CMapTask::Exit()
{
    myCommands.reset();
    myController.reset();
}

bool CMapTask::RunStatement(const std::string& statement)
{
    // The command's answer is dropped; a caller learns nothing through this path.
    if (myCommands)
        HandleCommand(statement);
    return false;
}

std::string CMapTask::HandleCommand(const std::string& statement)
{
    if (!myCommands)
        return std::string();
    // Matched exactly, parentheses included. The removal only happens when the controller's map is
    // an island map.
    if (statement == "RemovePathAtMousePos()")
    {
        if (myController)
            if (auto* map = dynamic_cast<CSkriboLevelMap*>(myController->myMap.get()))
                map->RemovePathAtMousePos();
        return std::string();
    }
    if (statement == "DumpCameraData()")
    {
        DumpCameraData();
        return std::string();
    }
    return myCommands->console.RunStatement(statement, false);
}

void CMapTask::DumpCameraData() const
{
    const CCamera& camera = GetCamera();
    const CCameraTransform& view = camera.GetTransform();
    const CVector2 position = camera.GetPosition();
    // The world points under the two corners of a 1024 by 768 screen, i.e. the rectangle in view.
    const CVector2 topLeft = camera.UntransformPoint(tulk::CPoint(0, 0));
    const CVector2 bottomRight = camera.UntransformPoint(tulk::CPoint(1024, 768));
    std::ostringstream camera_line;
    camera_line << "Camera dump: " << position.x << ", " << position.y << "\t" << view.GetScale().x << "\t"
                << view.GetAngle();
    std::ostringstream position_line;
    position_line << "Position dump: " << topLeft.x << ", " << topLeft.y << " \t" << bottomRight.x << ", "
                  << bottomRight.y;
    tulk::LogLine(tulk::LogNormal, camera_line.str());
    tulk::LogLine(tulk::LogNormal, position_line.str());
}

void RegisterMapTask()
{
    tulk::RegisterTaskType<CMapTask>(CMapTask::TypeName);
}
