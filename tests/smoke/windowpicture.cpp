// Pictures of a window and their pixels for the smoke tests (smokeprogram.sh), each in one
// small process. The waits of the smoke tests look at the window several times a second; an
// image tool took half a second of processor time for each look (a process to write the
// whole window as a picture, another to read it back for one pixel), so on a busy machine a
// look took seconds and a wait for a pop-up's slide most of a minute.
//   window-picture shot WINDOW FILE.png
//     the window's pixels as a picture (exit 1 when the window cannot be read);
//   window-picture pixels FILE.png X Y W H
//     "x y r g b" a line for each pixel of the area inside the picture, 8 bits a channel;
//   window-picture changed A.png B.png X Y W H FUZZ
//     how many pixels of the area differ between the pictures by more than FUZZ percent of a
//     channel's range in some channel (the image tools' absolute error with a fuzz; 0: any
//     difference).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct CPicture
{
    int myWidth = 0;
    int myHeight = 0;
    std::vector<unsigned char> myPixels;

    const unsigned char* At(int x, int y) const { return &myPixels[(size_t(y) * myWidth + x) * 3]; }
};

/// An area of a picture given on the command line, cut to the picture.
struct CArea
{
    int myLeft = 0;
    int myTop = 0;
    int myRight = 0;
    int myBottom = 0;
};

bool ReadNumber(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

bool ReadArea(char** arguments, const CPicture& picture, CArea& area)
{
    long x, y, w, h;
    if (!ReadNumber(arguments[0], x) || !ReadNumber(arguments[1], y) || !ReadNumber(arguments[2], w) ||
        !ReadNumber(arguments[3], h) || w < 0 || h < 0)
        return false;
    area.myLeft = int(std::clamp<long>(x, 0, picture.myWidth));
    area.myTop = int(std::clamp<long>(y, 0, picture.myHeight));
    area.myRight = int(std::clamp<long>(x + w, area.myLeft, picture.myWidth));
    area.myBottom = int(std::clamp<long>(y + h, area.myTop, picture.myHeight));
    return true;
}

bool ReadPicture(const std::string& file, CPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
    {
        std::fprintf(stderr, "window-picture: cannot read %s: %s\n", file.c_str(), image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.myWidth = int(image.width);
    picture.myHeight = int(image.height);
    picture.myPixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.myPixels.data(), 0, nullptr))
    {
        std::fprintf(stderr, "window-picture: cannot read %s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}

bool WritePicture(const std::string& file, const CPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.myWidth);
    image.height = png_uint_32(picture.myHeight);
    image.format = PNG_FORMAT_RGB;
    // A shot is mostly read back at once by the next command: speed over size.
    image.flags = PNG_IMAGE_FLAG_FAST;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.myPixels.data(), 0, nullptr))
    {
        std::fprintf(stderr, "window-picture: cannot write %s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}

/// Set by the X error handler: a window that is gone or not mapped is an answer, not an end.
bool theXFailed = false;

int RecordXError(Display*, XErrorEvent*)
{
    theXFailed = true;
    return 0;
}

/// One colour channel of an X pixel, scaled to 8 bits, from the visual's mask.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long largest = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / largest);
}

bool TakeShot(Display* display, Window window, CPicture& picture)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || theXFailed)
        return false;
    // XDestroyImage is a macro, not a function a pointer can take.
    struct CImageDestroyer
    {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };
    std::unique_ptr<XImage, CImageDestroyer> image(XGetImage(
        display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap));
    if (!image || theXFailed)
        return false;
    picture.myWidth = attributes.width;
    picture.myHeight = attributes.height;
    picture.myPixels.resize(size_t(picture.myWidth) * picture.myHeight * 3);
    for (int y = 0; y < picture.myHeight; ++y)
        for (int x = 0; x < picture.myWidth; ++x)
        {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            unsigned char* rgb = &picture.myPixels[(size_t(y) * picture.myWidth + x) * 3];
            rgb[0] = Channel(pixel, image->red_mask);
            rgb[1] = Channel(pixel, image->green_mask);
            rgb[2] = Channel(pixel, image->blue_mask);
        }
    return true;
}

int Shot(const char* windowText, const std::string& file)
{
    long window;
    if (!ReadNumber(windowText, window))
        return 2;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
    {
        std::fprintf(stderr, "window-picture: no display\n");
        return 1;
    }
    XSetErrorHandler(RecordXError);
    CPicture picture;
    if (!TakeShot(display.get(), Window(window), picture))
    {
        std::fprintf(stderr, "window-picture: cannot read window %ld\n", window);
        return 1;
    }
    return WritePicture(file, picture) ? 0 : 1;
}

int Pixels(const std::string& file, char** areaArguments)
{
    CPicture picture;
    CArea area;
    if (!ReadPicture(file, picture))
        return 1;
    if (!ReadArea(areaArguments, picture, area))
        return 2;
    for (int y = area.myTop; y < area.myBottom; ++y)
        for (int x = area.myLeft; x < area.myRight; ++x)
        {
            const unsigned char* rgb = picture.At(x, y);
            std::printf("%d %d %d %d %d\n", x, y, rgb[0], rgb[1], rgb[2]);
        }
    return 0;
}

int Changed(const std::string& fileA, const std::string& fileB, char** areaArguments, const char* fuzzText)
{
    CPicture a, b;
    CArea area;
    long fuzzPercent;
    if (!ReadPicture(fileA, a) || !ReadPicture(fileB, b))
        return 1;
    if (!ReadArea(areaArguments, a, area) || !ReadNumber(fuzzText, fuzzPercent) || fuzzPercent < 0)
        return 2;
    if (a.myWidth != b.myWidth || a.myHeight != b.myHeight)
    {
        std::fprintf(stderr, "window-picture: %s and %s differ in size\n", fileA.c_str(), fileB.c_str());
        return 1;
    }
    const double fuzz = 255.0 * double(fuzzPercent) / 100.0;
    long changed = 0;
    for (int y = area.myTop; y < area.myBottom; ++y)
        for (int x = area.myLeft; x < area.myRight; ++x)
        {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            bool differs = false;
            for (int channel = 0; channel < 3; ++channel)
                differs = differs || std::abs(p[channel] - q[channel]) > fuzz;
            changed += differs ? 1 : 0;
        }
    std::printf("%ld\n", changed);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "shot" && argc == 4)
        return Shot(argv[2], argv[3]);
    if (mode == "pixels" && argc == 7)
        return Pixels(argv[2], argv + 3);
    if (mode == "changed" && argc == 9)
        return Changed(argv[2], argv[3], argv + 4, argv[8]);
    std::fprintf(stderr, "usage: %s shot WINDOW FILE.png | pixels FILE.png X Y W H |"
                         " changed A.png B.png X Y W H FUZZ\n",
                 argv[0]);
    return 2;
}
