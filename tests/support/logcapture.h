/*
 * Lines and their levels are appended together to two vectors, so index i of myLines and myLevels
 * describes the same log line. Has searches the text of every kept line for a substring.
 */
#pragma once

#include "tulk/util/clogger.h"

#include <string>
#include <vector>

namespace test
{
/// Collects the log lines written while it exists.
class CLogCapture : public tulk::ILogListener
{
public:
    CLogCapture() { tulk::GetLogger().AddListener(this); }
    ~CLogCapture() override { tulk::GetLogger().RemoveListener(this); }
    // Copying is deleted so that exactly one object adds itself to the logger and removes itself
    // again.
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    void OnLogLine(const std::string& line, int level) override
    {
        myLines.push_back(line);
        myLevels.push_back(level);
    }
    bool Has(const std::string& text) const
    {
        for (const std::string& line : myLines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> myLines;
    std::vector<int> myLevels;
};
} // namespace test
