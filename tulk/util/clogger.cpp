/*
 * Gathers log text per thread and delivers the finished lines. WriteString appends characters to
 * the calling thread's pending line and, at each terminator, hands the line and its level to
 * WriteLine. On the main thread, WriteLine first tells the listeners the lines other threads
 * queued, then this line. Other threads only queue their lines. Every line goes to the debug
 * output at once. One recursive mutex guards all of this state, so a listener may log again from
 * inside OnLogLine.
 */
#include "tulk/util/clogger.h"

#include "tulk/platform/debugoutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>

namespace tulk
{
namespace
{
// vsnprintf writes at most 1023 characters plus the terminator here and cuts anything longer.
constexpr size_t PrintfBufferBytes = 1024;

template <class T>
std::string Format(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}
} // namespace

void CLogger::AddListener(ILogListener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    myListeners.push_back(listener);
}

void CLogger::RemoveListener(ILogListener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    const auto found = std::find(myListeners.begin(), myListeners.end(), listener);
    if (found != myListeners.end())
        myListeners.erase(found);
}

bool CLogger::HasListener(const ILogListener* listener) const
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    return std::find(myListeners.begin(), myListeners.end(), listener) != myListeners.end();
}

CLogger::CPendingLine& CLogger::GetPendingLine()
{
    const std::thread::id thread = std::this_thread::get_id();
    if (thread == myMainThread)
        return myMainLine;
    for (auto& entry : myOtherLines)
    {
        if (entry.first == thread)
            return entry.second;
    }
    // The first call from a thread adds its entry; ForgetFinishedLines removes it again once it
    // holds nothing.
    myOtherLines.emplace_back(thread, CPendingLine());
    return myOtherLines.back().second;
}

const CLogger::CPendingLine& CLogger::GetPendingLine() const
{
    // A thread without an entry reads a default line (level LogNormal), so GetLevel never adds an
    // entry.
    static const CPendingLine none;
    const std::thread::id thread = std::this_thread::get_id();
    if (thread == myMainThread)
        return myMainLine;
    for (const auto& entry : myOtherLines)
    {
        if (entry.first == thread)
            return entry.second;
    }
    return none;
}

void CLogger::ForgetFinishedLines()
{
    // An entry with empty text and level LogNormal equals a fresh one, so dropping it loses
    // nothing. An entry with only a level set is kept, so SetLevel before the first text survives.
    myOtherLines.erase(std::remove_if(myOtherLines.begin(), myOtherLines.end(),
                                      [](const auto& entry)
                                      { return entry.second.text.empty() && entry.second.level == LogNormal; }),
                       myOtherLines.end());
}

void CLogger::SetLevel(int level)
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    GetPendingLine().level = level;
}

int CLogger::GetLevel() const
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    return GetPendingLine().level;
}

void CLogger::WriteString(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    for (const char c : text)
    {
        // Fetched again for each character because ForgetFinishedLines erases entries, and a
        // listener logging again may grow the vector, either of which invalidates an earlier
        // reference.
        CPendingLine& pending = GetPendingLine();
        // Each terminator ends its own line, so "\r\n" sends one line and then an empty one.
        if (c == '\n' || c == '\r' || c == '\0')
        {
            // Take the line out first: a listener may log again while it is delivered.
            std::string line = std::move(pending.text);
            line += '\n';
            const int level = pending.level;
            pending = CPendingLine();
            ForgetFinishedLines();
            WriteLine(line, level);
        }
        else
        {
            pending.text += c;
        }
    }
}

void CLogger::WriteLine(const std::string& line, int level)
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    if (std::this_thread::get_id() != myMainThread)
    {
        myWaitingLines.emplace_back(line, level);
    }
    else
    {
        // Queued lines from other threads go out before this line, in the order they were
        // finished.
        DeliverWaitingLines();
        TellListeners(line, level);
    }
    // Written on the calling thread right away, so the debug output can order lines differently
    // than the listeners see them.
    OutputDebugString(line);
}

void CLogger::DeliverWaitingLines()
{
    std::lock_guard<std::recursive_mutex> lock(myMutex);
    if (std::this_thread::get_id() != myMainThread)
        return;
    std::vector<std::pair<std::string, int>> waiting;
    // The queue is emptied before delivery, so a listener that logs during delivery re-enters here
    // with an empty queue and no line is told twice.
    waiting.swap(myWaitingLines);
    for (const auto& [line, level] : waiting)
        TellListeners(line, level);
}

void CLogger::TellListeners(const std::string& line, int level)
{
    // A copy, so a listener may remove itself (or another) while it is told.
    const std::vector<ILogListener*> listeners = myListeners;
    for (ILogListener* listener : listeners)
    {
        // Skips a listener that an earlier listener removed during this delivery.
        if (std::find(myListeners.begin(), myListeners.end(), listener) != myListeners.end())
            listener->OnLogLine(line, level);
    }
}

void CLogger::Printf(const char* format, ...)
{
    char buffer[PrintfBufferBytes];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // A negative result means a formatting error, and nothing is written.
    if (written < 0)
        return;
    WriteString(buffer);
}

CLogger& CLogger::operator<<(const char* text)
{
    // A null pointer writes nothing.
    WriteString(text ? text : "");
    return *this;
}

CLogger& CLogger::operator<<(const std::string& text)
{
    WriteString(text);
    return *this;
}

CLogger& CLogger::operator<<(int value)
{
    WriteString(Format(value));
    return *this;
}

CLogger& CLogger::operator<<(unsigned value)
{
    WriteString(Format(value));
    return *this;
}

CLogger& CLogger::operator<<(unsigned short value)
{
    WriteString(Format(static_cast<unsigned>(value)));
    return *this;
}

CLogger& CLogger::operator<<(long value)
{
    WriteString(Format(value));
    return *this;
}

CLogger& CLogger::operator<<(unsigned long value)
{
    WriteString(Format(value));
    return *this;
}

CLogger& CLogger::operator<<(double value)
{
    WriteString(Format(value));
    return *this;
}

CLogger& Write(CLogger& logger)
{
    std::ostringstream stream;
    // std::endl puts a line feed into the stream, and WriteString ends the pending line at that
    // line feed.
    stream << std::endl;
    logger.WriteString(stream.str());
    return logger;
}

void LogLine(int level, const std::string& text)
{
    CLogger& logger = GetLogger();
    // The level goes to the calling thread's pending line. Text that was already pending goes out
    // in this same line with this level.
    logger.SetLevel(level);
    logger << text << Write;
}
} // namespace tulk
