/*
 * Makes sprites of every registered kind from a type id, a picture file or an XML description.
 * LoadSprite checks the name with MayOpenDataFile and chooses picture or description by its
 * ending. Descriptions come from a cache and go through CreateFromXml, which picks the kind from
 * the type attribute, lets the sprite read itself, converts it from design space and applies any
 * Resize element. A stack of open description keys and a reading depth follow nested loads, such
 * as a collection's SpriteFile members, so a description that names itself or nests too deep
 * yields an empty sprite. Every sprite made here joins the screen layer.
 */
#include "tulk/gfx/cspritefactory.h"

#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cslidersprite.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/descriptionfiles.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <map>

namespace tulk
{
namespace
{
std::map<int, SpriteCreator> MakeBuiltInCreators()
{
    // No creator for the text kind is set here; RegisterSpriteCreator can add one.
    std::map<int, SpriteCreator> creators;
    creators[SpriteTypeBase] = [] { return new CSprite; };
    creators[SpriteTypeLayer] = [] { return new CSpriteLayer; };
    // This kind hands out the layer GetScreenLayer returns rather than making a new sprite.
    creators[SpriteTypeScreenLayer] = []() -> CSprite* { return GetScreenLayer(); };
    creators[SpriteTypeAnimated] = [] { return new CAnimatedSprite; };
    creators[SpriteTypeSlider] = [] { return new CSliderSprite; };
    creators[SpriteTypeCollection] = [] { return new CSpriteCollection; };
    return creators;
}

std::map<int, SpriteCreator>& Creators()
{
    // Built on first use, so the built-in creators are in place before the first registration or
    // lookup.
    static std::map<int, SpriteCreator> creators = MakeBuiltInCreators();
    return creators;
}

/// The design-to-screen scale of a description read into `sprite`, in thousandths. A plain
/// sprite keeps its picture's own size; every other kind scales with the design space.
void ScaleFromDesignSpace(CSprite& sprite)
{
    const CRect rect = sprite.GetRect();
    // A description with no area leaves the sprite unscaled.
    if (rect.w <= 0 || rect.h <= 0)
        return;
    if (sprite.GetType() == SpriteTypeBase)
    {
        const CGfxSurface* image = sprite.GetImage();
        // A plain sprite's scale is its picture's size over the described size, in ScaleUnit
        // parts, so the picture keeps its own pixel size.
        sprite.ApplyDescriptionScale(image->GetImageWidth() * ScaleUnit / rect.w,
                                     image->GetImageHeight() * ScaleUnit / rect.h);
        // The whole thousandths of the scale may lose a pixel (800 pixels over 1025 give 799):
        // the sprite is as large as its picture.
        const CRect converted = sprite.GetRect();
        sprite.SetRect(CRect(converted.x, converted.y, image->GetImageWidth(), image->GetImageHeight()));
    }
    else
        sprite.ApplyDescriptionScale(DesignToScreenX, DesignToScreenY);
}

/// The "Resize" element's size, applied when it gives both values.
void ApplyResizeElement(CXmlSerializer& reader, CSprite& sprite)
{
    if (!reader.BeginNode("Resize"))
        return;
    // Both attributes are checked before reading, since an absent one leaves its -1 in place; the
    // element is then ignored.
    const bool complete = reader.HasAttribute("size_x") && reader.HasAttribute("size_y");
    int sizeX = -1;
    int sizeY = -1;
    SerializeAttribute(reader, "size_x", sizeX);
    SerializeAttribute(reader, "size_y", sizeY);
    reader.EndNode("Resize");
    // Each given size is clamped, multiplied by the description scale, divided by ScaleUnit and
    // clamped again: a scale of 1500 thousandths turns size_x 200 into 300.
    if (!complete)
        return;
    // A plain sprite's scale grows with its picture: the product needs 64 bits.
    sprite.Resize(ClampDescriptionSide(int64_t(sprite.GetDescriptionScaleX()) *
                                           ClampDescriptionSide(sizeX, "Resize size_x") / ScaleUnit,
                                       "Resize size_x"),
                  ClampDescriptionSide(int64_t(sprite.GetDescriptionScaleY()) *
                                           ClampDescriptionSide(sizeY, "Resize size_y") / ScaleUnit,
                                       "Resize size_y"));
}
} // namespace

void RegisterSpriteCreator(int type, SpriteCreator creator)
{
    // A null creator is ignored, and emplace keeps an existing entry, so a type already present,
    // built in or not, is never replaced.
    if (creator)
        Creators().emplace(type, std::move(creator));
}

bool HasSpriteCreator(int type)
{
    return Creators().count(type) != 0;
}

CSpriteFactory::CSpriteFactory() : myDescriptions("sprite description", "an empty sprite") {}
CSpriteFactory::~CSpriteFactory() = default;

CSprite* CSpriteFactory::NewSprite(int type)
{
    const auto found = Creators().find(type);
    // An unknown type gives null.
    return found == Creators().end() ? nullptr : found->second();
}

CSprite* CSpriteFactory::LoadSprite(const std::string& fileName)
{
    const size_t length = fileName.size();
    // Any name ending in xml counts as a description; the length check keeps compare within the
    // string. Example: data/a.xml reads a description, data/a.png loads a picture.
    const bool description = length > 2 && fileName.compare(length - 3, 3, "xml") == 0;
    // A name met while a description is made was chosen by whoever wrote that description.
    if (!MayOpenDataFile(fileName, description ? "sprite description" : "sprite picture", myReadingDepth > 0))
    {
        // A refused name still yields a sprite: the plain one CreateFromXml makes without a node,
        // named after the file.
        CSprite* sprite = CreateFromXml(nullptr);
        sprite->SetName(fileName);
        return sprite;
    }
    return description ? LoadSpriteXmlFile(fileName) : LoadSpriteFromImage(fileName);
}

CSprite* CSpriteFactory::LoadSpriteFromImage(const std::string& fileName)
{
    // The picture is loaded with its colour key; the sprite takes it over along with its size.
    auto* sprite = new CSprite(Gfx::LoadImage(fileName, Gfx::ColorKey));
    sprite->SetParent(GetScreenLayer());
    sprite->SetName(fileName);
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteXmlFile(const std::string& fileName)
{
    const std::string key = DescriptionFileKey(fileName);
    CXmlNode* root = nullptr;
    // The key is compared with every description still being read further up the call chain, which
    // catches one naming itself directly or through others.
    if (std::find(myOpenDescriptions.begin(), myOpenDescriptions.end(), key) != myOpenDescriptions.end())
        WarnOnce("itself " + key, "[WARNING] CSpriteFactory: the sprite description " + fileName +
                                      " names itself; an empty sprite stands in for it");
    else if (myOpenDescriptions.size() >= MaxNestedDescriptions)
        WarnOnce("deep " + key, "[WARNING] CSpriteFactory: the sprite description " + fileName +
                                    " lies more than " + std::to_string(MaxNestedDescriptions) +
                                    " descriptions deep; an empty sprite stands in for it");
    else
        root = myDescriptions.Find(key, fileName, myReadingDepth > 0);
    // The key is pushed even when no description was found, so nested loads made inside
    // CreateFromXml see it; it is popped once the sprite is made.
    myOpenDescriptions.push_back(key);
    CSprite* sprite = CreateFromXml(root);
    myOpenDescriptions.pop_back();
    // The name as given: a sprite written back into a description refers to it the same way.
    sprite->SetName(fileName);
    return sprite;
}

void CSpriteFactory::ForgetDescriptions()
{
    myDescriptions.Clear();
    // Forgetting the warnings lets each one be logged again after the cache is cleared.
    myWarnings.clear();
}

void CSpriteFactory::WarnOnce(const std::string& what, const std::string& line)
{
    // insert reports true only for a key not seen before, so each warning key is logged once.
    if (myWarnings.insert(what).second)
        LogLine(LogWarning, line);
}

CSprite* CSpriteFactory::CreateFromXml(CXmlNode* node)
{
    int type = SpriteTypeBase;
    // Without a node or a type attribute the sprite is plain.
    if (const CTypedValue* typeName = node ? node->GetAttribute("type") : nullptr)
        type = SpriteNameToType(typeName->GetString());
    // The screen layer is the root of all drawing; as a described child it would draw itself.
    if (type == SpriteTypeScreenLayer || !HasSpriteCreator(type))
    {
        LogLine(LogWarning, "[WARNING] CSpriteFactory: a description cannot make a sprite of type " +
                                SpriteTypeToName(type) + "; a plain sprite is made instead");
        // The base kind always has a creator, so NewSprite returns a sprite here.
        type = SpriteTypeBase;
    }
    CSprite* sprite = NewSprite(type);
    if (node)
    {
        // While the depth is above zero, names met in LoadSprite count as chosen by a description.
        ++myReadingDepth;
        CXmlSerializer reader(node, CXmlSerializer::Mode::Reading);
        sprite->Serialize(reader);
        // Scaling follows Serialize, which reads the rectangle, and precedes Resize, whose sizes
        // use the description scale set here.
        ScaleFromDesignSpace(*sprite);
        ApplyResizeElement(reader, *sprite);
        --myReadingDepth;
    }
    // Every sprite, refused or not, joins the screen layer.
    sprite->SetParent(GetScreenLayer());
    return sprite;
}
} // namespace tulk
