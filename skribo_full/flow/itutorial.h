#pragma once

#include <string>

/// The events a tutorial page can wait for, as tutorial files name them.
enum TutorialEvent
{
    TutorialEventDrawNone = 0,
    TutorialEventDrawObject = 1,
    TutorialEventEraseObject = 2,
    TutorialEventResetLevel = 3,
    TutorialEventAccessMenu = 4,
    TutorialEventDrawRope = 5,
    TutorialEventDrawPin = 6,
    TutorialEventBallClickLeft = 7,
    TutorialEventBallClickRight = 8,
};

/// "event_draw_object" and the like; empty for an id outside 0..8.
std::string TutorialEventName(int id);
/// The id of exactly that name (with case); 0 for any other text.
int TutorialEventFromName(const std::string& name);

/// An overlay that teaches a gesture inside a level: pages that follow the player's actions.
/// The game session owns it and updates it every frame; the game world tells it the events.
class ITutorial
{
public:
    virtual ~ITutorial() = default;
    /// True for a tutorial read from a file.
    virtual bool IsGeneric() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Load(const std::string& fileName) { (void)fileName; }
    virtual void Update() = 0;
    virtual void NextPage() = 0;

    void OnDrawObject() { OnEvent(TutorialEventDrawObject); }
    void OnEraseObject() { OnEvent(TutorialEventEraseObject); }
    void OnResetLevel() { OnEvent(TutorialEventResetLevel); }
    void OnAccessMenu() { OnEvent(TutorialEventAccessMenu); }
    void OnDrawRope() { OnEvent(TutorialEventDrawRope); }
    void OnDrawPin() { OnEvent(TutorialEventDrawPin); }
    void OnBallClickLeft() { OnEvent(TutorialEventBallClickLeft); }
    void OnBallClickRight() { OnEvent(TutorialEventBallClickRight); }
    /// One of the events above happened.
    virtual void OnEvent(int event) { (void)event; }
};
