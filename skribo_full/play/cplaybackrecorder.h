#pragma once

#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/play/iplaybackdrawer.h"

#include <cstdint>
#include <string>

/// Records how a level is played: it listens to the drawing tool and writes each finished
/// stroke, each recorded click and each level reset as one line of the temporary recording
/// ("data/recordings/temp/current_recording.tmp"), each stroke into a file of its own beside
/// it. At the next level load (Save) it turns the temporary recording into one self-contained
/// XML recording under "data/recordings".
///
/// Missing folders are made. Whole files (the temporary recording's start, stroke files, the
/// saved recording) are written to a new file renamed over the old one; a file that cannot
/// be written is logged as an error and the recording goes on.
class CPlaybackRecorder : public CPlaybackBase, public IMouseDrawerListener
{
public:
    /// The name saved recordings start with when none is given.
    static constexpr const char* DefaultName = "solution";

    explicit CPlaybackRecorder(const std::string& name = DefaultName);
    /// Stops listening to the drawing tool. A recording still running is not saved: its
    /// temporary files stay.
    ~CPlaybackRecorder() override;

    bool IsRecorder() const override { return true; }
    /// Begins a new temporary recording of the level, counting passes from 0.
    void Start(const std::string& levelFile) override;
    /// Also becomes the drawing tool's listener.
    void SetDrawer(IPlaybackDrawer* drawer) override;
    /// Records a move to the next level and starts recording the same level again.
    void NextLevel() override;
    /// Saves the temporary recording as "data/recordings/<name>_YYYYMMDD_HHMMSS_<n>.xml", n
    /// counting the saves of this run of the program from 1. Answers nothing; the saved name
    /// is GetLastSaved.
    void Save() override;
    void RecordReset() override;

    void OnMousePath(const CMousePath& path) override;
    void OnRightClick(const tulk::CPoint& point) override;
    void OnLeftClick(const tulk::CPoint& point) override;

    const std::string& GetName() const { return myName; }
    /// Empty until Start.
    const std::string& GetTempFile() const { return myTempFile; }
    /// The file the last Save wrote; empty before.
    const std::string& GetLastSaved() const { return myLastSaved; }

private:
    /// Appends "code|time|x|y|file" to the temporary recording.
    void WriteAction(int code, uint32_t time, const tulk::CPoint& point, const std::string& pathFile);

    int myPathCounter = 0;
    std::string myLevelName;
    std::string myTempFile;
    std::string myName;
    std::string myLastSaved;
};
