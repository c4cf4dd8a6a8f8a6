#pragma once

#include <string>
#include <vector>

namespace tulk
{
class CKernel;

/// The application object: building it creates the program console and runs the start-up
/// script, which starts every task; destroying it is the shut-down, which deletes the
/// singletons in their fixed order.
class CApplicationRunner
{
public:
    /// The title a running copy of the program is recognised by.
    static constexpr const char* WindowTitle = "Skribo Tinker - release 38";
    static constexpr const char* DefaultScript = "autoexec.txt";

    /// The first argument, when there is one, names the start-up script (relative to the
    /// program folder unless it begins with a slash); an empty name runs no script.
    explicit CApplicationRunner(const std::vector<std::string>& arguments);
    ~CApplicationRunner();
    CApplicationRunner(const CApplicationRunner&) = delete;
    CApplicationRunner& operator=(const CApplicationRunner&) = delete;

    CKernel& GetKernel() { return *myKernel; }
    const std::string& GetScriptName() const { return myScriptName; }

private:
    CKernel* myKernel;
    std::string myScriptName;
};

/// A start-up failure that must end the program with a non-zero status (the window or the
/// video mode could not be set): logged, and every task is asked to stop.
void ReportStartupFailure(const std::string& reason);
bool StartupFailed();
void ClearStartupFailure();
} // namespace tulk
