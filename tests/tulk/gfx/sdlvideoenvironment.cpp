/*
 * Registers CSdlVideoEnvironment with gtest as a global environment for the whole test binary.
 */
#include "tests/tulk/gfx/sdltestsurfaces.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const theVideo =
    ::testing::AddGlobalTestEnvironment(new tulk::test::CSdlVideoEnvironment);
} // namespace
