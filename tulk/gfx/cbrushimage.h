#pragma once

#include "tulk/gfx/cimagebuffer.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"

#include <memory>
#include <optional>
#include <vector>

namespace tulk
{
class CGfxSurface;
class CSprite;
class CXmlSerializer;
class IBlendFunction;

/// One stamp of a brush: an opacity mask placed at a point and painted in a colour. Held by
/// its brush through CSharedPtr<CBrushImage>. It owns the mask loaded from the file and, after
/// a random rotation, a turned copy of it that is drawn instead.
class CBrushImage
{
public:
    /// At (0, 0), with blend type 0 and a 10 x 10 placeholder mask whose value at index i is
    /// 2 i, painted in (55, 68, 223) at opacity 0.
    CBrushImage();

    /// The attribute "image_file". Reading only renames a loaded mask (a brush image gets its
    /// mask when it is made from XML, see ReadBrushImageFromXml); writing names the loaded mask.
    void Serialize(CXmlSerializer& serializer);

    /// Stamps the mask onto the image the sprite draws, centred at this image's point, which
    /// is given in the coordinates the sprite is placed in.
    void DrawOnSprite(CSprite& sprite) const;
    /// Stamps the mask centred at this image's point, given in coordinates in which the
    /// image's corner lies at `origin`. Nothing without a mask or on the null image.
    void DrawOn(CGfxSurface* image, CPoint origin) const;

    /// Deletes both masks.
    void FreeBuffers();
    /// Takes a loaded mask as the one drawn and the one turned; the size becomes its size.
    void SetSourceMask(std::unique_ptr<CImageBuffer> mask);
    /// Draws a turned copy of the source mask from now on; the size becomes its size.
    void SetRotatedMask(std::unique_ptr<CImageBuffer> mask);

    /// Turns the mask by `radians` before the next stamp that is drawn: turning is the costly
    /// part of a stamp, and stamps that miss the picture need none.
    void TurnBeforeNextStamp(float radians) { myPendingTurn = radians; }
    /// Draws the turned copy a pending turn asks for. Turns are rounded to TurnSteps of a
    /// whole turn, and each turned copy is made once and kept with this image.
    void ApplyPendingTurn();
    static constexpr int TurnSteps = 256;

    /// The mask drawn: the turned copy when there is one, else the source mask.
    const CImageBuffer* GetMask() const { return myRotatedMask ? myRotatedMask.get() : mySourceMask.get(); }
    const CImageBuffer* GetSourceMask() const { return mySourceMask.get(); }

    CPoint GetPosition() const { return myPosition; }
    void SetPosition(CPoint position) { myPosition = position; }
    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }
    const CColor& GetColor() const { return myColor; }
    void SetColor(const CColor& color) { myColor = color; }
    /// Not owned: one of the shared brush blends.
    const IBlendFunction* GetBlend() const { return myBlend; }
    void SetBlend(const IBlendFunction* blend) { myBlend = blend; }

private:
    CPoint myPosition;
    int myWidth = 0;
    int myHeight = 0;
    std::unique_ptr<CImageBuffer> mySourceMask;
    std::shared_ptr<const CImageBuffer> myRotatedMask;
    std::optional<float> myPendingTurn;
    /// Turned copies of the source mask by turn step, made when first drawn.
    std::vector<std::shared_ptr<const CImageBuffer>> myTurnedMasks;
    const IBlendFunction* myBlend = nullptr;
    CColor myColor;
};
} // namespace tulk
