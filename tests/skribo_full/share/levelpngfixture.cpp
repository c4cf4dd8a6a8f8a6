// levelpng-fixture LEVEL.xml OUT.png: writes a level picture of the level with a drawing of
// 512 x 384 pixels whose pixel (x, y) is alpha (x + y) % 256, red x % 256, green y % 256,
// blue (x * y) % 256, for a reader that knows nothing of our code to check.
#include "skribo_full/share/levelpng.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/xml/cxmlparser.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: levelpng-fixture LEVEL.xml OUT.png\n";
        return 2;
    }
    tulk::SetProgramFolder(".");
    const tulk::CXmlNodePtr level = tulk::ReadXmlFile(argv[1]);
    if (!level)
        return 1;
    tulk::CPixelBuffer drawing;
    drawing.width = 512;
    drawing.height = 384;
    drawing.pitch = 512;
    for (uint32_t y = 0; y < 384; ++y)
        for (uint32_t x = 0; x < 512; ++x)
            drawing.words.push_back(((x + y) % 256) << 24 | (x % 256) << 16 | (y % 256) << 8 | (x * y) % 256);
    return SaveLevelPng(argv[2], *level, drawing, 512, 384) ? 0 : 1;
}
