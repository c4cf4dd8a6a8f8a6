#pragma once

#include "skribo_full/level/cbackgroundelement.h"
#include "skribo_full/level/celementpictures.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <map>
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
/// Elements come from files that players exchange, so what they hold is bounded. A level holds
/// at most MaxElements of them, read or added by its scripts, and the element files it reads
/// (ExternalBackgroundElement, BackgroundAddElement) hold at most MaxElementFileBytes in all:
/// each file is read once a level, however many elements name it, and counted once; elements
/// naming it share the drawing read from it (read-only), and show its strokes as one picture
/// (CElementPictures), as every element shows the one image as one picture. The strokes the
/// elements hold are bounded too (MaxElementStrokes, MaxElementStrokePoints), each element
/// counting those it holds, shared or not: saving the level writes each element's strokes in
/// full, so an element file named by every element would make the level's elements times its
/// strokes. What an element shows is charged to the level's picture account (CDrawingBudget)
/// while it shows it: its pictures while they are held, and the screen they cover; hiding an
/// element gives both back once its fade lets the pictures go. A level read past these bounds
/// is refused by its reader (GetOverrun, the account); at play, an element past them is not
/// added, or stays hidden, with one warning a level.
class CBackgroundHandler
{
public:
    /// The one image every background shows, whatever its file names.
    static constexpr const char* ImageFile = CBackgroundElement::ImageFile;
    /// Depth of the editor's canvas for background strokes.
    static constexpr int CanvasDepth = 105;
    /// Elements a level may hold: as many as its stars, pins and force objects.
    static constexpr size_t MaxElements = 500;
    /// What the element files of one level may hold in all: as much as a level file.
    static constexpr uint64_t MaxElementFileBytes = uint64_t(1) << 20;
    /// Strokes the elements of a level may hold in all, and points (drawn and stamped) of those
    /// strokes: some 12 and 50 times what the largest background of our levels draws (16
    /// strokes of 191 points; their elements hold 2 of 6). Saving a level writes every element's
    /// strokes in full, some 550 bytes a stroke and 8 a point, and a level file holds 1 MB:
    /// at these bounds they take a fifth of it, beside a level's 500 bodies (4,000 strokes and
    /// 400,000 points, the bounds before, made a level its own editor could not save).
    static constexpr uint64_t MaxElementStrokes = 200;
    static constexpr uint64_t MaxElementStrokePoints = 10000;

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
    /// and gives an element at its defaults. False when the level holds MaxElements, when its
    /// element files would hold too much (nothing is read), when its elements would hold too
    /// many strokes or when the pictures it is read with pass the level's account (it is
    /// dropped); the first refusal of a level is logged.
    bool AddElement(const std::string& file, const std::string& id);
    /// The level's picture account, which the elements' pictures are charged to (whoever shows
    /// them: a script, the first user pin, the reading); none charges nothing.
    void SetPictureAccount(std::shared_ptr<tulk::CPictureAccount> account) { myAccount = std::move(account); }
    /// A level read without a background image shows the one image all the same (the paper of
    /// an empty level): nothing of an earlier screen stays behind its bodies.
    void ShowPaperIfBare();
    /// What the last reading of the elements found beyond the bounds, as a level's refusal says
    /// what it holds ("background element files of more than ... bytes", "background elements
    /// holding more than ... strokes"); empty when nothing.
    const std::string& GetOverrun() const { return myOverrun; }
    /// The first element with exactly that id, or none.
    CBackgroundElement* FindElementById(const std::string& id) const;
    /// Shows or hides the first element with the id (the level scripts' commands); nothing when
    /// there is none. Showing is charged; past the budget the element stays hidden.
    void SetElementVisible(const std::string& id, bool visible);
    /// Triggers every element (the first user pin of a level), charging those it shows.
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
    /// Which bound an element would pass.
    enum class Bound
    {
        None,
        FileBytes,
        Strokes,
        StrokePoints,
    };
    /// Strokes held, and their points.
    struct CStrokeCount
    {
        uint64_t strokes = 0;
        uint64_t points = 0;
    };
    /// What an element file gave the level, read once: the model the elements naming it share
    /// (none when it could not be read) and the strokes each of them holds.
    struct CElementFile
    {
        std::unique_ptr<CBackgroundElement> model;
        CStrokeCount holds;
    };

    /// The one image, moving with the view.
    void LoadPaper();
    /// The refusals the level's account has made so far.
    int CountRefusals() const;
    /// Runs the element's Show or Trigger inside the level's account: what it comes to hold and
    /// show is charged, and past the account it lets go of it at once (logged once a level).
    void PayForShowing(CBackgroundElement& element, void (CBackgroundElement::*show)());
    /// An element read from a file, and the strokes it holds; none when a bound would be passed
    /// (`passed`): the level's element files would hold more than MaxElementFileBytes (the file
    /// is not read), or its elements too many strokes.
    std::unique_ptr<CBackgroundElement> ReadExternalElement(const std::string& file, const std::string& id,
                                                            CStrokeCount& holds, Bound& passed);
    /// What the element file (`key`: what the file is, DescriptionFileKey) gave, read once a
    /// level; null when the element files would hold more than MaxElementFileBytes.
    const CElementFile* ReadElementFile(const std::string& file, const std::string& key);
    /// The stroke bound the level's elements would pass holding that much more; None within.
    Bound PassedByStrokes(const CStrokeCount& more) const;
    /// The strokes of the drawing and their points, drawn and stamped.
    static CStrokeCount CountStrokes(const CSkriboDrawingGroup* drawing);
    /// The bound as a script's refusal says it ("the level's elements would hold ...") and as a
    /// level's refusal says what the level holds ("background elements holding ...").
    static std::string DescribeRefusal(Bound passed);
    static std::string DescribeOverrun(Bound passed);
    /// The element joins the list, holding that many strokes.
    void Append(std::unique_ptr<CBackgroundElement> element, const CStrokeCount& holds);
    /// Logs the first refusal of a level's scripts; answers false.
    bool RefuseElement(const std::string& id, const std::string& reason);

    tulk::CSharedPtr<tulk::CSprite> myDrawingSprite;
    tulk::CSharedPtr<tulk::CSprite> myImageSprite;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myStrokeSprites;
    std::unique_ptr<CSkriboDrawingGroup> myDrawing;
    /// The pictures the elements show alike; emptied with them. Made before them, so that it
    /// outlives them.
    CElementPictures myElementPictures;
    /// Numbers the elements whose strokes are their own, for their keys in the share.
    uint64_t myOwnPictureCount = 0;
    std::vector<std::unique_ptr<CBackgroundElement>> myElements;
    std::shared_ptr<tulk::CPictureAccount> myAccount;
    /// The element files read since the level was cleared, by what each file is.
    std::map<std::string, CElementFile> myElementFiles;
    /// Bytes of the element files read since the level was cleared, each file once.
    uint64_t myElementFileBytes = 0;
    /// The strokes the elements in the list hold.
    CStrokeCount myElementStrokes;
    std::string myOverrun;
    /// A script's element was refused since the level was read.
    bool myRefusalLogged = false;
};
