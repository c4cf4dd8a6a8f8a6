#include "skribo_full/options/coptionsgameplay.h"

#include "skribo_full/ccamera.h"

#include <gtest/gtest.h>

namespace
{
TEST(OptionsGameplay, PinWidthsAre32PixelsInWorldUnits)
{
    const COptionsGameplay options;
    EXPECT_EQ(options.userPinMaxWidths, tulk::CVector2(1.0f, 1.0f));
    const tulk::CVector2& scale = GetCamera().GetScale();
    EXPECT_FLOAT_EQ(options.userPinMaxWidths.x * scale.x, 32.0f);
    // The thinning tolerances the mouse path depends on.
    EXPECT_EQ(options.highDetailPixelPlot, 3.0f);
    EXPECT_EQ(options.lowDetailPixelChange, 4.5f);
}
} // namespace
