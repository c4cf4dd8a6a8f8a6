#pragma once

#include "tulk/gfx/cimagebuffer.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tulk
{
class CGfxSurface;
class CSprite;
class CXmlSerializer;
class IBlendFunction;

/// An opacity mask with the turned copies made of it so far. Brush images made from the same
/// file share one (see LoadBrushMask): turning is the costly part of a stamp, and every
/// drawing of a level stamps the same few masks.
struct CBrushMask
{
    explicit CBrushMask(std::unique_ptr<CImageBuffer> mask) : source(std::move(mask)) {}

    /// Never null.
    std::unique_ptr<CImageBuffer> source;
    /// Turned copies of the source by turn step (CBrushImage::TurnSteps), made when first drawn.
    std::vector<std::shared_ptr<const CImageBuffer>> turned;
};

/// The mask of an image file (LoadAlphaMask) as brush images share it: read again only when
/// no brush image holds it any more; none when the file gives no image. A mask is known by the
/// pack entry its name resolves to (GetPackEntryName: any case, either slash, "." steps), so
/// every spelling of one picture shares one mask. The drawing tool's brush keeps its masks,
/// turned copies included, from level to level.
std::shared_ptr<CBrushMask> LoadBrushMask(const std::string& fileName);

/// One stamp of a brush: an opacity mask placed at a point and painted in a colour. Held by
/// its brush through CSharedPtr<CBrushImage>. It holds the mask (its own, or one shared with
/// the other images of its file) and, after a random rotation, a turned copy of it that is
/// drawn instead.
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

    /// Lets go of both masks.
    void FreeBuffers();
    /// Takes a loaded mask as the one drawn and the one turned; the size becomes its size.
    void SetSourceMask(std::unique_ptr<CImageBuffer> mask);
    /// The same with a mask shared with other brush images, turned copies included.
    void SetSharedMask(std::shared_ptr<CBrushMask> mask);
    /// Draws a turned copy of the source mask from now on; the size becomes its size.
    void SetRotatedMask(std::unique_ptr<CImageBuffer> mask);

    /// Turns the mask by `radians` before the next stamp that is drawn: turning is the costly
    /// part of a stamp, and stamps that miss the picture need none.
    void TurnBeforeNextStamp(float radians) { myPendingTurn = radians; }
    /// Draws the turned copy a pending turn asks for. Turns are rounded to TurnSteps of a
    /// whole turn, and each turned copy is made once and kept with the mask.
    void ApplyPendingTurn();
    static constexpr int TurnSteps = 256;

    /// The mask drawn: the turned copy when there is one, else the source mask.
    const CImageBuffer* GetMask() const { return myRotatedMask ? myRotatedMask.get() : GetSourceMask(); }
    const CImageBuffer* GetSourceMask() const { return myMask ? myMask->source.get() : nullptr; }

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
    std::shared_ptr<CBrushMask> myMask;
    std::shared_ptr<const CImageBuffer> myRotatedMask;
    std::optional<float> myPendingTurn;
    const IBlendFunction* myBlend = nullptr;
    CColor myColor;
};
} // namespace tulk
