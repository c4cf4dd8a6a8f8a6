/*
 * Tests the graphics test task. On an 800 x 480, 32-bit screen, Init paints a colour pattern and
 * creates a sprite on the screen layer plus two text sprites, one in the built-in font and one in
 * an ogf font; Exit releases the sprite and the ogf text. Without a screen the sprite still turns,
 * and engine startup registers both the task and the text sprite type.
 */
#include "tulk/gfx/cgfxtesttask.h"

#include "tulk/app/enginestartup.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/kernel/ctaskfactory.h"

#include "tests/tulk/gfx/spritetestsupport.h"

namespace tulk::test
{
namespace
{
using GfxTestTask = CSpriteTest;

TEST_F(GfxTestTask, PaintsThePatternAndShowsTheScenes)
{
    // The fixture's screen is swapped for a 32-bit one for this test and set back at the end.
    CGfxSurfaceSDL screen32(MakeSurface(800, 480).release());
    Gfx::SetScreen(&screen32);
    CGfxTestTask task;
    ASSERT_TRUE(task.Init());
    const struct
    {
        int x;
        int y;
        CColor color;
    } pixels[] = {
        {0, 0, CColor(0, 0, 0, 255)},
        {300, 100, CColor(100, 200, 44 + 100, 255)},
        {799, 479, CColor(10, 190, 31 + 95, 255)}, // 799 / 3 = 266 -> 10; 958 -> 190
    };
    for (const auto& p : pixels)
        EXPECT_EQ(screen32.GetPixel(p.x, p.y), p.color) << p.x << ", " << p.y;

    ASSERT_NE(task.GetRotatingSprite(), nullptr);
    EXPECT_EQ(task.GetRotatingSprite()->GetParent(), GetScreenLayer());
    ASSERT_NE(task.GetBuiltinText(), nullptr);
    ASSERT_NE(task.GetBuiltinText()->GetFont(), nullptr);
    EXPECT_EQ(task.GetBuiltinText()->GetFont()->GetLineHeight(), 15);
    ASSERT_NE(task.GetOgfText(), nullptr);
    EXPECT_EQ(task.GetOgfText()->GetText(), "Diipa daapa daa");
    EXPECT_EQ(task.GetOgfText()->GetFont()->GetName(), "data/gfx/fonts/skribo.ogf");
    task.Exit();
    EXPECT_EQ(task.GetRotatingSprite(), nullptr);
    EXPECT_EQ(task.GetOgfText(), nullptr);
    Gfx::SetScreen(&screen);
}

TEST_F(GfxTestTask, WithoutAScreenItStillTurnsTheSprite)
{
    Gfx::SetScreen(nullptr);
    CGfxTestTask task;
    ASSERT_TRUE(task.Init());
    ASSERT_NE(task.GetRotatingSprite(), nullptr);
    // In single precision the 140th step passes 7.0 (7.0000086) and wraps by one turn.
    for (int i = 0; i < 139; ++i)
        task.Update();
    EXPECT_GT(task.GetAngle(), 6.9f);
    task.Update();
    EXPECT_NEAR(task.GetAngle(), 0.7168236f, 1e-5f);
    task.Exit();
}

TEST(EngineStartup, RegistersTheTestTaskAndTheTextSprite)
{
    // Startup fills both factories, so "gfxtest" and SpriteTypeText are expected to create these
    // concrete types.
    RegisterEngineStartup();
    std::unique_ptr<CTask> task(GetTaskFactory().CreateTask("gfxtest"));
    EXPECT_NE(dynamic_cast<CGfxTestTask*>(task.get()), nullptr);
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().NewSprite(SpriteTypeText));
    EXPECT_NE(dynamic_cast<CTextSprite*>(sprite.get()), nullptr);
}
} // namespace
} // namespace tulk::test
