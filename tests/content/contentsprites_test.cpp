// The shipped sprite descriptions against their pictures: every frame an animation shows is a
// rectangle of its picture once the sprite factory has taken it out of the design space.

#include "skribo_full/share/pngcodec.h"
#include "tests/content/contenttestsupport.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

int IntAttribute(const tulk::CXmlNode& node, const char* name)
{
    const tulk::CTypedValue* value = node.GetAttribute(name);
    return value ? value->Get<int>() : 0;
}

std::string NameOf(const tulk::CXmlNode& node)
{
    const tulk::CTypedValue* value = node.GetAttribute("name");
    return value ? value->GetString() : std::string();
}

const tulk::CXmlNode* Child(const tulk::CXmlNode& node, const std::string& name)
{
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

/// Checks the frames of one sprite element (not of the sprites inside it) against its picture;
/// answers how many frames it checked.
int CheckFrames(const tulk::CXmlNode& sprite, const std::string& where)
{
    const tulk::CXmlNode* image = Child(sprite, "ImageFilename");
    if (!image)
        return 0;
    CPngPicture picture;
    if (DecodePngFile(content_test::SourceFile(image->GetText()), picture) != PngError::None)
    {
        ADD_FAILURE() << where << ": its picture " << image->GetText() << " cannot be read";
        return 0;
    }
    // A plain sprite is as large as its picture; every other kind scales with the design space.
    const tulk::CTypedValue* type = sprite.GetAttribute("type");
    const bool plain = !type || type->GetString() == "sprite_base";
    const tulk::CXmlNode* rect = Child(sprite, "ImageRect");
    const int rectWidth = rect ? IntAttribute(*rect, "w") : 0;
    const int rectHeight = rect ? IntAttribute(*rect, "h") : 0;
    const int scaleX = plain ? (rectWidth > 0 ? picture.width * tulk::ScaleUnit / rectWidth : tulk::ScaleUnit)
                             : tulk::DesignToScreenX;
    const int scaleY =
        plain ? (rectHeight > 0 ? picture.height * tulk::ScaleUnit / rectHeight : tulk::ScaleUnit)
              : tulk::DesignToScreenY;
    int frames = 0;
    for (const tulk::CXmlNode* animation = sprite.GetFirstChild(); animation;
         animation = animation->GetNextSibling())
    {
        if (animation->GetName() != "Animation")
            continue;
        for (const tulk::CXmlNode* frame = animation->GetFirstChild(); frame; frame = frame->GetNextSibling())
        {
            const tulk::CXmlNode* shown = frame->GetName() == "Frame" ? Child(*frame, "Rect") : nullptr;
            if (!shown)
                continue;
            ++frames;
            const int x = IntAttribute(*shown, "x") * scaleX / tulk::ScaleUnit;
            const int y = IntAttribute(*shown, "y") * scaleY / tulk::ScaleUnit;
            const int w = IntAttribute(*shown, "w") * scaleX / tulk::ScaleUnit;
            const int h = IntAttribute(*shown, "h") * scaleY / tulk::ScaleUnit;
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= picture.width &&
                        y + h <= picture.height)
                << where << ", animation " << NameOf(*animation) << ": the frame (" << x << ", " << y << ", "
                << w << " x " << h << ") lies off its " << picture.width << " x " << picture.height
                << " picture " << image->GetText();
        }
    }
    return frames;
}

/// Every sprite element of the tree, the root and the parts of collections alike.
int CheckSprites(const tulk::CXmlNode& node, const std::string& where)
{
    int frames = node.GetName() == "Sprite" ? CheckFrames(node, where) : 0;
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        frames += CheckSprites(*child, where);
    return frames;
}

TEST(ContentSprites, EveryFrameOfEveryDescriptionShowsAPartOfItsPicture)
{
    const fs::path data = fs::path(SKRIBO_SOURCE_DIR) / "data" / "gfx";
    int frames = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
    {
        if (entry.path().extension() != ".xml")
            continue;
        const tulk::CXmlNodePtr root = tulk::ReadXmlFile(entry.path().string());
        if (root && root->GetName() == "Sprite")
            frames += CheckSprites(*root, fs::relative(entry.path(), data).generic_string());
    }
    // The pins, stars, buttons, cursors and cards of the game: hundreds of frames.
    EXPECT_GE(frames, 200);
}
} // namespace
