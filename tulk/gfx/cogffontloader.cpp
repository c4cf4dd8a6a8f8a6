/*
 * Turns a font description into a font. COgfParser splits the text at ";" and reads its fields in
 * order: the five numbers, the tint, the characters, the widths and the image name. It stops at
 * the first broken field with a single log line. LoadText then loads the named image, tints it
 * unless the tint is opaque white, resizes it to the scaled grid and sets one glyph rectangle per
 * character, cut from the grid in row order. The parser walks its fields with a single cursor,
 * myNext, so the reads after the tint must run in that order.
 */
#include "tulk/gfx/cogffontloader.h"

#include "tulk/gfx/cfont.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/util/stringutils.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tulk
{
namespace
{
// Ten fields: the "OGF" tag, the five numbers, the tint, the characters, the widths and the image
// name; fewer can never make a whole description.
constexpr size_t MinimumFields = 10;
// Largest number of columns, and of rows, a description may give.
constexpr int MaxGridCells = 256;
// Largest cell side, in design pixels before scaling.
constexpr int MaxCellSize = 4096;
/// Largest side of the glyph image once scaled to the screen, pixels: over twice the screen's
/// width. The loaded image is resized to the grid, and a larger grid would make that a picture
/// of hundreds of megabytes and seconds of work.
constexpr int MaxImageSide = 2048;
constexpr float WidthUnit = 0.015625f; // 1/64 of a cell

// A description's fields once read and checked; the cell sides are already scaled, while InRange
// checked them unscaled.
struct COgfDescription
{
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;  // scaled to the screen
    int cellHeight = 0; // scaled to the screen
    int count = 0;
    CColor tint;
    std::array<float, 3> fractions{}; // red, green, blue, 0..1
    // One byte per glyph, exactly `count` of them, in the grid's row order.
    std::string characters;
    // Two digits per character, exactly 2 * count of them.
    std::string widths;
    std::string imageName;
};

/// Reads a whole description or says in one log line why not.
class COgfParser
{
public:
    COgfParser(const std::string& path, const std::string& fileName) : myPath(path), myFileName(fileName) {}

    std::optional<COgfDescription> Parse(const std::string& text);

private:
    bool ReadNumbers(COgfDescription& out);
    bool ReadCharacters(COgfDescription& out);
    bool ReadWidths(COgfDescription& out);
    bool ReadTint(const std::string& field, COgfDescription& out);
    bool InRange(const char* what, int value, int low, int high);
    /// Fields after the cut-off are read here; false (logged) when the text has run out.
    bool NextField(std::string& field);
    bool Fail(const std::string& line, int level = LogError);

    // Held by reference: the parser must not outlive the path and file name it was given.
    const std::string& myPath;
    const std::string& myFileName;
    std::vector<std::string> myFields;
    // Index of the next field NextField hands out; ReadCharacters starts it at 7, the field after
    // the tint.
    size_t myNext = 0;
};

/// A decimal number as a stream reads it, but only when a digit comes first after blanks.
bool ReadDecimal(const std::string& text, int& value)
{
    // Leading blanks are skipped, but a sign or any other character first makes it no number, so
    // "-3" fails rather than reading as negative.
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    // Larger numbers than this are out of every range checked later.
    constexpr long Largest = 1000000;
    const long number = std::strtol(text.c_str() + at, nullptr, 10);
    value = int(number > Largest ? Largest : number);
    return true;
}

uint8_t FractionToByte(float fraction)
{
    // Truncates, then clamps: 0.5 gives 127, and 1.125 (a digit 9 in eighths) gives 255.
    const int value = static_cast<int>(fraction * 255.0f);
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

std::optional<COgfDescription> COgfParser::Parse(const std::string& text)
{
    myFields = SplitString(";", text);
    if (myFields.empty() || myFields[0] != "OGF")
    {
        // Logged at the logger's own level rather than as an error.
        Fail(myPath + " is probably not a ogf file", GetLogger().GetLevel());
        return std::nullopt;
    }
    if (myFields.size() < MinimumFields)
    {
        Fail("[ERROR] " + myPath + ": the description has " + std::to_string(myFields.size()) +
             " fields, at least 10 are needed");
        return std::nullopt;
    }
    COgfDescription description;
    // Stops at the first failing read, each of which has logged its own line; the order matters,
    // as the characters, the widths and the image name share the field cursor.
    if (!ReadNumbers(description) || !ReadTint(myFields[6], description) || !ReadCharacters(description) ||
        !ReadWidths(description) || !NextField(description.imageName))
        return std::nullopt;
    return description;
}

bool COgfParser::ReadNumbers(COgfDescription& out)
{
    static const char* const names[] = {"columns", "rows", "cell width", "cell height", "character count"};
    int values[5] = {};
    // Fields 1 to 5 hold the numbers; the MinimumFields check above guarantees they exist.
    for (int i = 0; i < 5; ++i)
        if (!ReadDecimal(myFields[size_t(i) + 1], values[i]))
            return Fail("[ERROR] " + myPath + ": the " + names[i] + " '" + myFields[size_t(i) + 1] +
                        "' is not a number");
    out.columns = values[0];
    out.rows = values[1];
    // Scaled from the 1024 x 768 design to the screen with integer division: a 64 x 64 cell
    // becomes 49 x 40 (64 * 781 / 1000 = 49, 64 * 625 / 1000 = 40).
    out.cellWidth = values[2] * 781 / 1000;
    out.cellHeight = values[3] * 625 / 1000;
    out.count = values[4];
    // Columns and rows are checked before the grid products, which keeps those products within
    // int: at most 256 columns times 781000 (ReadDecimal's clamp scaled). The cell sides are
    // checked unscaled, but a side of 2 still scales to 1 pixel each way.
    return InRange("columns", out.columns, 1, MaxGridCells) && InRange("rows", out.rows, 1, MaxGridCells) &&
           InRange("cell width", values[2], 2, MaxCellSize) &&
           InRange("cell height", values[3], 2, MaxCellSize) &&
           InRange("glyph image width", out.columns * out.cellWidth, 1, MaxImageSide) &&
           InRange("glyph image height", out.rows * out.cellHeight, 1, MaxImageSide) &&
           InRange("character count", out.count, 1, out.columns * out.rows);
}

bool COgfParser::InRange(const char* what, int value, int low, int high)
{
    if (value >= low && value <= high)
        return true;
    return Fail("[ERROR] " + myPath + ": the " + what + " " + std::to_string(value) + " is not within " +
                std::to_string(low) + " to " + std::to_string(high));
}

bool COgfParser::ReadTint(const std::string& field, COgfDescription& out)
{
    // Any field containing "0x" is read as hexadecimal; the others are read as "r,g,b" when they
    // contain a comma, else as three digits.
    if (Contains("0x", field))
    {
        // Read from the third character on, whatever stands before the "0x".
        const std::string digits = field.size() > 2 ? field.substr(2) : std::string();
        if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0])))
            return Fail("[ERROR] " + myPath + ": the colour '" + field + "' is not a colour");
        // Only the low 32 bits count; red is the lowest byte and alpha the highest, so
        // "0xff0000ff" is opaque red.
        const unsigned long value = std::strtoul(digits.c_str(), nullptr, 16) & 0xffffffffUL;
        out.tint = CColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24));
        out.fractions = {out.tint.r / 255.0f, out.tint.g / 255.0f, out.tint.b / 255.0f};
        return true;
    }
    if (Contains(",", field))
    {
        const std::vector<std::string> parts = SplitString(",", field);
        out.fractions = {0.0f, 0.0f, 0.0f};
        // Only the first three parts are read; a part above 255 gives a fraction over 1, which
        // FractionToByte clamps to 255.
        for (size_t i = 0; i < 3 && parts.size() >= 3; ++i)
        {
            int value = 0;
            if (!ReadDecimal(parts[i], value))
                return Fail("[ERROR] " + myPath + ": the colour '" + field + "' is not a colour");
            out.fractions[i] = float(double(value) / 255.0);
        }
    }
    else
    {
        if (field.size() < 3)
            return Fail("[ERROR] " + myPath + ": the colour '" + field + "' is not a colour");
        for (size_t i = 0; i < 3; ++i)
        {
            if (!std::isdigit(static_cast<unsigned char>(field[i])))
                return Fail("[ERROR] " + myPath + ": the colour '" + field + "' is not a colour");
            // Each digit counts in eighths: "8" gives 1.0 and "4" gives 0.5; characters after the
            // third are not read.
            out.fractions[i] = float(field[i] - '0') * 0.125f;
        }
    }
    // The tint's alpha is opaque here, so in these forms only its colour decides at LoadText
    // whether the image is tinted.
    out.tint = CColor(FractionToByte(out.fractions[0]), FractionToByte(out.fractions[1]),
                      FractionToByte(out.fractions[2]), 255);
    return true;
}

bool COgfParser::ReadCharacters(COgfDescription& out)
{
    // A ";" among the characters split the list into fields: join them again.
    myNext = 7;
    if (!NextField(out.characters))
        return false;
    // Fields are joined, each with the ";" the split removed, until the text is at least `count`
    // bytes long; running out of fields fails in NextField.
    while (int(out.characters.size()) < out.count)
    {
        std::string more;
        if (!NextField(more))
            return false;
        out.characters += ";" + more;
    }
    // Text longer than `count` (the last field joined overshot) is reported at the logger's own
    // level.
    if (int(out.characters.size()) != out.count)
        return Fail(myFileName + "Error, the char count (" + std::to_string(out.count) +
                        ") and numbers of charachters (" + std::to_string(out.characters.size()) +
                        ") don't match",
                    GetLogger().GetLevel());
    return true;
}

bool COgfParser::ReadWidths(COgfDescription& out)
{
    if (!NextField(out.widths))
        return false;
    // Checked here so that LoadText can read two digits for each of the `count` characters.
    if (out.widths.size() != 2 * size_t(out.count))
        return Fail(myFileName + " Error, the number of character width's ( " +
                        std::to_string(out.widths.size()) + ") doesn't match the number of characters (" +
                        std::to_string(out.count) + ") times two",
                    GetLogger().GetLevel());
    for (const char c : out.widths)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return Fail("[ERROR] " + myPath + ": the character widths '" + out.widths +
                        "' are not all digits");
    return true;
}

bool COgfParser::NextField(std::string& field)
{
    // Also reached from ReadCharacters, whose missing field is reported with the same message.
    if (myNext >= myFields.size())
        return Fail("[ERROR] " + myPath +
                    ": the description ends before its character widths and image name");
    field = myFields[myNext++];
    return true;
}

bool COgfParser::Fail(const std::string& line, int level)
{
    LogLine(level, line);
    return false;
}

/// Multiplies red, green and blue by the tint; alpha stays, and so do pixels of the colour
/// key, which would otherwise stop being transparent.
void TintImage(CGfxSurface& image, const std::array<float, 3>& fractions)
{
    if (image.GetKind() != 1)
        return;
    SDL_Surface* pixels = static_cast<CGfxSurfaceSDL&>(image).GetSDLSurface();
    if (!pixels)
        return;
    const CColor& key = Gfx::ColorKey;
    // The fraction's 1/255 and 255 cancel: a channel of 200 at 0.5 gives 100, truncated.
    const auto scaled = [](uint8_t channel, float fraction)
    { return uint8_t(static_cast<int>(float(channel) * fraction * (1.0f / 255.0f) * 255.0f)); };
    for (int y = 0; y < pixels->h; ++y)
    {
        for (int x = 0; x < pixels->w; ++x)
        {
            const CColor c = ReadColor(pixels, x, y);
            // Only the colour is compared, so a key pixel of any alpha is left as it is.
            if (c.r == key.r && c.g == key.g && c.b == key.b)
                continue;
            WriteColor(
                pixels, x, y,
                CColor(scaled(c.r, fractions[0]), scaled(c.g, fractions[1]), scaled(c.b, fractions[2]), c.a));
        }
    }
}

/// The image at the size of the scaled grid; the loaded one is freed when it was resized.
CGfxSurface* FitToGrid(CGfxSurface* image, const COgfDescription& d)
{
    const int width = d.columns * d.cellWidth;
    const int height = d.rows * d.cellHeight;
    // Resized only when the size differs; then the loaded image is freed and the copy returned in
    // its place, so the caller must not use the old pointer.
    if (image->GetWidth() == width && image->GetHeight() == height)
        return image;
    CGfxSurface* resized = image->ResizedCopy(width, height);
    Gfx::FreeImage(image);
    return resized;
}
} // namespace

bool COgfFontLoader::Load(CFont& font, const std::string& fileName) const
{
    font.SetName(fileName);
    // A relative name is looked up in the program's folder.
    const std::string path = IsAbsolutePath(fileName) ? fileName : JoinPath(GetProgramFolder(), fileName);
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path);
    const std::string text = stream ? stream->ReadAll() : std::string();
    // A stream that did not open and an empty file both give empty text and the same log line.
    if (text.empty())
    {
        GetLogger() << "Could not open ogf file: " << path << " for loading" << Write;
        return false;
    }
    return LoadText(font, text, path, fileName);
}

bool COgfFontLoader::LoadText(CFont& font, const std::string& text, const std::string& path,
                              const std::string& fileName) const
{
    // Named here as well, so that LoadText alone also names the font, even when it then fails.
    font.SetName(fileName);
    COgfParser parser(path, fileName);
    const std::optional<COgfDescription> description = parser.Parse(text);
    if (!description)
        return false;
    const COgfDescription& d = *description;
    CGfxSurface* image = Gfx::LoadImage(d.imageName, Gfx::ColorKey);
    if (!image || image->IsStatic() || image->IsNull())
    {
        LogLine(LogWarning, "Could not load image" + d.imageName);
        return false;
    }
    // A hex tint whose alpha is anything but 255 still tints, even when its colour is white.
    if (d.tint != CColor(255, 255, 255, 255))
        TintImage(*image, d.fractions);
    // The glyph rectangles are measured on the scaled grid, so a resized image and its
    // rectangles agree.
    image = FitToGrid(image, d);
    font.SetImage(image);
    for (int i = 0; i < d.count; ++i)
    {
        // The two digits make 00..99 sixty-fourths: "32" on a cell 49 wide gives 32 / 64 * 49 +
        // 0.5 = 25 pixels, rounded to the nearest.
        const int sixtyFourths = (d.widths[2 * size_t(i)] - '0') * 10 + (d.widths[2 * size_t(i) + 1] - '0');
        const CRect glyph((i % d.columns) * d.cellWidth, (i / d.columns) * d.cellHeight,
                          static_cast<int>(sixtyFourths * WidthUnit * d.cellWidth + 0.5f), d.cellHeight);
        font.SetGlyph(static_cast<unsigned char>(d.characters[size_t(i)]), glyph);
    }
    font.SetSpacing(0);
    // Lines are one scaled cell high, and the space's width comes from the glyph set for ' '.
    font.SetLineHeight(d.cellHeight);
    font.SetSpaceWidth(font.GetGlyph(' ').w);
    return true;
}
} // namespace tulk
