#pragma once

#include "tulk/util/csingleton.h"

#include <string>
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
class CLogger : public CSingleton<CLogger>
{
public:
    void AddListener(ILogListener* listener);
    void RemoveListener(ILogListener* listener);
    bool HasListener(const ILogListener* listener) const;

    void SetLevel(int level) { myLevel = level; }
    int GetLevel() const { return myLevel; }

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

private:
    friend class CSingleton<CLogger>;
    CLogger() = default;

    std::vector<ILogListener*> myListeners;
    int myLevel = LogNormal;
    std::string myLineBuffer;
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
