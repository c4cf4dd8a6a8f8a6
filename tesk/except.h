#pragma once

#include <cstdio>
#include <string>

namespace tesk
{
/// Base of the mesher's error objects. They are created with new, thrown as pointers and
/// deleted by the one handler at the top of a generation run.
class Except
{
public:
    Except(std::string message, std::string file, int line);
    virtual ~Except() = default;

    virtual int Code() const = 0;
    virtual std::string Kind() const = 0;
    /// The error's two text lines, for a debug file.
    virtual void Print(FILE* stream) const;

    const std::string& Message() const { return mMessage; }

private:
    std::string mFile;
    int mLine;
    std::string mMessage;
};

/// An allocation of the run that returned nothing.
class ExceptMem : public Except
{
public:
    using Except::Except;
    int Code() const override { return 103; }
    std::string Kind() const override { return "MEM"; }
};

/// A mesh that the run cannot go on with (a flat cell, an unrecoverable boundary).
class ExceptInter : public Except
{
public:
    using Except::Except;
    int Code() const override { return 104; }
    std::string Kind() const override { return "INTERNAL"; }
};

/// The source name that the mesher's errors and assertion reports carry.
constexpr const char* MesherSourceName = "teskgen";

/// Writes an assertion report to the debugger output (standard error); does not stop.
void ReportAssertion(const char* file, int line, const char* expression);
/// Writes the report, then stops the process as a debug break would.
[[noreturn]] void FailAssertion(const char* file, int line, const char* expression);
} // namespace tesk

/// The consistency check for conditions that no input can violate.
#define ASSERT(expression)                                                                                   \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expression))                                                                                   \
            ::tesk::FailAssertion(::tesk::MesherSourceName, __LINE__, #expression);                          \
    } while (false)

/// The allocation rule of a generation run: `allocation` yields null when memory runs out, which
/// becomes an ExceptMem quoting `statement`.
#define MGNEW(pointer, statement, allocation)                                                                \
    do                                                                                                       \
    {                                                                                                        \
        pointer = (allocation);                                                                              \
        if (!(pointer))                                                                                      \
            throw new ::tesk::ExceptMem(std::string("allocation error: '") + (statement) + "'",              \
                                        ::tesk::MesherSourceName, __LINE__);                                 \
    } while (false)
