#pragma once

#include "tulk/gfx/cfontloader.h"

#include <string>

namespace tulk
{
/// Reads a font description (".ogf") and the glyph image it names. The description is text
/// of fields separated by ";" (empty fields do not count):
///   OGF; columns; rows; cell width; cell height (pixels of the 1024 x 768 design);
///   character count; tint; the characters in grid order (may contain ";"), each one byte,
///   the code of its glyph (Latin-1, ASCII as itself);
///   two decimal digits per character, its width in 64ths of a cell; image file name.
/// The tint is "0xAABBGGRR" (hexadecimal, red in the low byte), "r,g,b" (0..255) or three
/// digits 0..8 in eighths. Cells are scaled to the 800 x 480 screen by 781/1000 across and
/// 625/1000 down, and the image is resized to the scaled grid when it differs.
class COgfFontLoader : public CFontLoader
{
public:
    std::string GetName() const override { return "ogf"; }

    /// Reads the description from the packs (never from loose files). The font takes the
    /// file name in any case; a description that cannot be read or is broken is reported in
    /// one log line and leaves the font otherwise unchanged.
    bool Load(CFont& font, const std::string& fileName) const;
    /// The same with the description's text at hand; `path` names it in messages.
    bool LoadText(CFont& font, const std::string& text, const std::string& path,
                  const std::string& fileName) const;
};
} // namespace tulk
