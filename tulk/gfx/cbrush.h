#pragma once

#include "tulk/gfx/cbrushimage.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlnode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CSprite;
class CXmlSerializer;

/// Draws strokes by stamping brush images along a path, every `Repeat` pixels, optionally in
/// dashes, scattered and turned at random. The distance walked since the last stamp and the
/// place in the dash pattern carry over from one segment to the next, so a stroke of many
/// short segments is stamped evenly. Described by XML files (root "Brush"); shared through
/// CSharedPtr<CBrush>.
class CBrush
{
public:
    /// Limits of what a brush file may set: a step below MinStepPixels is raised to it, a
    /// scatter beyond MaxScatterPixels (or not a number) becomes 0.
    static constexpr float MinStepPixels = 0.5f;
    static constexpr float MaxScatterPixels = 1000.0f;

    CBrush();

    void Serialize(CXmlSerializer& serializer);

    /// Appends the stamp positions of the segment a -> b (pixels, scatter included).
    void GetStampPositions(CPoint a, CPoint b, std::vector<CVector2>& positions);
    /// Stamps the segment a -> b onto the sprite's image; a and b are in the coordinates the
    /// sprite is placed in. Without a sprite the walk still advances.
    void DrawLine(CPoint a, CPoint b, CSprite* sprite);
    /// One stamp of the current image in the brush's colour; then, with angle jitter, that
    /// image is turned at random for its next stamp, and a random image becomes current.
    void StampAt(CPoint point, CSprite* sprite);

    /// Takes a list of stamps built in code; the first becomes current.
    void SetImages(const std::vector<CSharedPtr<CBrushImage>>& images);
    const std::vector<CSharedPtr<CBrushImage>>& GetImages() const { return myImages; }
    CBrushImage* GetCurrentImage() const { return myCurrentImage.Get(); }

    int GetType() const { return myType; }
    void SetType(int type) { myType = type; }
    /// Distance between stamps, pixels. A walk takes a step of 0 or less as 1.
    float GetStep() const { return myStep; }
    void SetStep(float step) { myStep = step; }
    /// Length of a dash and of the gap after it, pixels; 0 draws without gaps.
    float GetDashLength() const { return myDashLength; }
    void SetDashLength(float length) { myDashLength = length; }
    const CVector2& GetScatter() const { return myScatter; }
    void SetScatter(const CVector2& scatter) { myScatter = scatter; }
    float GetAngleJitter() const { return myAngleJitter; }
    void SetAngleJitter(float jitter) { myAngleJitter = jitter; }
    const CColor& GetColor() const { return myColor; }
    void SetColor(const CColor& color) { myColor = color; }
    /// How far a stamp can reach from its position, pixels.
    const CVector2& GetReach() const { return myReach; }
    float GetCarry() const { return myCarry; }
    float GetDashPhase() const { return myDashPhase; }

private:
    /// Walks a -> b and hands `emit` each stamp position that falls in a dash.
    void Walk(CPoint a, CPoint b, const std::function<void(const CVector2&)>& emit);
    /// Scatters one stamp position, hands it on when the dash pattern is on, then advances
    /// the pattern.
    void EmitStamp(const CVector2& position, const std::function<void(const CVector2&)>& emit);
    void PickRandomImage();
    void ReadImages(CXmlSerializer& serializer);
    /// Brings the values just read within the limits, logging each change.
    void CheckReadValues();
    void WriteImages(CXmlSerializer& serializer);
    void UpdateReach();

    CSharedPtr<CBrushImage> myCurrentImage;
    std::vector<CSharedPtr<CBrushImage>> myImages;
    CVector2 myScatter;
    float myAngleJitter = 0.0f;
    float myStep = 0.0f;
    float myDashLength = 0.0f;
    /// Above 0 inside a dash, at or below 0 in a gap.
    float myDashPhase = 0.0f;
    float myCarry = 0.0f;
    int myType = 0;
    CVector2 myReach = CVector2(20.0f, 20.0f);
    CColor myColor = CColor(255, 255, 255, 255);
};

/// A new brush read from a brush file (from the packs for files under data/gfx); the
/// defaults when the file cannot be read. Owned by the caller.
std::unique_ptr<CBrush> LoadBrush(const std::string& fileName);
/// Reads a brush file into an existing brush; false when the file holds no element, or when
/// the data-file account (see IDataFileAccount) refuses its name or its read. Each file is read
/// once however its name is spelt (CDescriptionFiles).
bool LoadBrushXmlFile(CBrush& brush, const std::string& fileName);
/// Forgets the brush files read so far, so that the next use of each reads it again: for tests
/// and fuzzing, which give one file name new contents.
void ForgetBrushFiles();
void ReadBrushFromXml(const CXmlNode* node, CBrush& brush);

/// Into an empty holder: a new image with the mask loaded from "image_file"; the holder stays
/// empty (logged) when the mask cannot be loaded or its name is refused (a name written in a
/// brush must lie inside the program folder, see MayOpenDataFile). Into a holder with an
/// image: renames its mask.
void ReadBrushImageFromXml(const CXmlNode* node, CSharedPtr<CBrushImage>& image);
CXmlNodePtr WriteBrushImageToXml(const CSharedPtr<CBrushImage>& image, const std::string& name);

/// "brush_skribo", "brush_normal_alpha", "brush_eraser"; empty for other numbers.
std::string BrushTypeToName(int type);
/// Exact, case-sensitive; any other name is type 0.
int BrushNameToType(const std::string& name);

/// max(low, min(value, high)): low wins when low > high.
float ClampFloat(float value, float low, float high);
} // namespace tulk
