#pragma once

#include "tulk/util/clogger.h"

#include <string>

namespace tulk
{
/// Collects the text of every log line written while it lives.
class CCapturedLog : public ILogListener
{
public:
    CCapturedLog() { GetLogger().AddListener(this); }
    ~CCapturedLog() override { GetLogger().RemoveListener(this); }
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    void OnLogLine(const std::string& line, int) override { myText += line; }
    bool Contains(const std::string& text) const { return myText.find(text) != std::string::npos; }

    std::string myText;
};
} // namespace tulk
