#pragma once

#include "tulk/util/clogger.h"

#include <string>
#include <vector>

namespace tulk
{
/// Collects the log lines (with their line ends) told to the listeners while it exists.
class CLogLines : public ILogListener
{
public:
    CLogLines() { GetLogger().AddListener(this); }
    ~CLogLines() override { GetLogger().RemoveListener(this); }
    CLogLines(const CLogLines&) = delete;
    CLogLines& operator=(const CLogLines&) = delete;

    void OnLogLine(const std::string& line, int level) override
    {
        lines.push_back(line);
        levels.push_back(level);
    }
    /// True when a line holds the text.
    bool Has(const std::string& text) const
    {
        for (const std::string& line : lines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    /// Every line joined, for failure messages.
    std::string All() const
    {
        std::string all;
        for (const std::string& line : lines)
            all += line;
        return all;
    }

    std::vector<std::string> lines;
    std::vector<int> levels;
};
} // namespace tulk
