#pragma once

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tulk::test
{
/// A picture the test factory "loads": a plain block of one colour.
struct CTestPicture
{
    int width = 0;
    int height = 0;
    CColor color = CColor(255, 255, 255, 255);
};

/// Makes images in memory: buffers as the real factory does, and "loaded" pictures from a
/// table of names, so sprite tests need no packs. Names outside the table give the null image.
class CTestGfxFactory : public CGfxFactory
{
public:
    CGfxSurface* NewBuffer(int width, int height, int alpha) override
    {
        return new CGfxSurfaceSDL(MakeSurface(width, height).release(), alpha);
    }
    CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey) override
    {
        // Keyed buffers hold screen pixels: the screen's own layout, without alpha.
        return new CGfxSurfaceSDL(MakeSurface(width, height, Layout::Rgb565).release(), colorKey,
                                  std::string());
    }
    CGfxSurface* NewClearBuffer(int width, int height) override { return NewBuffer(width, height, 0); }
    CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey) override
    {
        loaded.push_back(fileName);
        const auto found = pictures.find(fileName);
        if (found == pictures.end())
            return GetNullImage();
        SdlSurfacePtr surface = MakeSurface(found->second.width, found->second.height);
        FillSurface(surface.get(), found->second.color);
        return new CGfxSurfaceSDL(surface.release(), colorKey, fileName);
    }
    CGfxSurface* WrapSurface(CGfxSurface* surface) override { return surface->Clone(); }
    void PreloadImage(const std::string&) override {}
    void UnloadImage(const std::string&) override {}
    void FreeImage(CGfxSurface* surface) override { DeleteSurface(surface); }

    void AddPicture(const std::string& name, int width, int height,
                    const CColor& color = CColor(255, 255, 255, 255))
    {
        pictures[name] = CTestPicture{width, height, color};
    }

    std::map<std::string, CTestPicture> pictures;
    std::vector<std::string> loaded;
};

/// A screen that records the rectangles reported to it.
class CRecordingScreen : public CGfxSurfaceSDL
{
public:
    /// 16 bits, as the handset's screen.
    CRecordingScreen(int width, int height)
        : CGfxSurfaceSDL(MakeSurface(width, height, Layout::Rgb565).release())
    {
    }
    void AddDirtyRect(const CRect& rect) override { dirtyRects.push_back(rect); }

    std::vector<CRect> dirtyRects;
};

/// The graphics of a running program without a window: a test factory, an 800 x 480
/// screen and the screen layer drawing onto it. Everything is taken down again afterwards.
class CSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gfx::SetFactory(&factory);
        Gfx::SetScreen(&screen);
        GetScreenLayer()->SetContainer(std::make_unique<CLayerImpl>());
    }
    void TearDown() override
    {
        CScreenLayer::DeleteSingleton();
        CTweenUpdater::DeleteSingleton();
        CSpriteFactory::DeleteSingleton();
        Gfx::SetScreen(nullptr);
        Gfx::SetFactory(nullptr);
    }

    /// The screen's pixel, with the alpha of a blend already applied.
    CColor ScreenPixel(int x, int y) const { return screen.GetPixel(x, y); }
    void ClearScreen(const CColor& color = CColor(0, 0, 0, 255))
    {
        FillSurface(screen.GetSDLSurface(), color);
    }
    /// The sprite described by the XML text, through the factory; owned by the caller.
    CSprite* FromXml(const std::string& text)
    {
        const CXmlNodePtr root = ReadXmlString(text);
        return GetSpriteFactory().CreateFromXml(root.get());
    }

    CTestGfxFactory factory;
    CRecordingScreen screen{800, 480};
};

/// Collects the log lines of one level while it lives.
class CLogLevelCapture : public ILogListener
{
public:
    explicit CLogLevelCapture(int level) : myLevel(level) { GetLogger().AddListener(this); }
    ~CLogLevelCapture() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == myLevel)
            lines.push_back(line);
    }

    std::vector<std::string> lines;

private:
    int myLevel;
};
} // namespace tulk::test
