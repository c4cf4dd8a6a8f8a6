#pragma once

#include "tulk/util/csingleton.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tulk
{
/// Log levels of a line. Negative levels are control lines that listeners interpret.
enum LogLevel : int
{
    LogSuccess = 0,
    LogNormal = 1,
    LogWarning = 2,
    LogError = 3,
};

/// Receives every finished log line; registered with CLogger, not owned by it.
class ILogListener
{
public:
    virtual ~ILogListener() = default;
    /// The line keeps its trailing line feed.
    virtual void OnLogLine(const std::string& line, int level) = 0;
};

/// The one log of the process. Text arrives piecewise (insertions, Printf); every line
/// feed, carriage return or zero character ends a line, which goes with the current level
/// to each listener and to the debug output; the level then falls back to LogNormal.
/// Threads: each thread builds its own line and has its own level, so two threads' lines
/// never mix. Listeners are told only on the thread that made the logger (the main thread):
/// a line finished on another thread goes to the debug output at once and waits for the
/// main thread's next line or DeliverWaitingLines.
class CLogger : public CSingleton<CLogger>
{
public:
    void AddListener(ILogListener* listener);
    void RemoveListener(ILogListener* listener);
    bool HasListener(const ILogListener* listener) const;

    /// The level of the calling thread's next line.
    void SetLevel(int level);
    int GetLevel() const;

    void WriteString(const std::string& text);
    void WriteLine(const std::string& line, int level);

    /// printf-style; the result is cut to 1023 characters and does not end the line itself.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CLogger& operator<<(const char* text);
    CLogger& operator<<(const std::string& text);
    CLogger& operator<<(int value);
    CLogger& operator<<(unsigned value);
    CLogger& operator<<(unsigned short value);
    CLogger& operator<<(long value);
    CLogger& operator<<(unsigned long value);
    CLogger& operator<<(double value);
    CLogger& operator<<(CLogger& (*manipulator)(CLogger&)) { return manipulator(*this); }

    /// On the main thread: tells the listeners the lines other threads finished since; on
    /// any other thread it does nothing.
    void DeliverWaitingLines();

private:
    friend class CSingleton<CLogger>;
    CLogger() = default;

    /// A line being built and its level.
    struct CPendingLine
    {
        std::string text;
        int level = LogNormal;
    };

    /// The calling thread's line; the lock must be held.
    CPendingLine& GetPendingLine();
    const CPendingLine& GetPendingLine() const;
    /// Drops the other threads' entries that hold nothing; lock held.
    void ForgetFinishedLines();
    /// Tells the listeners; main thread only, lock held.
    void TellListeners(const std::string& line, int level);

    /// Recursive: a listener may log again while it is told.
    mutable std::recursive_mutex myMutex;
    const std::thread::id myMainThread = std::this_thread::get_id();
    std::vector<ILogListener*> myListeners;
    CPendingLine myMainLine;
    /// The lines being built on other threads, at most one per thread.
    std::vector<std::pair<std::thread::id, CPendingLine>> myOtherLines;
    /// Lines finished on other threads, oldest first, with their levels.
    std::vector<std::pair<std::string, int>> myWaitingLines;
};

inline CLogger& GetLogger()
{
    return CLogger::GetSingleton();
}

/// Ends the line being built: `GetLogger() << "x = " << x << Write;`
CLogger& Write(CLogger& logger);

/// One whole line at a level, for the common "[ERROR] ..." and "[WARNING] ..." cases.
void LogLine(int level, const std::string& text);
} // namespace tulk
