/*
 * Formats and reports the mesher's errors: Print writes a location line and a kind-and-message
 * line, and FailAssertion writes the same report as ReportAssertion before aborting the process.
 */
#include "tesk/except.h"

#include <cstdlib>
#include <utility>

namespace tesk
{
Except::Except(std::string message, std::string file, int line)
    : mFile(std::move(file)), mLine(line), mMessage(std::move(message))
{
}

void Except::Print(FILE* stream) const
{
    std::fprintf(stream, "FILE:%s - LINE:%d;\n", mFile.c_str(), mLine);
    std::fprintf(stream, "    %s: %s\n", Kind().c_str(), mMessage.c_str());
}

void ReportAssertion(const char* file, int line, const char* expression)
{
    std::fprintf(stderr, "\r\n*** ASSERTION FAILED in %s(%d):\r\n%s\r\n", file, line, expression);
}

void FailAssertion(const char* file, int line, const char* expression)
{
    ReportAssertion(file, line, expression);
    std::abort();
}
} // namespace tesk
