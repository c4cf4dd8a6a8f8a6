/*
 * Appends each test with its names to the registry's vector, so GetTests returns them in
 * registration order.
 */
#include "tulk/kernel/cunittestregistry.h"

#include <cassert>

namespace tulk
{
void CUnitTestRegistry::Add(std::function<uint32_t()> test, const std::string& testName,
                            const std::string& fileName)
{
    assert(test);
    if (!test)
        return;
    myTests.push_back(CUnitTestRecord{std::move(test), testName, fileName});
}
} // namespace tulk
