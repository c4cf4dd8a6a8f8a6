#pragma once

#include <string>

namespace tulk
{
class CFont;

/// Fills fonts: the kinds differ in where the glyphs come from.
class CFontLoader
{
public:
    virtual ~CFontLoader() = default;
    /// The kind: "ogf" or "system".
    virtual std::string GetName() const = 0;
};

/// Paints the built-in font (8 x 15 glyphs of the characters 33 to 254, a space of 8) from
/// the run-length text the program carries.
class CSystemFontLoader : public CFontLoader
{
public:
    CSystemFontLoader() = default;
    /// Loads the built-in font into the font at once.
    explicit CSystemFontLoader(CFont& font) { Load(font); }

    std::string GetName() const override { return "system"; }
    /// Without a graphics factory the font gets the null image (logged) but its metrics.
    void Load(CFont& font) const;
};

/// Picture size of the built-in font.
constexpr int BuiltinFontWidth = 1789;
constexpr int BuiltinFontHeight = 15;
} // namespace tulk
