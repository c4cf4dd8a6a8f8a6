/*
 * Tests the global texture manager, which maps file names to SDL surfaces, counts users and frees
 * a surface with its last release. Each test surface carries one extra SDL reference of the test's
 * own, so a free by the manager shows as refcount falling from 2 to 1 while the memory stays
 * valid. The test drops that reference at the end. CLogCapture listens to the logger so the error
 * and warning lines for duplicates, unknown names and unregistered surfaces can be checked.
 */
#include "tulk/gfx/ctexturemanager.h"

#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/util/clogger.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulk
{
namespace
{
class CLogCapture : public ILogListener
{
public:
    // Added for its lifetime and removed in the destructor, so the logger never calls a destroyed
    // capture.
    CLogCapture() { GetLogger().AddListener(this); }
    ~CLogCapture() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override { lines.push_back({line, level}); }
    bool Has(const std::string& start, int level) const
    {
        for (const auto& [line, lineLevel] : lines)
            if (lineLevel == level && line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::vector<std::pair<std::string, int>> lines;
};

/// Counts SDL surfaces still alive through their reference counts: a surface freed by the
/// manager must not be touched, so the tests keep one reference of their own.
SDL_Surface* KeptSurface()
{
    SDL_Surface* surface = test::MakeSurface(2, 2).release();
    // Refcount goes from 1 to 2; a free by the manager leaves 1, and the test frees the rest.
    ++surface->refcount;
    return surface;
}

TEST(TextureManager, CountsUsersAndFreesWithTheLast)
{
    CTextureManager& manager = GetTextureManager();
    SDL_Surface* surface = KeptSurface();
    manager.AddNew("data/gfx/a.jpg", surface);
    EXPECT_EQ(manager.GetPointer("data/gfx/a.jpg"), surface);
    EXPECT_EQ(manager.GetUsers("data/gfx/a.jpg"), 2);
    EXPECT_TRUE(manager.AddReference(surface));
    EXPECT_EQ(manager.GetUsers("data/gfx/a.jpg"), 3);
    manager.Release(surface);
    manager.Release(surface);
    // Not freed yet: only the test's own reference and the manager's remain.
    EXPECT_EQ(surface->refcount, 2) << "still in use";
    manager.Release(surface);
    // -1: the name is no longer registered.
    EXPECT_EQ(manager.GetUsers("data/gfx/a.jpg"), -1);
    EXPECT_EQ(surface->refcount, 1) << "freed once with its last user";
    SDL_FreeSurface(surface);
}

TEST(TextureManager, SurfacesDeletedTwiceAreReleasedAtTheSecond)
{
    SDL_Surface* surface = KeptSurface();
    GetTextureManager().AddNew("shared.png", surface);
    // Two wrappers share one surface. Deleting each releases once through the manager, so users
    // fall to 1, then the name is gone and the surface is freed.
    auto first = std::make_unique<CGfxSurfaceSDL>(surface);
    ASSERT_TRUE(GetTextureManager().AddReference(surface));
    auto second = std::make_unique<CGfxSurfaceSDL>(surface);
    first.reset();
    EXPECT_EQ(GetTextureManager().GetUsers("shared.png"), 1);
    second.reset();
    EXPECT_EQ(GetTextureManager().GetUsers("shared.png"), -1);
    EXPECT_EQ(surface->refcount, 1);
    SDL_FreeSurface(surface);
}

TEST(TextureManager, DuplicatesUnknownNamesAndStrangersAreLogged)
{
    CLogCapture log;
    CTextureManager& manager = GetTextureManager();
    SDL_Surface* surface = KeptSurface();
    manager.AddNew("twice.png", surface);
    manager.AddNew("twice.png", surface);
    EXPECT_TRUE(log.Has("CTextureManager::AddNew() - trying to add a new texture", LogError));
    // The second AddNew is refused and logged as an error; the user count stays 1.
    EXPECT_EQ(manager.GetUsers("twice.png"), 1);

    EXPECT_EQ(manager.GetPointer("missing.png"), nullptr);
    EXPECT_TRUE(log.Has("CTextureManager::GetPointer() - trying to get pointer to a file that doesn't exist: "
                        "missing.png",
                        LogWarning));

    SDL_Surface* stranger = KeptSurface();
    EXPECT_FALSE(manager.AddReference(stranger));
    EXPECT_FALSE(manager.AddReference(nullptr));
    EXPECT_TRUE(log.Has("CTextureManager::AddReference() - trying add a reference", LogError));
    // A surface the manager never registered is freed by Release at once: refcount 2 becomes 1.
    manager.Release(stranger);
    EXPECT_EQ(stranger->refcount, 1) << "a surface nobody registered is freed at once";

    // Balances AddNew so the name is freed before the test drops its own references.
    manager.Release(surface);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(stranger);
}
} // namespace
} // namespace tulk
