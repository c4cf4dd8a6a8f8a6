/*
 * Writes recordings in the line format of IInputRecording. Start checks that the target may be
 * overwritten, writes the start line, seeds the random generators and registers the recorder as a
 * mouse listener. The listener callbacks then build one event each, and Append stamps it with the
 * game time and adds it as one line. Recorders are made only through Start, since the constructor
 * is private.
 */
#include "tulk/input/crecordmouse.h"

#include "tulk/kernel/cclocksource.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"

#include <fstream>

namespace tulk
{
std::unique_ptr<CRecordMouse> CRecordMouse::Start(const std::string& fileName)
{
    const std::string path = ResolveProgramPath(fileName);
    // An empty name is refused before anything is opened or truncated.
    if (fileName.empty())
    {
        LogLine(LogError, "[ERROR] RecordInput: no file name to record to");
        return nullptr;
    }
    if (!MayOverwriteWithRecording(path))
    {
        LogLine(LogError,
                "[ERROR] RecordInput: '" + fileName + "' is not an input recording; it is left as it is");
        return nullptr;
    }
    // The game time, not the tick count: the events are stamped with it, and a replay takes
    // their times relative to this line (the two differ once a replay has moved the clock).
    const uint32_t start = GetGameTime();
    // Truncation discards the file's earlier content; the MayOverwriteWithRecording check above is
    // the only guard before it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << start << '\n';
    file.close();
    // The stream state is read after close, so a failed flush also counts as unwritable.
    const bool writable = static_cast<bool>(file);
    if (!writable)
        LogLine(LogWarning, "[WARNING] RecordInput: cannot write '" + fileName + "'; nothing is recorded");
    // Seeding happens even when the file is unwritable, so the random sequence does not depend on
    // whether the file could be written.
    SeedRandom(start);
    std::unique_ptr<CRecordMouse> recorder(new CRecordMouse(path, writable));
    // The dispatcher receives a non-owning pointer, and ownership stays with the returned
    // unique_ptr.
    GetInputDispatcher().AddMouseListener(recorder.get());
    return recorder;
}

CRecordMouse::CRecordMouse(std::string path, bool writable) : myPath(std::move(path)), myWritable(writable) {}

void CRecordMouse::OnMouseMove(int x, int y)
{
    CRecordedEvent event;
    event.action = RecordedAction::Move;
    event.x = x;
    event.y = y;
    Append(event);
}

void CRecordMouse::OnButtonDown(int buttonMask)
{
    CRecordedEvent event;
    event.action = RecordedAction::Press;
    event.mask = static_cast<uint32_t>(buttonMask);
    Append(event);
}

void CRecordMouse::OnButtonUp(int buttonMask)
{
    CRecordedEvent event;
    event.action = RecordedAction::Release;
    event.mask = static_cast<uint32_t>(buttonMask);
    Append(event);
}

void CRecordMouse::Append(const CRecordedEvent& event)
{
    // Events after a failed create are dropped silently; the warning was logged once, in Start.
    if (!myWritable)
        return;
    CRecordedEvent stamped = event;
    // Events are stamped here, not by the callers, and with the game clock, so a recording made
    // during a replay carries replay time.
    stamped.time = GetGameTime();
    std::ofstream file(myPath, std::ios::binary | std::ios::app);
    file << FormatRecordedEvent(stamped) << '\n';
}
} // namespace tulk
