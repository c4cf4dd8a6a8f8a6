#pragma once

#include <cstdint>
#include <string>

namespace tulk
{
// A recording of the stylus is a text file: the first line holds the game time (ms) at which
// recording started, and every further line one event: "<time> mm <x> <y>" for a move,
// "<time> md <mask>" for a press, "<time> mu <mask>" for a release, with the game time (ms)
// at which the event arrived and the dispatcher's button mask. Words are separated by one
// blank; every line ends with a line break.

/// A stylus recorder or player, held by the debug task and updated once per pass.
class IInputRecording
{
public:
    virtual ~IInputRecording() = default;
    virtual void Update() = 0;
};

enum class RecordedAction : int
{
    Move = 0,
    Release = 1,
    Press = 2,
};

/// One event line of a recording.
struct CRecordedEvent
{
    uint32_t time = 0;
    RecordedAction action = RecordedAction::Move;
    int x = 0;
    int y = 0;
    uint32_t mask = 0;
};

enum class RecordedLineKind
{
    Event,
    /// A known action with a missing or unreadable value, which reads as 0.
    IncompleteEvent,
    NotAnEvent,
};

/// The line of the event, without its line break.
std::string FormatRecordedEvent(const CRecordedEvent& event);
/// Reads an event line; extra words are ignored.
RecordedLineKind ParseRecordedEvent(const std::string& line, CRecordedEvent& event);
/// Reads the first line of a recording (an unsigned decimal); false when it is none.
bool ParseRecordingStart(const std::string& line, uint32_t& start);
/// True for a file (full path) that a recording may overwrite: a missing or empty file, or
/// one that reads as a recording.
bool MayOverwriteWithRecording(const std::string& path);
} // namespace tulk
