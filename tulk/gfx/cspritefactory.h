#pragma once

#include "tulk/gfx/descriptionfiles.h"
#include "tulk/util/csingleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tulk
{
class CSprite;
class CXmlNode;

/// Makes a new, empty sprite of one kind; the caller owns it.
using SpriteCreator = std::function<CSprite*()>;

/// Registers the creator of a sprite kind by type id; an id already registered keeps its
/// creator. The kinds of this folder are built in; the text sprite registers its own (id 3)
/// at start-up. The table lives as long as the program, beyond the factory.
void RegisterSpriteCreator(int type, SpriteCreator creator);
bool HasSpriteCreator(int type);

/// Makes sprites by type id, over an image file, or from a sprite description file. The only
/// place where descriptions, written for the 1024 x 768 design space, are converted to the
/// screen; every sprite it loads joins the screen layer.
class CSpriteFactory : public CSingleton<CSpriteFactory>
{
public:
    /// A new sprite of the type, not in any layer, owned by the caller; none for an id without
    /// a creator. Type 2 answers the screen layer itself, which the caller must not delete.
    CSprite* NewSprite(int type);
    /// A description when the name ends in "xml", else a plain sprite over the image. A name
    /// met while a description is made (a member, a slider part, a backdrop) was chosen by
    /// whoever wrote the description: it must lie inside the program folder, relative and
    /// without ".." (MayOpenDataFile; logged), and with a data-file account set every name
    /// goes to the account. A refused name opens nothing and gives an empty plain sprite
    /// named after it.
    CSprite* LoadSprite(const std::string& fileName);
    /// A plain sprite over the image (the null image when it cannot be loaded), named after the
    /// file, in the screen layer. Owned by the caller.
    CSprite* LoadSpriteFromImage(const std::string& fileName);
    /// The sprite of the file's top element, named after the file; an unreadable file, or one
    /// larger than MaxDescriptionBytes (no description is), gives an empty plain sprite. Owned
    /// by the caller. Each file is read once however its name is spelt (its tree, or that it
    /// gives none, is kept for the factory's life; see CDescriptionFiles), so a level that
    /// names one file for hundreds of objects reads it once. A description may name other
    /// description files (members, slider parts, backdrops); one that names a file already
    /// being read, in any spelling, or that lies more than MaxNestedDescriptions files deep,
    /// gives an empty plain sprite (logged once a file), so a description that names itself
    /// cannot recurse without end.
    CSprite* LoadSpriteXmlFile(const std::string& fileName);
    /// A sprite from a description element (none gives an empty plain sprite), converted from
    /// the design space and put into the screen layer. Owned by the caller.
    CSprite* CreateFromXml(CXmlNode* node);
    /// Forgets the description files read so far, so that the next use of each reads it again:
    /// for tests and fuzzing, which give one file name new contents.
    void ForgetDescriptions();

    static constexpr size_t MaxNestedDescriptions = 8;
    static constexpr uint64_t MaxDescriptionBytes = MaxDescriptionFileBytes;

private:
    friend class CSingleton<CSpriteFactory>;
    CSpriteFactory();
    ~CSpriteFactory() override;

    /// Logs the line unless a line about `what` was logged before: a level may name a file that
    /// cannot be made for each of its objects.
    void WarnOnce(const std::string& what, const std::string& line);

    /// The description files being read, outermost first, by DescriptionFileKey.
    std::vector<std::string> myOpenDescriptions;
    /// The description files read so far.
    CDescriptionFiles myDescriptions;
    /// What WarnOnce has told.
    std::unordered_set<std::string> myWarnings;
    /// How many descriptions (files or elements) are being made: a name met meanwhile was
    /// written in one.
    int myReadingDepth = 0;
};

inline CSpriteFactory& GetSpriteFactory()
{
    return CSpriteFactory::GetSingleton();
}
} // namespace tulk
