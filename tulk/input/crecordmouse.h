#pragma once

#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/iinputrecording.h"

#include <memory>
#include <string>

namespace tulk
{
/// Records the stylus: listens to the input dispatcher and appends one line per move, press
/// and release to a recording file (relative motion is not recorded). Each line is appended
/// and the file closed at once, so a recording survives a crash up to its last event.
class CRecordMouse : public IMouseListener, public IInputRecording
{
public:
    /// Starts recording to the file (a relative name is taken from the program folder) and
    /// seeds the random generators with the start time written on its first line, so that
    /// a replay can seed them the same way. Null, with an error line, when the file exists
    /// and is not a recording: a mistyped name must not destroy another file.
    static std::unique_ptr<CRecordMouse> Start(const std::string& fileName);

    void Update() override {}
    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;

private:
    CRecordMouse(std::string path, bool writable);

    void Append(const CRecordedEvent& event);

    /// The file as the file system opens it.
    std::string myPath;
    /// False when the file could not be created; the events are then dropped.
    bool myWritable;
};
} // namespace tulk
