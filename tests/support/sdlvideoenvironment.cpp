// Linked into test programs that draw or open windows: SDL's video starts once, with the
// dummy driver the tests run under, and an 800 x 480 mode.
#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
class CSdlVideoEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE);
    }
    void TearDown() override { SDL_Quit(); }
};

[[maybe_unused]] ::testing::Environment* const theVideo =
    ::testing::AddGlobalTestEnvironment(new CSdlVideoEnvironment);
} // namespace
