/*
 * Test helpers for pixel-exact graphics tests. CPixelTestFactory becomes the active graphics
 * factory for its lifetime. It hands out 32-bit ARGB buffers and serves images from a name table,
 * or else decodes them from the resource archive, counting loads and frees. CLogCapture records
 * log lines while registered. CPackedProgramFolder writes a gfx.rmd pack into a temporary folder
 * that the factory's pack decoding can then read.
 */
#pragma once

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"

#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <SDL_image.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tulk::test
{
/// A graphics factory for pixel-exact tests, installed while it lives: 32-bit ARGB buffers, images
/// registered in memory by name or else decoded from the packs of the program folder.
class CPixelTestFactory : public CGfxFactory
{
public:
    CPixelTestFactory() { Gfx::SetFactory(this); }
    // Clearing the factory on destruction means two live instances would leave none installed once
    // either is destroyed.
    ~CPixelTestFactory() override { Gfx::SetFactory(nullptr); }

    /// Every later load of the name gets a copy of these pixels.
    void AddImage(const std::string& name, int width, int height, const std::vector<CColor>& pixels)
    {
        // Registering a name again replaces its image. The pixels are row-major and must hold at
        // least width * height entries.
        myImages[name] = {width, height, pixels};
    }

    CGfxSurface* NewBuffer(int width, int height, int alpha) override
    {
        return new CGfxSurfaceSDL(MakeSurface(width, height).release(), alpha);
    }
    CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey) override
    {
        return new CGfxSurfaceSDL(MakeSurface(width, height).release(), colorKey, "buffer");
    }
    CGfxSurface* NewClearBuffer(int width, int height) override
    {
        SDL_Surface* surface = MakeSurface(width, height).release();
        // Zero in the ARGB layout is transparent black.
        SDL_FillRect(surface, nullptr, 0);
        return new CGfxSurfaceSDL(surface);
    }
    CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey) override
    {
        // Every call is counted, including ones that end in the null image.
        ++myLoads;
        SDL_Surface* surface = nullptr;
        // The table is checked first, so a registered name hides a pack file of the same name.
        const auto registered = myImages.find(fileName);
        if (registered != myImages.end())
            surface = MakeImage(registered->second);
        else
            surface = DecodeFromPacks(fileName);
        // A missing or undecodable image yields GetNullImage, never null.
        return surface ? new CGfxSurfaceSDL(surface, colorKey, fileName) : GetNullImage();
    }
    CGfxSurface* WrapSurface(CGfxSurface* surface) override { return surface->Clone(); }
    void PreloadImage(const std::string&) override {}
    void UnloadImage(const std::string&) override {}
    void FreeImage(CGfxSurface* surface) override
    {
        // Every surface passed here is counted, whether it came from LoadImage or from a buffer.
        ++myFrees;
        DeleteSurface(surface);
    }

    int GetLoads() const { return myLoads; }
    int GetFrees() const { return myFrees; }

private:
    struct CImage
    {
        int width = 0;
        int height = 0;
        std::vector<CColor> pixels;
    };

    static SDL_Surface* MakeImage(const CImage& image)
    {
        SDL_Surface* surface = MakeSurface(image.width, image.height).release();
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                WriteColor(surface, x, y, image.pixels[size_t(y) * image.width + x]);
        return surface;
    }

    static SDL_Surface* DecodeFromPacks(const std::string& fileName)
    {
        std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(fileName);
        if (!stream)
            return nullptr;
        const std::string bytes = stream->ReadAll();
        // The final 1 tells SDL_image to close the memory stream after loading. The bytes string
        // lives until the function returns.
        SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!decoded)
            return nullptr;
        // Redrawing through ReadColor and WriteColor turns any decoded format into the same ARGB
        // layout that buffers use.
        SDL_Surface* surface = MakeSurface(decoded->w, decoded->h).release();
        for (int y = 0; y < decoded->h; ++y)
            for (int x = 0; x < decoded->w; ++x)
                WriteColor(surface, x, y, ReadColor(decoded, x, y));
        SDL_FreeSurface(decoded);
        return surface;
    }

    std::map<std::string, CImage> myImages;
    int myLoads = 0;
    int myFrees = 0;
};

/// Collects the log lines written while it lives.
class CLogCapture : public ILogListener
{
public:
    CLogCapture() { GetLogger().AddListener(this); }
    ~CLogCapture() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        // Trailing CR and LF are cut. A line of only line breaks makes find_last_not_of return
        // npos, and npos + 1 wraps to 0, which leaves an empty string.
        lines.push_back(line.substr(0, line.find_last_not_of("\r\n") + 1));
        // Each entry in levels matches the entry of lines at the same index.
        levels.push_back(level);
    }

    std::vector<std::string> lines;
    std::vector<int> levels;
};

/// A program folder whose gfx.rmd holds files of the repository's data folder and texts
/// given by the test.
class CPackedProgramFolder
{
public:
    /// `repositoryFiles` are paths under the repository root ("data/gfx/fonts/skribo.ogf").
    CPackedProgramFolder(const std::vector<std::string>& repositoryFiles,
                         const std::vector<CPackFile>& texts = {})
        : myFolder(true)
    {
        std::vector<CPackFile> files = texts;
        for (const std::string& name : repositoryFiles)
            files.push_back({name, CTemporaryFolder::Read(std::string(SKRIBO_SOURCE_DIR) + "/" + name)});
        myFolder.Write("gfx.rmd", MakePackBytes(files));
        // Deleting the archive singleton keeps a later GetResourceArchive call from being served
        // by an archive made before this gfx.rmd existed.
        CResourceArchive::DeleteSingleton();
    }

    const CTemporaryFolder& GetFolder() const { return myFolder; }

private:
    CTemporaryFolder myFolder;
};
} // namespace tulk::test
