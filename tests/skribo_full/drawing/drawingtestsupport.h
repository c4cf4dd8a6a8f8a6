#pragma once

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/gfx/cbrush.h"
#include "tulk/gfx/cbrushimage.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/util/cvector2.h"

#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drawingtest
{
/// The shipped brushes' files, as the program folder's gfx pack holds them.
inline std::vector<std::string> ShippedBrushFiles()
{
    return {"data/gfx/skribo_brush.xml",    "data/gfx/eraser_brush.xml",    "data/gfx/skribo_brush_01.png",
            "data/gfx/skribo_brush_02.png", "data/gfx/skribo_brush_03.png", "data/gfx/skribo_brush_04.png",
            "data/gfx/skribo_brush_05.png", "data/gfx/skribo_brush_06.png", "data/gfx/eraser_brush.png"};
}

/// A brush that stamps a solid square of side `side` (odd, so it centres on its point) every
/// `step` pixels, without scatter or turning.
inline tulk::CBrush MakeSquareBrush(float step, int side = 3)
{
    auto mask = std::make_unique<tulk::CImageBuffer>(side, side);
    for (int i = 0; i < side * side; ++i)
        mask->SetValue(i, 255);
    auto* image = new tulk::CBrushImage();
    image->SetSourceMask(std::move(mask));
    tulk::CBrush brush;
    brush.SetImages({tulk::CSharedPtr<tulk::CBrushImage>(image)});
    brush.SetStep(step);
    return brush;
}

/// A drawing over the points, painted with the given brush and no brush file.
inline std::unique_ptr<CSkriboDrawingData> MakeDrawing(const std::vector<tulk::CVector2>& points,
                                                       const tulk::CBrush& brush = tulk::CBrush())
{
    auto drawing = std::make_unique<CSkriboDrawingData>(points, tulk::CColor(0, 0, 0, 255), tulk::CPoint());
    drawing->Brush = brush;
    drawing->BrushFile.clear();
    return drawing;
}

/// True when every channel differs by at most one: stamping over a stamp mixes the colour
/// with itself, which loses the lowest bit.
inline bool NearColor(const tulk::CColor& a, const tulk::CColor& b)
{
    auto near = [](int x, int y) { return x - y <= 1 && y - x <= 1; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

/// The graphics of a running game without a window: a factory that reads images from the
/// packs of a program folder holding the shipped brushes, an 800 x 480 screen, and the screen
/// layer drawing onto it. Everything is taken down afterwards.
class CDrawingGraphicsTest : public ::testing::Test
{
protected:
    CDrawingGraphicsTest() : myProgram(ShippedBrushFiles())
    {
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    }
    ~CDrawingGraphicsTest() override
    {
        tulk::CScreenLayer::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
    }

    /// Pixels of a sprite's image whose alpha is above 0.
    static int CountPainted(const tulk::CSprite& sprite);

    tulk::test::CPackedProgramFolder myProgram;
    tulk::test::CPixelTestFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
};

inline int CDrawingGraphicsTest::CountPainted(const tulk::CSprite& sprite)
{
    const tulk::CPixelGrid grid = sprite.GetImage()->GetPixelGrid();
    int painted = 0;
    for (const tulk::CColor& c : grid.colors)
        painted += c.a > 0 ? 1 : 0;
    return painted;
}
} // namespace drawingtest
