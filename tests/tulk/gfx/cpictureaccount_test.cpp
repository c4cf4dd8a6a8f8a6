// What the pictures made for an account hold and show, counted where they are made and while
// they are held: the account itself, copies of pictures, sprites read from descriptions and
// collections, sprites joining layers, brush masks and their turn steps.
#include "tulk/gfx/cpictureaccount.h"

#include "tulk/gfx/cbrushimage.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/cspritefactory.h"

#include "tests/support/stoppedwork.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>
#include <string>
#include <vector>

namespace tulk::test
{
namespace
{
std::shared_ptr<CPictureAccount> NewAccount(int64_t held, int64_t shown = 1000000000, int64_t painted = 1000)
{
    return std::make_shared<CPictureAccount>("level 'test.xml'",
                                             CPictureAccount::CLimits{held, shown, painted});
}

TEST(PictureAccount, HoldsWhatIsTakenUntilItIsGivenBackAndRefusesPastItsLimit)
{
    const auto account = NewAccount(100);
    CLogLevelCapture warnings(LogWarning);
    {
        CPictureCharge first;
        EXPECT_TRUE(first.Take(account, CPictureAccount::Held, 60, "a picture"));
        CPictureCharge second;
        EXPECT_FALSE(second.Take(account, CPictureAccount::Held, 41, "a second picture"));
        EXPECT_EQ(second.GetPixels(), 0) << "a refused charge holds nothing";
        EXPECT_TRUE(second.Take(account, CPictureAccount::Held, 40, "a third picture"));
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 100);
        CPictureCharge moved = std::move(first);
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 100) << "a moved charge is held once";
        for (int i = 0; i < 100; ++i)
            EXPECT_FALSE(CPictureCharge().Take(account, CPictureAccount::Held, 1, "another picture"));
    }
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0);
    EXPECT_EQ(account->GetPeak(CPictureAccount::Held), 100);
    EXPECT_EQ(account->GetRefusals(CPictureAccount::Held), 101);
    ASSERT_EQ(warnings.lines.size(), 1u) << "the first refusal of a meter is logged, later ones not";
    EXPECT_EQ(warnings.lines[0], "[WARNING] level 'test.xml': a second picture is refused, as it would make "
                                 "pictures of more than 100 pixels (later refusals are not logged)\n");
    // Each meter counts and refuses on its own; without an account nothing is counted.
    EXPECT_TRUE(account->Take(CPictureAccount::Painted, 1000, "strokes"));
    EXPECT_FALSE(account->Take(CPictureAccount::Painted, 1, "strokes"));
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 0);
    EXPECT_TRUE(CPictureCharge().Take(nullptr, CPictureAccount::Held, int64_t(1) << 62, "anything"));
}

TEST(PictureAccount, OnceTheWorkForItsOwnerIsStoppedNothingMoreIsTakenOrRefusedAsABudget)
{
    const auto account = NewAccount(100);
    {
        const ::test::CStoppedWork stopped;
        CLogLevelCapture warnings(LogWarning);
        EXPECT_FALSE(CPictureCharge().Take(account, CPictureAccount::Held, 1, "a picture"));
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0);
        EXPECT_FALSE(account->HasRefused(CPictureAccount::Held)) << "the owner says why, not the budget";
        EXPECT_TRUE(warnings.lines.empty());
    }
    EXPECT_TRUE(CPictureCharge().Take(account, CPictureAccount::Held, 1, "outside every window"));
}

TEST(PictureAccount, AScopeMakesItsAccountCurrentAndPutsBackTheOneBefore)
{
    const auto outer = NewAccount(1);
    const auto inner = NewAccount(2);
    EXPECT_EQ(CPictureAccount::GetCurrent(), nullptr);
    {
        const CPictureScope level(outer);
        {
            const CPictureScope nested(inner);
            EXPECT_EQ(CPictureAccount::GetCurrent(), inner);
            const CPictureScope none(nullptr);
            EXPECT_EQ(CPictureAccount::GetCurrent(), nullptr);
        }
        EXPECT_EQ(CPictureAccount::GetCurrent(), outer);
    }
    EXPECT_EQ(CPictureAccount::GetCurrent(), nullptr);
}

TEST(PictureAccount, BrushMasksAndTheirTurnStepsAreChargedWhileTheyAreHeld)
{
    // Room for the mask and one turn step of it, not for a copy besides.
    const int64_t turnStep = int64_t(RotateImage(CImageBuffer(30, 20), 0.7)->GetCount());
    const auto account = NewAccount(30 * 20 + turnStep + 599);
    const CPictureScope scope(account);
    auto mask = std::make_unique<CImageBuffer>(30, 20);
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 30 * 20);
    {
        const std::unique_ptr<CImageBuffer> turned = RotateImage(*mask, 0.7);
        ASSERT_GT(turned->GetCount(), 0);
        EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 30 * 20 + turned->GetCount());
        const CImageBuffer copy(*mask);
        EXPECT_EQ(copy.GetCount(), 0) << "past the account, a copy is left empty";
    }
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 30 * 20);
    const CImageBuffer huge(1000, 1000);
    EXPECT_EQ(huge.GetCount(), 0);
    mask.reset();
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0);
}

using PictureAccountSprites = CSpriteTest;

TEST_F(PictureAccountSprites, AResizedDescriptionIsChargedByWhatItHolds)
{
    // A description may resize its picture to 2048 x 2048: each such sprite holds its own copy.
    factory.AddPicture("a.png", 10, 10);
    const std::string resized = "<Sprite><ImageFilename>a.png</ImageFilename><ImageRect x=\"0\" y=\"0\" "
                                "w=\"10\" h=\"10\"/><Resize size_x=\"2048\" size_y=\"2048\"/></Sprite>";
    const auto account = NewAccount(3 * 2048 * 2048);
    const CPictureScope scope(account);
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.emplace_back(FromXml(resized));
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 3 * 2048 * 2048);
    EXPECT_FALSE(sprites[2]->GetImage()->IsNull());
    EXPECT_TRUE(sprites[3]->GetImage()->IsNull()) << "past the account the copy is not made";
    sprites.clear();
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0);
    EXPECT_EQ(account->GetPeak(CPictureAccount::Held), 3 * 2048 * 2048);
}

TEST_F(PictureAccountSprites, ACollectionOfResizedMembersIsChargedForEachMember)
{
    factory.AddPicture("a.png", 10, 10);
    std::string members;
    for (int i = 0; i < 40; ++i)
        members +=
            "<SpriteEntry><Sprite><ImageFilename>a.png</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"10\" "
            "h=\"10\"/><Resize size_x=\"1000\" size_y=\"1000\"/></Sprite></SpriteEntry>";
    const auto account = NewAccount(8000000);
    const CPictureScope scope(account);
    std::unique_ptr<CSprite> collection(
        FromXml("<Sprite type=\"sprite_collection\">" + members + "</Sprite>"));
    ASSERT_EQ(collection->GetType(), SpriteTypeCollection);
    const auto& entries = static_cast<CSpriteCollection&>(*collection).GetEntries();
    ASSERT_EQ(entries.size(), 40u);
    int made = 0;
    for (const CSpriteCollection::CEntry& entry : entries)
        made += entry.sprite->GetImage()->IsNull() ? 0 : 1;
    EXPECT_EQ(made, 8);
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 8 * 1000 * 1000);
    collection.reset();
    EXPECT_EQ(account->GetTaken(CPictureAccount::Held), 0) << "the members went with their collection";
}

TEST_F(PictureAccountSprites, AFadingCollectionPastItsBudgetMakesNoCopyItCannotKeep)
{
    // Each member fading needs its resized copy and a faded copy of that at once. Made one by
    // one, the refused faded copy gave back the resized one for the next member to make again:
    // a tutorial page of 300 members of 2048 x 2048 resized 300 pictures at every step of its
    // fade, and the program could not end in time.
    factory.AddPicture("a.png", 10, 10);
    std::string members;
    for (int i = 0; i < 40; ++i)
        members +=
            "<SpriteEntry><Sprite><ImageFilename>a.png</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"10\" "
            "h=\"10\"/><Resize size_x=\"1000\" size_y=\"1000\"/></Sprite></SpriteEntry>";
    // Room for one member's resized copy, not for it and its faded copy.
    const auto account = NewAccount(1500000);
    const CPictureScope scope(account);
    std::unique_ptr<CSprite> collection(
        FromXml("<Sprite type=\"sprite_collection\">" + members + "</Sprite>"));
    // The backstop's measure of the memory the fade takes, at each place a picture is charged.
    CWorkLedger fade;
    fade.Begin("level 'test.xml'");
    {
        const CWorkWindow window(fade, CWorkWindow::Kind::Frame);
        collection->SetAlpha(128);
        collection->SetAlpha(140);
    }
    EXPECT_LT(fade.GetPeakGrowth(), 1000 * 1000 * 4) << "no member made a copy only to let it go";
    EXPECT_TRUE(account->HasRefused(CPictureAccount::Held));
    EXPECT_LE(account->GetPeak(CPictureAccount::Held), 1500000);
}

TEST_F(PictureAccountSprites, ASpriteHoldsTheScreenItCoversWhileItShows)
{
    const auto account = NewAccount(100000000, 3 * 800 * 480);
    std::unique_ptr<CSprite> small;
    std::unique_ptr<CSprite> huge;
    std::unique_ptr<CSprite> third;
    std::unique_ptr<CSprite> refused;
    {
        const CPictureScope scope(account);
        small = std::make_unique<CSprite>(Gfx::NewBuffer(100, 50, 0));
        huge = std::make_unique<CSprite>(Gfx::NewBuffer(4000, 3000, 0));
        third = std::make_unique<CSprite>(Gfx::NewBuffer(800, 480, 0));
        refused = std::make_unique<CSprite>(Gfx::NewBuffer(800, 480, 0));
    }
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 0) << "not in a layer: nothing shows";
    small->SetParent(GetScreenLayer());
    huge->SetParent(GetScreenLayer());
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 100 * 50 + 800 * 480)
        << "a picture larger than the screen covers the screen";
    third->SetParent(GetScreenLayer());
    CLogLevelCapture warnings(LogWarning);
    refused->SetParent(GetScreenLayer());
    EXPECT_EQ(refused->GetParent(), nullptr) << "past the account it stays hidden";
    EXPECT_EQ(refused->GetHiddenParent(), GetScreenLayer());
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_LE(account->GetTaken(CPictureAccount::Shown), 3 * 800 * 480);

    // Hiding gives the screen back; showing again takes it.
    huge->SetVisible(false);
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 100 * 50 + 800 * 480);
    refused->SetVisible(true);
    EXPECT_EQ(refused->GetParent(), GetScreenLayer());
    small->Resize(200, 50);
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 200 * 50 + 2 * 800 * 480);
    small.reset();
    third.reset();
    refused.reset();
    EXPECT_EQ(account->GetTaken(CPictureAccount::Shown), 0);
    // A sprite made outside every account shows for nothing.
    std::unique_ptr<CSprite> free(new CSprite(Gfx::NewBuffer(800, 480, 0)));
    free->SetParent(GetScreenLayer());
    EXPECT_EQ(free->GetShownPixels(), 0);
}
} // namespace
} // namespace tulk::test
