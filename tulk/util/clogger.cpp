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
    myListeners.push_back(listener);
}

void CLogger::RemoveListener(ILogListener* listener)
{
    const auto found = std::find(myListeners.begin(), myListeners.end(), listener);
    if (found != myListeners.end())
        myListeners.erase(found);
}

bool CLogger::HasListener(const ILogListener* listener) const
{
    return std::find(myListeners.begin(), myListeners.end(), listener) != myListeners.end();
}

void CLogger::WriteString(const std::string& text)
{
    for (const char c : text)
    {
        if (c == '\n' || c == '\r' || c == '\0')
        {
            // Take the line out first: a listener may log again while it is delivered.
            std::string line = std::move(myLineBuffer);
            myLineBuffer.clear();
            line += '\n';
            const int level = myLevel;
            myLevel = LogNormal;
            WriteLine(line, level);
        }
        else
        {
            myLineBuffer += c;
        }
    }
}

void CLogger::WriteLine(const std::string& line, int level)
{
    // A copy, so a listener may remove itself (or another) while it is told.
    const std::vector<ILogListener*> listeners = myListeners;
    for (ILogListener* listener : listeners)
    {
        if (std::find(myListeners.begin(), myListeners.end(), listener) != myListeners.end())
            listener->OnLogLine(line, level);
    }
    OutputDebugString(line);
}

void CLogger::Printf(const char* format, ...)
{
    char buffer[PrintfBufferBytes];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    if (written < 0)
        return;
    WriteString(buffer);
}

CLogger& CLogger::operator<<(const char* text)
{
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
    stream << std::endl;
    logger.WriteString(stream.str());
    return logger;
}

void LogLine(int level, const std::string& text)
{
    CLogger& logger = GetLogger();
    logger.SetLevel(level);
    logger << text << Write;
}
} // namespace tulk
