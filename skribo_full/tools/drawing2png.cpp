// drawing2png: paints a stored drawing the way the game does and saves the picture as a PNG.
//
//   drawing2png INPUT.xml OUTPUT.png
//
// INPUT holds one drawing element (a stroke with `Points`), one drawing group element (its
// strokes as `DrawData` children) or a whole level (root `Level`), whose background drawing
// is painted. Names are taken from the current folder; the brushes come from the packs of the
// program folder, as in the game. The picture keeps its transparency; standard output gets
// "x y width height", where the game places it on the 800 x 480 screen. The log goes to
// standard error. Exit status 0 on success, 1 when nothing could be painted or written, 2 for
// wrong arguments.

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/tools/commandlinetool.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// Closes the file however the writer leaves.
struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Writes the image through a prepared writer. libpng reports errors by a long jump back into
/// this function, which then answers false; it keeps no local that changes after setjmp.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const tulk::CPixelGrid& grid,
               std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(grid.width), png_uint_32(grid.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

/// The picture's pixels as 8-bit RGBA rows.
bool WritePng(const std::string& path, const tulk::CPixelGrid& grid)
{
    std::vector<unsigned char> pixels(size_t(grid.width) * size_t(grid.height) * 4);
    for (size_t i = 0; i < grid.colors.size(); ++i)
    {
        const tulk::CColor& c = grid.colors[i];
        pixels[4 * i] = c.r;
        pixels[4 * i + 1] = c.g;
        pixels[4 * i + 2] = c.b;
        pixels[4 * i + 3] = c.a;
    }
    std::vector<png_bytep> rows(size_t(grid.height));
    for (int y = 0; y < grid.height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(grid.width) * 4;

    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = png && info && WriteRows(png, info, file.get(), grid, rows);
    png_destroy_write_struct(&png, &info);
    return written && std::fflush(file.get()) == 0;
}

/// The element's child of that name, or null.
const tulk::CXmlNode* FindChild(const tulk::CXmlNode* node, const std::string& name)
{
    for (const tulk::CXmlNode* child = node ? node->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

/// The drawing an element describes: a level's background, a group, or a single stroke.
std::unique_ptr<CSkriboDrawingData> ReadDrawing(const tulk::CXmlNode& root)
{
    const tulk::CXmlNode* element = &root;
    bool group = FindChild(element, "DrawData") || FindChild(element, "MoveBy");
    if (root.GetName() == "Level")
    {
        element = FindChild(FindChild(&root, "Background"), "BackgroundDrawingData");
        if (!element)
        {
            tulk::LogLine(tulk::LogError, "[ERROR] drawing2png: the level has no background drawing");
            return nullptr;
        }
        group = true;
    }
    std::unique_ptr<CSkriboDrawingData> drawing =
        group ? std::make_unique<CSkriboDrawingGroup>() : std::make_unique<CSkriboDrawingData>();
    tulk::XmlReadNode(element, *drawing);
    return drawing;
}

tulk::CXmlNodePtr ReadInput(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return nullptr;
    std::ostringstream text;
    text << input.rdbuf();
    return tulk::ReadXmlString(text.str());
}

int Run(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "drawing2png") << " INPUT.xml OUTPUT.png\n";
        return 2;
    }
    const tulk::CXmlNodePtr root = ReadInput(argv[1]);
    if (!root)
    {
        tulk::LogLine(tulk::LogError,
                      std::string("[ERROR] drawing2png: '") + argv[1] + "' holds no XML element");
        return 1;
    }
    const std::unique_ptr<CSkriboDrawingData> drawing = ReadDrawing(*root);
    tulk::CSharedPtr<tulk::CSprite> picture = CreateDrawing(drawing.get());
    if (!picture.IsValid() || picture->GetImage()->IsNull())
    {
        tulk::LogLine(tulk::LogError,
                      std::string("[ERROR] drawing2png: '") + argv[1] + "' holds no point to paint");
        return 1;
    }
    if (!WritePng(argv[2], picture->GetImage()->GetPixelGrid()))
    {
        tulk::LogLine(tulk::LogError, std::string("[ERROR] drawing2png: could not write '") + argv[2] + "'");
        return 1;
    }
    const tulk::CRect rect = picture->GetRect();
    std::cout << rect.x << ' ' << rect.y << ' ' << rect.w << ' ' << rect.h << '\n';
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunWithGraphicsFactory([argc, argv] { return Run(argc, argv); });
}
