/*
 * Tests the sprite layer's depth ordering of children, its hidden list, its redraw depth, and the
 * links it keeps with children when either side is destroyed first. It then tests the screen
 * layer's partial repaints, kept underlay pixels and screen switching. Each test builds sprites
 * with MakeChild or the fixture's picture factory, parents them to a layer, changes one thing, and
 * checks child order, redraw states, dirty rectangles or pixels. The heaviest checks compare a
 * partly repainted screen with the same scene drawn afresh, so a missed or doubled area shows up
 * as differing pixels.
 */
#include "tulk/gfx/cspritelayer.h"

#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctexturemanager.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>
#include <vector>

namespace tulk::test
{
namespace
{
/// A sprite over a 4 x 4 buffer at a depth, in no layer yet.
std::unique_ptr<CSprite> MakeChild(int depth, const std::string& name)
{
    // Each child is 4 x 4 pixels, which is why the dirty rectangles later in this file are 4 x 4.
    auto sprite = std::make_unique<CSprite>(Gfx::NewBuffer(4, 4, 255));
    sprite->SetZ(depth);
    sprite->SetName(name);
    return sprite;
}

// Collects child names in list order, so a whole ordering can be compared in one expectation.
std::vector<std::string> Names(const std::vector<CSprite*>& children)
{
    std::vector<std::string> names;
    for (const CSprite* child : children)
        names.push_back(child->GetName());
    return names;
}

using SpriteLayer = CSpriteTest;

TEST_F(SpriteLayer, ChildrenLieNearestFirstAndTheNewestOfEqualDepthIsNearest)
{
    CSpriteLayer layer;
    // Smaller depths lie in front, so front (10) leads and back (200) trails. First and second
    // share depth 100, and second, parented later, comes before first.
    auto back = MakeChild(200, "back");
    auto first = MakeChild(100, "first");
    auto second = MakeChild(100, "second");
    auto front = MakeChild(10, "front");
    for (CSprite* child : {back.get(), first.get(), second.get(), front.get()})
        child->SetParent(&layer);
    EXPECT_EQ(Names(layer.GetVisibleChildren()),
              (std::vector<std::string>{"front", "second", "first", "back"}));

    // An explicit sort must keep the same order, so it does not reshuffle children of equal depth.
    layer.SortChildren();
    EXPECT_EQ(Names(layer.GetVisibleChildren()),
              (std::vector<std::string>{"front", "second", "first", "back"}));

    // Moving back from 200 to 50 places it between front (10) and second (100). The redraw depth
    // becomes 200, the depth it left.
    back->SetZ(50);
    EXPECT_EQ(Names(layer.GetVisibleChildren()),
              (std::vector<std::string>{"front", "back", "second", "first"}));
    EXPECT_EQ(layer.GetRedrawDepth(), 200);
}

TEST_F(SpriteLayer, ADepthChangeErasesEverythingDownToTheOldDepth)
{
    CSpriteLayer layer;
    auto near = MakeChild(20, "near");
    auto middle = MakeChild(100, "middle");
    auto far = MakeChild(300, "far");
    for (CSprite* child : {near.get(), middle.get(), far.get()})
        child->SetParent(&layer);
    // A first redraw marks every child drawn, so the erasing that follows shows in the states.
    layer.RedrawIfDirty(nullptr);
    ASSERT_EQ(near->GetRedrawState(), CSprite::StateDrawn);
    ASSERT_EQ(far->GetRedrawState(), CSprite::StateDrawn);

    // Middle moves from 100 to 50. Near (20) and middle are erased because they lie in front of or
    // at the old depth 100, while far (300), behind it, stays drawn.
    middle->SetZ(50);
    EXPECT_EQ(near->GetRedrawState(), CSprite::StateErased);
    EXPECT_EQ(middle->GetRedrawState(), CSprite::StateErased);
    EXPECT_EQ(far->GetRedrawState(), CSprite::StateDrawn);
    layer.RedrawIfDirty(nullptr);
    EXPECT_EQ(near->GetRedrawState(), CSprite::StateDrawn);
    EXPECT_EQ(middle->GetRedrawState(), CSprite::StateDrawn);
    // One below the nearest child redrawn: an unchanged layer redraws nothing next time.
    EXPECT_EQ(layer.GetRedrawDepth(), 19);
    // On the unchanged layer this call returns 1 and lowers the redraw depth one more step, from
    // 19 to 18.
    EXPECT_EQ(layer.RedrawIfDirty(nullptr), 1);
    EXPECT_EQ(layer.GetRedrawDepth(), 18);
}

TEST_F(SpriteLayer, HidingAndShowingPutsTheChildBackAtItsDepth)
{
    CSpriteLayer layer;
    auto a = MakeChild(10, "a");
    auto b = MakeChild(20, "b");
    auto c = MakeChild(30, "c");
    for (CSprite* child : {a.get(), b.get(), c.get()})
        child->SetParent(&layer);

    // Hiding moves b from the visible list to the hidden one, replacing its parent link with a
    // hidden-parent link to the same layer.
    b->SetVisible(false);
    EXPECT_EQ(Names(layer.GetVisibleChildren()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Names(layer.GetHiddenChildren()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetHiddenParent(), &layer);

    // Showing again puts b back by its depth 20, between a and c, not at the end of the list.
    b->SetVisible(true);
    EXPECT_EQ(Names(layer.GetVisibleChildren()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(layer.GetHiddenChildren().empty());
    EXPECT_EQ(b->GetParent(), &layer);

    layer.ShowChild(a.get()); // never hidden: nothing happens
    EXPECT_EQ(Names(layer.GetVisibleChildren()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SpriteLayer, AHiddenSpriteThatGoesAwayLeavesTheHiddenList)
{
    CSpriteLayer layer;
    auto a = MakeChild(10, "a");
    a->SetParent(&layer);
    a->SetVisible(false);
    // Destroying the sprite while it is hidden must also take it off the layer's hidden list.
    a.reset();
    EXPECT_TRUE(layer.GetHiddenChildren().empty());
}

TEST_F(SpriteLayer, ALayerThatGoesAwayClearsItsChildrensLinks)
{
    // The sprites are created outside the layer's scope so they outlive it. The layer's end must
    // clear both the parent link and the hidden-parent link.
    auto visible = MakeChild(10, "visible");
    auto hidden = MakeChild(20, "hidden");
    {
        CSpriteLayer layer;
        visible->SetParent(&layer);
        hidden->SetParent(&layer);
        hidden->SetVisible(false);
    }
    EXPECT_EQ(visible->GetParent(), nullptr);
    EXPECT_EQ(hidden->GetHiddenParent(), nullptr);
    hidden->SetVisible(true); // must not reach the freed layer
    EXPECT_EQ(hidden->GetParent(), nullptr);
}

TEST_F(SpriteLayer, RemovingAChildErasesItAndWhatLiesInFront)
{
    CSpriteLayer layer;
    auto a = MakeChild(10, "a");
    auto b = MakeChild(20, "b");
    auto c = MakeChild(30, "c");
    for (CSprite* child : {a.get(), b.get(), c.get()})
        child->SetParent(&layer);
    // After a full redraw, destroying b (depth 20) erases a, which lies in front of it, but leaves
    // c behind it drawn. The redraw depth is then a's depth, 10.
    layer.RedrawIfDirty(nullptr);
    b.reset();
    EXPECT_EQ(Names(layer.GetVisibleChildren()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(a->GetRedrawState(), CSprite::StateErased);
    EXPECT_EQ(c->GetRedrawState(), CSprite::StateDrawn);
    EXPECT_EQ(layer.GetRedrawDepth(), 10);
}

using ScreenLayer = CSpriteTest;

TEST_F(ScreenLayer, WithTheNullContainerItIsEmptyAndDropsItsLinksWhenReplaced)
{
    // With a null container the screen layer reports empty even after a child is parented, though
    // the child's link still points at it. Installing a real container drops that link, so the
    // child must be parented again to count.
    GetScreenLayer()->SetContainer(nullptr);
    EXPECT_TRUE(GetScreenLayer()->IsEmpty());
    auto early = MakeChild(10, "early");
    early->SetParent(GetScreenLayer());
    EXPECT_TRUE(GetScreenLayer()->IsEmpty());
    EXPECT_EQ(early->GetParent(), GetScreenLayer());

    GetScreenLayer()->SetContainer(std::make_unique<CLayerImpl>());
    EXPECT_EQ(early->GetParent(), nullptr);
    early->SetParent(GetScreenLayer());
    EXPECT_FALSE(GetScreenLayer()->IsEmpty());
}

TEST_F(ScreenLayer, SpritesOutliveTheScreenLayerSafely)
{
    auto child = MakeChild(10, "child");
    child->SetParent(GetScreenLayer());
    // Deleting the screen layer singleton clears the child's link, so the child's later
    // destruction does not reach the deleted layer.
    CScreenLayer::DeleteSingleton();
    EXPECT_EQ(child->GetParent(), nullptr);
    child.reset();
}

TEST_F(ScreenLayer, AnUnchangedSceneReportsNoDirtyRectangles)
{
    auto a = MakeChild(10, "a");
    auto b = MakeChild(20, "b");
    a->SetParent(GetScreenLayer());
    b->SetParent(GetScreenLayer());
    // b sits at 100,100 so its 4 x 4 area never overlaps a's, and a's later move is the only
    // change.
    b->MoveTo(100, 100);
    GetScreenLayer()->Update(); // the first frame draws both
    screen.dirtyRects.clear();

    // Three updates with nothing changed must report no dirty rectangles at all.
    for (int frame = 0; frame < 3; ++frame)
        GetScreenLayer()->Update();
    EXPECT_TRUE(screen.dirtyRects.empty());

    a->MoveTo(50, 50);
    GetScreenLayer()->Update();
    // Moving a from 0,0 to 50,50 reports its new place first, then the old place it left, each 4 x
    // 4.
    EXPECT_EQ(screen.dirtyRects, (std::vector<CRect>{CRect(50, 50, 4, 4), CRect(0, 0, 4, 4)}));
}

TEST_F(ScreenLayer, AFrameRepaintsOnlyWhatChangedAndLooksAsAWholeRepaint)
{
    // An opaque backdrop under overlapping, partly translucent and turned sprites; every
    // frame moves, fades, turns or re-stacks some of them. A translucent sprite drawn twice,
    // or a place left out, would make the frame differ from the whole screen drawn afresh.
    factory.AddPicture("backdrop.png", 800, 480, CColor(30, 60, 90, 255));
    factory.AddPicture("box.png", 40, 30, CColor(200, 40, 40, 255));
    factory.AddPicture("bar.png", 90, 12, CColor(40, 200, 90, 255));
    std::unique_ptr<CSprite> backdrop(GetSpriteFactory().LoadSprite("backdrop.png"));
    backdrop->SetZ(1000);
    std::vector<std::unique_ptr<CSprite>> sprites;
    // Eight sprites alternate box and bar and step 23 right and 17 down, so neighbours overlap.
    // They take depths 100, 101 and 102 in turn, and those with i % 3 == 1 (1, 4 and 7) are
    // translucent at alpha 140.
    for (int i = 0; i < 8; ++i)
    {
        sprites.emplace_back(GetSpriteFactory().LoadSprite(i % 2 ? "bar.png" : "box.png"));
        sprites.back()->MoveTo(100 + i * 23, 80 + i * 17);
        sprites.back()->SetZ(100 + i % 3);
        if (i % 3 == 1)
            sprites.back()->SetAlpha(140);
    }
    GetScreenLayer()->Update();
    for (int frame = 0; frame < 24; ++frame)
    {
        // The index frame * 5 mod 8 runs 0, 5, 2, 7, 4, 1, 6, 3, so each sprite is touched once in
        // every eight frames. frame % 4 then picks the kind of change.
        CSprite& sprite = *sprites[size_t(frame * 5) % sprites.size()];
        switch (frame % 4)
        {
        case 0:
            sprite.MoveTo(sprite.GetX() + 9, sprite.GetY() - 5);
            break;
        case 1:
            sprite.SetAlpha(sprite.GetAlpha() == 255 ? 100 : 255);
            break;
        case 2:
            sprite.SetRotation(0.2f * float(frame));
            break;
        default:
            // Depth 100 toggles to 102 and any other depth to 100, so a sprite at 101 first moves
            // to 100.
            sprite.SetZ(sprite.GetZ() == 100 ? 102 : 100);
            break;
        }
        screen.dirtyRects.clear();
        GetScreenLayer()->Update();
        ASSERT_FALSE(screen.dirtyRects.empty()) << "frame " << frame;
        // A dirty rectangle equal to the whole screen would pass the pixel check trivially, so it
        // is ruled out here.
        EXPECT_NE(screen.dirtyRects.front(), screen.GetRect()) << "frame " << frame << " repainted everything";
        const CPixelGrid changed = screen.GetPixelGrid();
        // The partial frame's pixels are kept, then a full redraw is forced, and the two grids
        // must match exactly.
        GetScreenLayer()->RequestFullRedraw();
        GetScreenLayer()->Update();
        ASSERT_TRUE(screen.GetPixelGrid().colors == changed.colors) << "frame " << frame;
    }
}

/// A sprite that counts how often it is drawn.
class CCountingSprite : public CSprite
{
public:
    // The sprite parents itself to the screen layer on construction, so every instance takes part
    // in each Update.
    CCountingSprite(CGfxSurface* image, int depth) : CSprite(image)
    {
        SetZ(depth);
        SetParent(GetScreenLayer());
    }
    int Render(CSprite* target) override
    {
        ++renders;
        // Calls made with the qualified CSprite::Render, as in the scratch drawings below, bypass
        // this override and are not counted.
        return CSprite::Render(target);
    }

    // Number of Render calls that went through the virtual override.
    int renders = 0;
};

TEST_F(ScreenLayer, AVeilFadingPassAfterPassIsDrawnOverTheKeptSceneBehindIt)
{
    // A scene and a box under a full-screen translucent veil, a button in front of it.
    factory.AddPicture("scene.png", 800, 480, CColor(30, 60, 90, 255));
    factory.AddPicture("box.png", 40, 30, CColor(200, 40, 40, 255));
    factory.AddPicture("veil.png", 800, 480, CColor(5, 7, 16, 255));
    factory.AddPicture("button.png", 60, 20, CColor(250, 250, 200, 255));
    // The depths put the scene at the back (100), then the box (50) and the veil (10), with the
    // button (5) nearest.
    CCountingSprite scene(factory.LoadImage("scene.png", Gfx::ColorKey), 100);
    CCountingSprite box(factory.LoadImage("box.png", Gfx::ColorKey), 50);
    CCountingSprite veil(factory.LoadImage("veil.png", Gfx::ColorKey), 10);
    CCountingSprite button(factory.LoadImage("button.png", Gfx::ColorKey), 5);
    box.MoveTo(100, 100);
    button.MoveTo(300, 200);
    // Draws the four sprites back to front into a new 800 x 480 surface through the base Render.
    // This gives the expected picture without touching the counters.
    const auto freshlyDrawn = [&]
    {
        CSprite scratch(new CGfxSurfaceSDL(MakeSurface(800, 480, Layout::Rgb565).release()));
        for (CSprite* sprite : {&scene, &box, &veil, &button})
            sprite->CSprite::Render(&scratch);
        return scratch.GetImage()->GetPixelGrid().colors;
    };
    const auto fade = [&veil](int alpha)
    {
        veil.SetAlpha(uint8_t(alpha));
        GetScreenLayer()->Update();
    };
    GetScreenLayer()->Update();
    fade(200);
    fade(190);
    // This is the scene's count after the first two fades; the next four fades (180, 170, 160 and
    // 150) must leave it unchanged.
    const int sceneDrawn = scene.renders;
    for (int alpha = 180; alpha > 140; alpha -= 10)
        fade(alpha);
    EXPECT_EQ(sceneDrawn, scene.renders) << "the scene comes from the underlay";
    EXPECT_EQ(sceneDrawn, box.renders);
    // Seven is one initial Update, the fades at 200 and 190, and the four in the loop, so the
    // button is drawn on every one.
    EXPECT_EQ(7, button.renders) << "what lies in front is drawn on every pass";
    EXPECT_TRUE(screen.GetPixelGrid().colors == freshlyDrawn());

    // A change behind the veil: drawn, and the next underlay is kept behind it.
    box.MoveTo(140, 120);
    // The box moved behind the veil, so this pass draws the scene once more, and the fade at 120
    // that follows must not draw it again.
    fade(130);
    EXPECT_EQ(sceneDrawn + 1, scene.renders);
    EXPECT_TRUE(screen.GetPixelGrid().colors == freshlyDrawn());
    fade(120);
    EXPECT_EQ(sceneDrawn + 1, scene.renders);
    EXPECT_TRUE(screen.GetPixelGrid().colors == freshlyDrawn());

    // A child leaving frees the kept pixels.
    button.SetVisible(false);
    GetScreenLayer()->Update();
    // The hidden button frees the kept pixels, so PutBackKeptPixels has nothing to restore and
    // returns false.
    EXPECT_FALSE(screen.PutBackKeptPixels());
}

TEST_F(ScreenLayer, AWholeRepaintLeavesAFadedPictureOverItsLikenessUnblended)
{
    // A paper and the same paper fading in front of it, as a blinking background element's:
    // blended over its own pixels it changes none, so a whole repaint (the view moved) does not
    // blend it, unless something lies between them or it lies elsewhere.
    SDL_Surface* paper = MakeSurface(200, 100, Layout::Xrgb8888).release();
    // Fills the paper with values that vary with x and y, so a one-pixel shift of the fading copy
    // changes the picture.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            static_cast<Uint32*>(paper->pixels)[y * paper->pitch / 4 + x] = Uint32(x * 0x010203 + y * 0x030100);
    GetTextureManager().AddNew("paper.png", paper);
    // One more reference is taken because two CGfxSurfaceSDL wrappers are built on the same paper
    // surface.
    ASSERT_TRUE(GetTextureManager().AddReference(paper));
    CCountingSprite behind(new CGfxSurfaceSDL(paper), 100);
    CCountingSprite fading(new CGfxSurfaceSDL(paper), 10);
    factory.AddPicture("mark.png", 30, 20, CColor(230, 40, 40, 255));
    factory.AddPicture("backdrop.png", 800, 480, CColor(30, 60, 90, 255));
    CCountingSprite backdrop(factory.LoadImage("backdrop.png", Gfx::ColorKey), 1000);
    CCountingSprite between(factory.LoadImage("mark.png", Gfx::ColorKey), 50);
    for (CSprite* sprite : {static_cast<CSprite*>(&behind), static_cast<CSprite*>(&fading)})
        sprite->MoveTo(50, 60);
    between.MoveTo(400, 300);
    // Only the front copy blends on blit; the copy behind is drawn at the same spot, 50,60.
    fading.SetFadeOnBlit(true);
    const auto freshlyDrawn = [&]
    {
        CSprite scratch(new CGfxSurfaceSDL(MakeSurface(800, 480, Layout::Rgb565).release()));
        for (CSprite* sprite : {static_cast<CSprite*>(&backdrop), static_cast<CSprite*>(&behind),
                                static_cast<CSprite*>(&between), static_cast<CSprite*>(&fading)})
            sprite->CSprite::Render(&scratch);
        return scratch.GetImage()->GetPixelGrid().colors;
    };
    // Each case places the mark and the fading copy, and says whether a whole repaint must draw
    // the copy. It is drawn once when the mark at 120,90 falls inside the paper's area (50..250 by
    // 60..160) or the copy is shifted to 51, and not at all otherwise.
    const struct
    {
        int markX, markY;
        int fadingX;
        bool blended;
    } cases[] = {
        {400, 300, 50, false}, // alone over its likeness
        {600, 20, 50, false},  // something between, elsewhere
        {120, 90, 50, true},   // something between, under it
        {400, 300, 51, true},  // a pixel aside
    };
    for (const auto& c : cases)
    {
        between.MoveTo(c.markX, c.markY);
        fading.MoveTo(c.fadingX, 60);
        for (const int alpha : {40, 128, 250})
        {
            fading.SetAlpha(uint8_t(alpha));
            const int before = fading.renders;
            // A full redraw is forced for each alpha. The fading copy's render count over that
            // pass must be 1 or 0 as the case says, and the pixels must still match a fresh
            // drawing.
            GetScreenLayer()->RequestFullRedraw();
            GetScreenLayer()->Update();
            EXPECT_EQ(fading.renders - before, c.blended ? 1 : 0) << c.markX << " " << c.fadingX << " " << alpha;
            ASSERT_TRUE(screen.GetPixelGrid().colors == freshlyDrawn()) << c.markX << " " << c.fadingX;
        }
    }
}

TEST_F(ScreenLayer, WholeScreenPassesWithoutAFullScreenPictureKeepNoCopy)
{
    // A layer's extent is not known, so its changes repaint the whole screen; a scene behind it.
    factory.AddPicture("scene.png", 800, 480, CColor(30, 60, 90, 255));
    CCountingSprite scene(factory.LoadImage("scene.png", Gfx::ColorKey), 100);
    // A sprite layer has no known extent, so each MarkDirty makes the next Update repaint the
    // whole screen and draw the scene.
    CSpriteLayer counter;
    counter.SetZ(10);
    counter.SetParent(GetScreenLayer());
    for (int pass = 0; pass < 4; ++pass)
    {
        counter.MarkDirty();
        GetScreenLayer()->Update();
    }
    EXPECT_EQ(4, scene.renders) << "every pass draws the whole screen";
    // Whole-screen passes with no full-screen picture in front leave no kept copy to put back.
    EXPECT_FALSE(screen.PutBackKeptPixels());
}

TEST_F(ScreenLayer, NothingIsDrawnWhenNothingChangedAndAllAfterAFullRedrawIsAsked)
{
    factory.AddPicture("red.png", 4, 4, CColor(255, 0, 0, 255));
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("red.png"));
    GetScreenLayer()->Update();
    // The screen is cleared outside the layer, and an Update with nothing changed leaves pixel 1,1
    // black.
    ClearScreen();
    GetScreenLayer()->Update();
    EXPECT_EQ(ScreenPixel(1, 1), CColor(0, 0, 0, 255));
    // The red 4 x 4 sprite comes back only after RequestFullRedraw.
    GetScreenLayer()->RequestFullRedraw();
    GetScreenLayer()->Update();
    EXPECT_EQ(ScreenPixel(1, 1), CColor(255, 0, 0, 255));
}

TEST_F(ScreenLayer, HidingOrRemovingAChildReportsTheWholeScreen)
{
    auto a = MakeChild(10, "a");
    a->SetParent(GetScreenLayer());
    GetScreenLayer()->Update();
    screen.dirtyRects.clear();
    // Hiding reports the whole screen at once, without waiting for an Update.
    a->SetVisible(false);
    ASSERT_FALSE(screen.dirtyRects.empty());
    EXPECT_EQ(screen.dirtyRects.front(), screen.GetRect());
    screen.dirtyRects.clear();
    // Showing and then destroying the sprite also reports the whole screen first.
    a->SetVisible(true);
    a.reset();
    ASSERT_FALSE(screen.dirtyRects.empty());
    EXPECT_EQ(screen.dirtyRects.front(), screen.GetRect());
}

TEST_F(ScreenLayer, ANewScreenIsDrawnOnAndTheOldOneIsNotFreed)
{
    factory.AddPicture("red.png", 4, 4, CColor(255, 0, 0, 255));
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite("red.png"));
    GetScreenLayer()->Update();
    CRecordingScreen other(800, 480);
    // After the switch, the next Update draws the red sprite onto the new screen.
    Gfx::SetScreen(&other);
    GetScreenLayer()->Update();
    EXPECT_EQ(other.GetPixel(1, 1), CColor(255, 0, 0, 255));
    Gfx::SetScreen(&screen);
    GetScreenLayer()->Update();
    // Switching back makes the fixture screen the layer's target image again, so that screen must
    // still exist.
    EXPECT_EQ(GetScreenLayer()->GetTarget()->GetImage(), &screen);
}

TEST_F(ScreenLayer, ALayerCannotBeItsOwnChild)
{
    CSpriteLayer layer;
    // Parenting a layer to itself is refused: the layer gains no child and keeps no parent.
    layer.SetParent(&layer);
    EXPECT_TRUE(layer.GetVisibleChildren().empty());
    EXPECT_EQ(layer.GetParent(), nullptr);
}
} // namespace
} // namespace tulk::test
