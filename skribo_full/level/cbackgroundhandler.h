#pragma once

#include "skribo_full/level/cbackgroundelement.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSkriboDrawingData;
class CSkriboDrawingGroup;

namespace tulk
{
class CXmlSerializer;
}

/// What lies behind a level's bodies: the background image, the strokes the level's author
/// painted onto it and the background elements, in level order. One per level, read and
/// written as the level's Background element; emptied with the level.
///
/// Every element is a picture over the whole screen, drawn in every frame: each one, read or
/// added by a script, is charged to the level's drawing budget (CDrawingBudget) as a picture
/// of the screen's size. While a level is read, elements past the budget are not made (and the
/// reader refuses the level); a script's element past it is refused with one warning a level.
class CBackgroundHandler
{
public:
    /// The one image every background shows, whatever its file names.
    static constexpr const char* ImageFile = CBackgroundElement::ImageFile;
    /// Depth of the editor's canvas for background strokes.
    static constexpr int CanvasDepth = 105;

    CBackgroundHandler();
    ~CBackgroundHandler();
    CBackgroundHandler(const CBackgroundHandler&) = delete;
    CBackgroundHandler& operator=(const CBackgroundHandler&) = delete;

    /// Lets go of the strokes, both pictures, the elements and the painted strokes' pictures.
    void Clear();
    /// The content of the Background element.
    void Serialize(tulk::CXmlSerializer& serializer);
    /// Keeps a stroke the editor painted onto the background; the handler owns it from now on.
    /// With no picture the first call makes a screen-sized canvas to paint on.
    void AddDrawing(std::unique_ptr<CSkriboDrawingData> drawing,
                    const tulk::CSharedPtr<tulk::CSprite>& picture);
    /// Appends an element read from a file of the program folder (any root name); the id given
    /// replaces the file's. A name outside the program folder or with ".." is refused (logged)
    /// and gives an element at its defaults. False when the level's pictures leave no room for
    /// it (nothing is read; the first refusal of a level is logged).
    bool AddElement(const std::string& file, const std::string& id);
    /// The picture area the level's reading charged to its budget, to which the elements that
    /// scripts add are charged.
    void SetPicturePixels(int64_t pixels) { myPicturePixels = pixels; }
    /// A level read without a background image shows the one image all the same (the paper of
    /// an empty level): nothing of an earlier screen stays behind its bodies.
    void ShowPaperIfBare();
    /// The first element with exactly that id, or none.
    CBackgroundElement* FindElementById(const std::string& id) const;
    /// Shows or hides the first element with the id (the level scripts' commands); nothing when
    /// there is none.
    void SetElementVisible(const std::string& id, bool visible);
    /// Triggers every element (the first user pin of a level).
    void TriggerElements();
    void DeleteElements();
    /// The content of the BackgroundHandler element.
    void SerializeElements(tulk::CXmlSerializer& serializer);
    /// Reads an image by sprite name (the legacy levels' Background text): clears first.
    void LoadImage(const std::string& spriteName);

    const std::vector<std::unique_ptr<CBackgroundElement>>& GetElements() const { return myElements; }
    tulk::CSprite* GetImageSprite() const { return myImageSprite.Get(); }
    tulk::CSprite* GetDrawingSprite() const { return myDrawingSprite.Get(); }
    CSkriboDrawingGroup* GetDrawing() const { return myDrawing.get(); }
    size_t GetStrokeSpriteCount() const { return myStrokeSprites.size(); }
    /// The pictures of the strokes painted with a picture of their own.
    const std::vector<tulk::CSharedPtr<tulk::CSprite>>& GetStrokeSprites() const { return myStrokeSprites; }

private:
    /// The one image, moving with the view.
    void LoadPaper();
    /// Charges one element's picture to the current budget; false when it has no room.
    static bool ChargeElement();
    void AppendExternalElement(const std::string& file, const std::string& id);

    tulk::CSharedPtr<tulk::CSprite> myDrawingSprite;
    tulk::CSharedPtr<tulk::CSprite> myImageSprite;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myStrokeSprites;
    std::unique_ptr<CSkriboDrawingGroup> myDrawing;
    std::vector<std::unique_ptr<CBackgroundElement>> myElements;
    int64_t myPicturePixels = 0;
    /// A script's element was refused since the level was read.
    bool myRefusalLogged = false;
};
