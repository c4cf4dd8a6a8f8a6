/*
 * Formats and parses the line-based recording text. Numbers are read only as plain decimal digits
 * with range checks, so a sign, a blank or an overflow inside a word makes it unreadable.
 * ParseRecordedEvent splits a line into words and classifies it, and MayOverwriteWithRecording
 * reuses the start-line and event parsers to decide whether a file is a recording.
 */
#include "tulk/input/iinputrecording.h"

#include "tulk/util/stringutils.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace tulk
{
namespace
{
bool IsDigits(const std::string& text)
{
    // Rejects '+', '-' and leading blanks, which strtoull would otherwise accept.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool ReadUnsigned(const std::string& text, uint32_t& value)
{
    if (!IsDigits(text))
        return false;
    // errno is cleared first because strtoull only sets it, on overflow, and never clears it.
    errno = 0;
    const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
    // Values beyond 32 bits fail instead of wrapping; for example, "4294967296" is rejected.
    if (errno != 0 || read > std::numeric_limits<uint32_t>::max())
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

bool ReadSigned(const std::string& text, int& value)
{
    // Only one leading '-' is allowed; "--5" fails because the rest is not all digits.
    const bool negative = !text.empty() && text[0] == '-';
    uint32_t magnitude = 0;
    // The magnitude is capped at INT_MAX, so "-2147483648" is refused even though it would fit in
    // an int.
    if (!ReadUnsigned(negative ? text.substr(1) : text, magnitude) ||
        magnitude > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return false;
    value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return true;
}

bool ReadAction(const std::string& word, RecordedAction& action)
{
    if (word == "mm")
        action = RecordedAction::Move;
    else if (word == "mu")
        action = RecordedAction::Release;
    else if (word == "md")
        action = RecordedAction::Press;
    else
        return false;
    return true;
}

std::vector<std::string> SplitWords(const std::string& line)
{
    return SplitString(" ", Trim(line));
}
} // namespace

std::string FormatRecordedEvent(const CRecordedEvent& event)
{
    const std::string time = std::to_string(event.time);
    switch (event.action)
    {
    case RecordedAction::Move:
        return time + " mm " + std::to_string(event.x) + " " + std::to_string(event.y);
    case RecordedAction::Release:
        return time + " mu " + std::to_string(event.mask);
    case RecordedAction::Press:
        return time + " md " + std::to_string(event.mask);
    }
    // Reached only for an action value outside the enum; the line then carries only the time.
    return time;
}

RecordedLineKind ParseRecordedEvent(const std::string& line, CRecordedEvent& event)
{
    const std::vector<std::string> words = SplitWords(line);
    // The event is reset first, so every field that is not read stays 0 on any return.
    event = CRecordedEvent();
    // Without a readable time and a known action the line is not an event at all; for example, "12
    // xx" or "mm 5 5".
    if (words.size() < 2 || !ReadUnsigned(words[0], event.time) || !ReadAction(words[1], event.action))
        return RecordedLineKind::NotAnEvent;
    bool complete = true;
    if (event.action == RecordedAction::Move)
    {
        complete = words.size() >= 4 && ReadSigned(words[2], event.x) && ReadSigned(words[3], event.y);
        if (!complete)
            event.x = event.y = 0;
    }
    else
    {
        complete = words.size() >= 3 && ReadUnsigned(words[2], event.mask);
        if (!complete)
            event.mask = 0;
    }
    return complete ? RecordedLineKind::Event : RecordedLineKind::IncompleteEvent;
}

bool ParseRecordingStart(const std::string& line, uint32_t& start)
{
    return ReadUnsigned(Trim(line), start);
}

bool MayOverwriteWithRecording(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file holds nothing to lose, so a recording may create it.
    if (!file)
        return true;
    std::string line;
    // An empty file may also be overwritten.
    if (!std::getline(file, line))
        return true;
    uint32_t start = 0;
    // A first line that is not a bare unsigned number marks the file as something other than a
    // recording.
    if (!ParseRecordingStart(line, start))
        return false;
    CRecordedEvent event;
    while (std::getline(file, line))
    {
        // Blank and incomplete lines are tolerated; only a line with no time or action marks the
        // file as something else.
        if (!Trim(line).empty() && ParseRecordedEvent(line, event) == RecordedLineKind::NotAnEvent)
            return false;
    }
    return true;
}
} // namespace tulk
