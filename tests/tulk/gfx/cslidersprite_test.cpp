/*
 * Checks that a slider read from a description builds a bottom and a top part, gives the top part
 * a width that is the picture's width times the stored value, keeps the top part one z step
 * nearer, moves both parts together and comes back as a slider after writing and reading. SetUp
 * registers both bar pictures with the test factory before every case. ReadSlider wraps a value in
 * one fixed description, checks the kind and gives the caller sole ownership of the sprite.
 */
#include "tulk/gfx/cslidersprite.h"

#include "tulk/gfx/cscreenlayer.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
class SliderSprite : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        factory.AddPicture("bar_top.png", 201, 10);
        factory.AddPicture("bar_bottom.png", 210, 16);
    }
    std::unique_ptr<CSliderSprite> ReadSlider(const std::string& value)
    {
        std::unique_ptr<CSprite> sprite(FromXml("<Sprite type=\"sprite_slider\">"
                                                "<BottomRect x=\"0\" y=\"0\" w=\"210\" h=\"16\"/>"
                                                "<TopRect x=\"5\" y=\"5\" w=\"201\" h=\"10\"/>"
                                                "<TopSprite>bar_top.png</TopSprite>"
                                                "<BottomSprite>bar_bottom.png</BottomSprite>"
                                                "<Value>" +
                                                value + "</Value></Sprite>"));
        EXPECT_EQ(sprite->GetType(), SpriteTypeSlider);
        // release() hands the sprite from the base-class pointer to the returned one, so only the
        // caller deletes it; the static_cast relies on the kind checked just above.
        return std::unique_ptr<CSliderSprite>(static_cast<CSliderSprite*>(sprite.release()));
    }
};

TEST_F(SliderSprite, TheTopPartShowsTheFilledFraction)
{
    auto slider = ReadSlider("0.5");
    ASSERT_NE(slider->GetTopSprite(), nullptr);
    ASSERT_NE(slider->GetBottomSprite(), nullptr);
    // Screen coordinates: the slider's own rectangle is empty, so nothing is converted.
    EXPECT_EQ(slider->GetTopSprite()->GetRect(), CRect(5, 5, 100, 10));
    EXPECT_EQ(slider->GetBottomSprite()->GetRect(), CRect(0, 0, 210, 16));
    EXPECT_EQ(slider->GetTopSprite()->GetParent(), GetScreenLayer());
    EXPECT_EQ(slider->GetRect(), CRect());

    // Writing the value directly changes nothing on screen until UpdateLayout recomputes the top
    // part's width.
    slider->myValue = 0.0f;
    slider->UpdateLayout();
    EXPECT_EQ(slider->GetTopSprite()->GetRect().w, 0);
}

TEST_F(SliderSprite, TheTopPartLiesOneStepNearer)
{
    auto slider = ReadSlider("1");
    // As read, the bottom part shares the slider's z; SetZ(100) keeps the one-step gap, giving 100
    // and 99.
    EXPECT_EQ(slider->GetBottomSprite()->GetZ(), slider->GetZ()) << "as read";
    EXPECT_EQ(slider->GetTopSprite()->GetZ(), slider->GetZ() - 1);
    slider->SetZ(100);
    EXPECT_EQ(slider->GetBottomSprite()->GetZ(), 100);
    EXPECT_EQ(slider->GetTopSprite()->GetZ(), 99);
}

TEST_F(SliderSprite, MovingTakesBothPartsAlong)
{
    auto slider = ReadSlider("1");
    // Each part keeps its offset from the description: the top rectangle at (5, 5) moves to (15,
    // 25), and its width stays 201 because the value is 1.
    slider->MoveTo(10, 20);
    EXPECT_EQ(slider->GetBottomSprite()->GetRect(), CRect(10, 20, 210, 16));
    EXPECT_EQ(slider->GetTopSprite()->GetRect(), CRect(15, 25, 201, 10));
}

TEST_F(SliderSprite, WithoutPartsEveryCallDoesNothing)
{
    // A default slider has no parts, so each call below must cope with both parts being null.
    CSliderSprite slider;
    slider.SetZ(5);
    slider.MoveTo(3, 4);
    slider.SetAlpha(10);
    slider.PlayAnimation("x");
    slider.UpdateLayout();
    EXPECT_EQ(slider.GetTopSprite(), nullptr);
}

TEST_F(SliderSprite, WrittenThenReadComesBackAsASlider)
{
    auto slider = ReadSlider("0.25");
    // Writing then reading must keep the value and the picture name, and the rebuilt top part must
    // again be 201 × 0.25 = 50.25, held as 50.
    const CXmlNodePtr node = XmlWriteNode(*slider, "Sprite");
    std::unique_ptr<CSprite> copy(GetSpriteFactory().CreateFromXml(node.get()));
    ASSERT_EQ(copy->GetType(), SpriteTypeSlider);
    auto* slider2 = static_cast<CSliderSprite*>(copy.get());
    EXPECT_FLOAT_EQ(slider2->myValue, 0.25f);
    EXPECT_EQ(slider2->GetTopSprite()->GetName(), "bar_top.png");
    EXPECT_EQ(slider2->GetTopSprite()->GetRect(), CRect(5, 5, 50, 10));
}
} // namespace
} // namespace tulk::test
