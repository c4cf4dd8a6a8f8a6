/*
 * Reads and writes a sprite's description through an XML serializer, with Serialize choosing the
 * direction from the serializer's mode. Reading loads the picture, trying the localised file first
 * when asked. It then rebuilds the background buffer, clip rectangle and centre point, and clamps
 * every rectangle and point field to the design-space limits with a logged warning. Writing emits
 * the type name, the picture's name for non-static pictures, and the same keys. The picture is
 * loaded before the background buffer because the buffer is sized from it.
 */
#include "tulk/gfx/spritedescription.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/clogger.h"
#include "tulk/util/crect.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/languagesetting.h"
#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace tulk
{
namespace
{
// Answers the value unchanged within [-limit, limit], otherwise logs and answers the nearer bound:
// 150000 against 100000 gives 100000, and -150000 gives -100000.
template <class T> T ClampWithWarning(T value, T limit, const std::string& what)
{
    if (value >= -limit && value <= limit)
        return value;
    LogLine(LogWarning, "[WARNING] sprite description: " + what + " " + FormatScriptText(value) +
                            " is not within " + FormatScriptText(limit) + "; the limit is used");
    return value < -limit ? -limit : limit;
}
} // namespace

int ClampDescriptionSide(int64_t size, const std::string& what)
{
    return int(ClampWithWarning<int64_t>(size, MaxDescriptionSide, what));
}

bool SerializeRectElement(CXmlSerializer& serializer, const std::string& key, CRect& rect)
{
    // An absent element answers false and leaves the rectangle as it was, so callers can tell
    // "missing" from "present".
    if (!serializer.BeginNode(key))
        return false;
    if (serializer.IsWriting())
        WriteRectAttributes(&serializer, rect);
    else
    {
        ReadRectAttributes(&serializer, rect);
        rect.x = ClampWithWarning(rect.x, MaxDescriptionCoordinate, key + " x");
        rect.y = ClampWithWarning(rect.y, MaxDescriptionCoordinate, key + " y");
        rect.w = ClampWithWarning(rect.w, MaxDescriptionCoordinate, key + " w");
        rect.h = ClampWithWarning(rect.h, MaxDescriptionCoordinate, key + " h");
    }
    serializer.EndNode(key);
    return true;
}

bool SerializeVectorElement(CXmlSerializer& serializer, const std::string& key, CVector2& vector)
{
    if (!serializer.BeginNode(key))
        return false;
    SerializeVector2(&serializer, &vector);
    if (serializer.IsReading())
    {
        // The limit is made a float so that the template is deduced as float for the vector's
        // fields.
        const float limit = float(MaxDescriptionCoordinate);
        vector.x = ClampWithWarning(vector.x, limit, key + " x");
        vector.y = ClampWithWarning(vector.y, limit, key + " y");
    }
    serializer.EndNode(key);
    return true;
}

// The plain sprite's description: the keys every kind that reads sprite keys shares.

void CSprite::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsReading())
        ReadDescription(serializer);
    else
        WriteDescription(serializer);
}

void CSprite::LoadDescriptionImage(const std::string& fileName, int localised)
{
    CGfxSurface* image = nullptr;
    const int language = GetLanguageSetting();
    // The localised name is tried only when asked for and when the current language has a suffix;
    // a null surface from it is freed and the plain name is loaded instead.
    if (localised >= 1 && !GetLanguageSuffix(language).empty())
    {
        image = Gfx::LoadImage(LocalisedImageName(fileName, language), Gfx::ColorKey);
        if (image->IsNull())
        {
            FreeSurface(image);
            image = nullptr;
        }
    }
    if (!image)
        image = Gfx::LoadImage(fileName, Gfx::ColorKey);
    // The source image is freed separately only when it differs from the shown image, so a shared
    // surface is not freed twice; afterwards both point to the new picture.
    if (mySourceImage != myImage)
        FreeSurface(mySourceImage);
    FreeSurface(myImage);
    myImage = image;
    mySourceImage = image;
}

void CSprite::ReadDescription(CXmlSerializer& serializer)
{
    std::string fileName;
    int localised = 0;
    SerializeElement(serializer, "ImageFilename", fileName);
    SerializeElement(serializer, "ImgText", localised);
    // No name, no picture: a description of a group or a frame keeps the null image quietly.
    // A name outside the program folder gives none either (logged once it is refused).
    if (!fileName.empty() && MayOpenDataFile(fileName, "sprite picture", true))
        LoadDescriptionImage(fileName, localised);

    myDrawOffset = CRect();
    bool background = true;
    SerializeElement(serializer, "BackgroundUsage", background);
    // The old buffer is freed first so that reading a description again does not leak it.
    if (background && ourBackgroundBuffers && !IsScreen(myImage))
    {
        FreeSurface(myBackground);
        myBackground = Gfx::NewColorKeyedBuffer(myImage->GetWidth(), myImage->GetHeight(), Gfx::ColorKey);
        myUsesBackground = true;
    }

    CRect clip;
    if (SerializeRectElement(serializer, "ScrollRect", clip))
    {
        // A ScrollRect of zero width and zero height removes the clip, while a missing element
        // keeps the current one.
        if (clip.w == 0 && clip.h == 0)
            myClipRect.reset();
        else
            myClipRect = std::make_unique<CRect>(clip);
    }
    CVector2 centre;
    const bool hasCentre = SerializeVectorElement(serializer, "CenterPoint", centre);

    myDescriptionScaleX = ScaleUnit;
    myDescriptionScaleY = ScaleUnit;
    SerializeRectElement(serializer, "ImageRect", myRect);
    SerializeElement(serializer, "Z", myDepth);
    // Starting from the current alpha keeps it when the key is missing; the clamp turns 300 into
    // 255 and -5 into 0.
    int alpha = myAlpha;
    SerializeElement(serializer, "Alpha", alpha);
    SetAlpha((unsigned char)std::clamp(alpha, 0, 255));
    if (hasCentre)
    {
        // The pixel centre is truncated to int, while the rotation keeps the exact float centre.
        SetCenterPoint(int(centre.x), int(centre.y));
        myRotation->centreX = centre.x;
        myRotation->centreY = centre.y;
    }
}

void CSprite::WriteDescription(CXmlSerializer& serializer)
{
    std::string typeName = SpriteTypeToName(GetType());
    SerializeAttribute(serializer, "type", typeName);
    // Static pictures have no file to name, so they write no ImageFilename.
    if (mySourceImage && !mySourceImage->IsStatic())
    {
        std::string fileName = mySourceImage->GetName();
        SerializeElement(serializer, "ImageFilename", fileName);
    }
    if (myClipRect)
        SerializeRectElement(serializer, "ScrollRect", *myClipRect);
    if (myRotation)
    {
        CVector2 centre(myRotation->centreX, myRotation->centreY);
        SerializeVectorElement(serializer, "CenterPoint", centre);
    }
    SerializeRectElement(serializer, "ImageRect", myRect);
    SerializeElement(serializer, "Z", myDepth);
    int alpha = myAlpha;
    SerializeElement(serializer, "Alpha", alpha);
}
} // namespace tulk
