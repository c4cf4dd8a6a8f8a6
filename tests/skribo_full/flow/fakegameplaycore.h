#pragma once

#include "skribo_full/flow/igameplaycore.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/flow/ilevelmap.h"
#include "skribo_full/play/cplaybackbase.h"
#include "tulk/xml/cxmlparser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest
{
using Journal = std::vector<std::string>;

/// A gameplay core that notes what the session asks of it; the test says when the level is
/// complete.
class CFakeGameplayCore : public IGameplayCore
{
public:
    explicit CFakeGameplayCore(Journal& journal) : myJournal(journal) {}
    ~CFakeGameplayCore() override { Note("core deleted"); }

    void InstallCommands() override { Note("InstallCommands"); }
    bool RunScript(const std::string& statement) override
    {
        Note("RunScript " + statement);
        return true;
    }
    void LoadLevel(const std::string& levelFile) override
    {
        Note("LoadLevel " + levelFile);
        complete = false;
        workStopped = false;
    }
    void ReadLevel(const std::string& levelFile) override { Note("ReadLevel " + levelFile); }
    bool LevelReadFailed() const override { return readFails; }
    void ClearLevel() override { Note("ClearLevel"); }
    tulk::CXmlNodePtr SaveLevelToXml() override { return tulk::ReadXmlString("<Level version=\"1.7.0\"/>"); }
    bool IsLevelComplete() const override { return complete; }
    bool CheckWorkStopped() override { return workStopped; }
    std::string DescribeEnd() const override { return endReason; }
    void AddUserPin(const tulk::CVector2& point, const std::string& sprite) override
    {
        Note("AddUserPin " + std::to_string(point.x) + " " + std::to_string(point.y) + " " + sprite);
    }
    void UpdateFrame() override { ++frames; }
    void OnMouseButtonDown(int mask) override { Note("ButtonDown " + std::to_string(mask)); }
    void OnMouseButtonUp(int mask) override { Note("ButtonUp " + std::to_string(mask)); }
    void OnMouseMove(const tulk::CVector2& point) override
    {
        Note("Move " + std::to_string(int(point.x)) + " " + std::to_string(int(point.y)));
    }
    tulk::CVector2 GetPointerPosition() const override { return pointer; }
    void SetRecorder(std::unique_ptr<CPlaybackBase> newRecorder) override
    {
        recorder = std::move(newRecorder);
    }
    void SetTutorial(const tulk::CSharedPtr<ITutorial>& newTutorial) override
    {
        tutorial = newTutorial.Get();
    }
    void RemoveDrawingButton() override { Note("RemoveDrawingButton"); }
    void UpdateCameraAnimator() override {}
    void ResetCameraAnimator() override { Note("ResetCameraAnimator"); }

    bool complete = false;
    /// The level's work passed the backstop (until the next LoadLevel).
    bool workStopped = false;
    /// Every LoadLevel fails to read its file.
    bool readFails = false;
    /// Why the level was refused or ended, as the core would say.
    std::string endReason;
    int frames = 0;
    tulk::CVector2 pointer;
    std::unique_ptr<CPlaybackBase> recorder;
    /// The tutorial the world would tell its events.
    ITutorial* tutorial = nullptr;

private:
    void Note(const std::string& text) { myJournal.push_back(text); }
    Journal& myJournal;
};

/// An island map that only keeps its pen switch and the level it opened at.
class CFakeLevelMap : public ILevelMap
{
public:
    void Load(const std::string&, const std::string& levelToShow) override { openedAt = levelToShow; }
    void Update() override { ++updates; }
    void SetPenEnabled(bool enabled) override { pen = enabled; }
    bool IsPenEnabled() const override { return pen; }
    /// The level it opened at, unless a test puts its ball elsewhere.
    std::string GetCurrentLevel() const override { return current.empty() ? openedAt : current; }

    std::string openedAt;
    std::string current;
    int updates = 0;
    bool pen = true;
};

/// A map maker that makes its maps by a function.
class CFakeLevelMapMaker : public ILevelMapMaker
{
public:
    using Make = std::function<std::unique_ptr<ILevelMap>()>;
    explicit CFakeLevelMapMaker(Make make) : myMake(std::move(make)) {}
    std::unique_ptr<ILevelMap> MakeMap(ILevelMapOwner*) override { return myMake(); }

private:
    Make myMake;
};

/// The controllers made from here on open the maps the function makes.
inline void UseFakeLevelMaps(CFakeLevelMapMaker::Make make)
{
    SetLevelMapFactory([make] { return std::make_unique<CFakeLevelMapMaker>(make); });
}

/// The controllers made from here on open fake maps that note nothing.
inline void UseFakeLevelMaps()
{
    UseFakeLevelMaps([] { return std::make_unique<CFakeLevelMap>(); });
}
} // namespace gametest
