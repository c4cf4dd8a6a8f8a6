/*
 * Keeps a level's background: the paper image, the level's own strokes (on one canvas or as given
 * pictures) and the list of background elements, read inline or from element files. Reading clears
 * everything and then reads the drawing and the element list, charging each element to stroke,
 * point and file-byte budgets; a passed budget ends the list and leaves a note in myOverrun. An
 * element file is read once per key, and its model is shared by every element naming it. Elements
 * added or shown later must not raise the picture account's refusals, and only the first refusal
 * after each Clear is logged.
 */
#include "skribo_full/level/cbackgroundhandler.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/options/coptions.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/descriptionfiles.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace
{
/// The loading bar moves while elements are read, between these percentages only.
constexpr int ElementsProgressStart = 10;
constexpr int ElementsProgressEnd = 50;

// The index is that of the child just handled, so with 8 children index 3 gives 10 + 40 * 3 / 8 =
// 25, and the last child leaves the bar short of 50. An empty list never calls this, so count is
// never 0 here.
void UpdateElementsProgress(size_t index, size_t count)
{
    tulk::Gfx::AdvanceLoadingProgress(
        ElementsProgressStart +
        static_cast<int>((ElementsProgressEnd - ElementsProgressStart) * index / count));
}
} // namespace

CBackgroundHandler::CBackgroundHandler() = default;

CBackgroundHandler::~CBackgroundHandler()
{
    Clear();
}

void CBackgroundHandler::Clear()
{
    // Also lets the next refusal be logged again; myOwnPictureCount and myAccount are left as they
    // are, so own picture keys keep counting.
    myDrawing.reset();
    myDrawingSprite.Release();
    myImageSprite.Release();
    DeleteElements();
    myStrokeSprites.clear();
    myElementFiles.clear();
    myElementFileBytes = 0;
    myOverrun.clear();
    myRefusalLogged = false;
}

void CBackgroundHandler::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        if (!myDrawing)
            myDrawing = std::make_unique<CSkriboDrawingGroup>();
        tulk::SerializeObject(serializer, "BackgroundDrawingData", *myDrawing);
        // An empty group is written for a level with no strokes, and the image file is the shown
        // sprite's name, empty when there is none.
        std::string file = myImageSprite.IsValid() ? myImageSprite->GetName() : std::string();
        tulk::SerializeElement(serializer, "BackgroundFile", file);
        serializer.BeginNode("BackgroundHandler");
        SerializeElements(serializer);
        serializer.EndNode("BackgroundHandler");
        return;
    }
    Clear();
    myDrawing = std::make_unique<CSkriboDrawingGroup>();
    tulk::SerializeObject(serializer, "BackgroundDrawingData", *myDrawing);
    // Read and kept nowhere: every level shows the one background image.
    std::string file;
    tulk::SerializeElement(serializer, "BackgroundFile", file);
    if (serializer.BeginNode("BackgroundHandler"))
    {
        SerializeElements(serializer);
        serializer.EndNode("BackgroundHandler");
    }
    // The paper is loaded on every read, even with no element list; the strokes get a sprite only
    // when there are any.
    LoadPaper();
    if (!myDrawing->children.empty())
        myDrawingSprite = CreateDrawing(myDrawing.get());
}

void CBackgroundHandler::LoadPaper()
{
    myImageSprite.Reset(tulk::GetSpriteFactory().LoadSprite(ImageFile));
    if (myImageSprite.IsValid())
        myImageSprite->SetFollowsView(true);
}

void CBackgroundHandler::ShowPaperIfBare()
{
    // An image already shown, such as one from LoadImage, is kept.
    if (!myImageSprite.IsValid())
        LoadPaper();
}

void CBackgroundHandler::LoadImage(const std::string& spriteName)
{
    Clear();
    // Clear runs first, so an empty or refused name leaves the level with no image, and the
    // strokes and elements are gone either way.
    if (!spriteName.empty() && tulk::CheckDataFileName(spriteName, "level background"))
    {
        myImageSprite.Reset(tulk::GetSpriteFactory().LoadSprite(spriteName));
        // The level's picture is part of the scene: it moves with the view.
        if (myImageSprite.IsValid())
            myImageSprite->SetFollowsView(true);
    }
}

void CBackgroundHandler::AddDrawing(std::unique_ptr<CSkriboDrawingData> drawing,
                                    const tulk::CSharedPtr<tulk::CSprite>& picture)
{
    // A stroke that comes as its own picture is held here; otherwise a shared canvas is made once,
    // sized to the screen clamped to 1..MaxStrokeSpritePixels (a width of 0 gives 1).
    if (picture.IsValid())
        myStrokeSprites.push_back(picture);
    else if (!myDrawingSprite.IsValid())
    {
        const COptionsGameplay& options = GetGameOptions().GetGameplay();
        const int width = std::clamp(options.screenWidth, 1, MaxStrokeSpritePixels);
        const int height = std::clamp(options.screenHeight, 1, MaxStrokeSpritePixels);
        myDrawingSprite.Reset(new tulk::CSprite());
        myDrawingSprite->SetImage(tulk::Gfx::NewColorKeyedBuffer(width, height, tulk::Gfx::ColorKey));
        myDrawingSprite->SetParent(tulk::GetScreenLayer());
        myDrawingSprite->MoveTo(0, 0);
        myDrawingSprite->SetZ(CanvasDepth);
        myDrawingSprite->SetFollowsView(true);
    }
    if (!myDrawing)
        myDrawing = std::make_unique<CSkriboDrawingGroup>();
    if (drawing)
        myDrawing->children.push_back(std::move(drawing));
}

int CBackgroundHandler::CountRefusals() const
{
    // Callers compare this total before and after a step to learn whether the step was refused;
    // without an account it stays 0.
    if (!myAccount)
        return 0;
    return myAccount->GetRefusals(tulk::CPictureAccount::Held) +
           myAccount->GetRefusals(tulk::CPictureAccount::Shown) +
           myAccount->GetRefusals(tulk::CPictureAccount::Painted);
}

bool CBackgroundHandler::RefuseElement(const std::string& id, const std::string& reason)
{
    // Always returns false so that AddElement can return it directly.
    if (!myRefusalLogged)
    {
        myRefusalLogged = true;
        tulk::LogLine(tulk::LogWarning, "[WARNING] background element '" + id + "' refused: " + reason +
                                            " (later ones are refused without a word)");
    }
    return false;
}

bool CBackgroundHandler::AddElement(const std::string& file, const std::string& id)
{
    if (myElements.size() >= MaxElements)
        return RefuseElement(id, "the level holds " + std::to_string(MaxElements) + " background elements");
    // Past the backstop the level is ended: nothing more is added for it.
    if (tulk::IsWorkStopped())
        return false;
    // What reading shows is charged to myAccount inside this scope. A refused element is dropped,
    // but its file's bytes stay charged and its model stays cached.
    const tulk::CPictureScope scope(myAccount);
    const int refusals = CountRefusals();
    CStrokeCount holds;
    Bound passed = Bound::None;
    std::unique_ptr<CBackgroundElement> element = ReadExternalElement(file, id, holds, passed);
    if (passed != Bound::None)
        return RefuseElement(id, DescribeRefusal(passed));
    if (CountRefusals() != refusals)
        return RefuseElement(id, "the level's pictures would pass its budget");
    // A shared file's strokes are charged again for every element naming it, though its pictures
    // are shown once.
    Append(std::move(element), holds);
    return true;
}

void CBackgroundHandler::PayForShowing(CBackgroundElement& element, void (CBackgroundElement::*show)())
{
    // show is Show or Trigger; if it raised the refusals, the element lets go of its pictures at
    // once, without a fade.
    const tulk::CPictureScope scope(myAccount);
    const int refusals = CountRefusals();
    (element.*show)();
    if (CountRefusals() == refusals)
        return;
    element.Withdraw();
    RefuseElement(element.GetId(), "showing it, the level's pictures would pass its budget");
}

const CBackgroundHandler::CElementFile* CBackgroundHandler::ReadElementFile(const std::string& file,
                                                                            const std::string& key)
{
    const auto known = myElementFiles.find(key);
    if (known != myElementFiles.end())
        return &known->second;
    // A file whose size cannot be told counts as 0 bytes. Subtracting from the budget keeps the
    // test from overflowing; with 1000 allowed and 900 charged, a 200-byte file is refused (200 >
    // 100) and not cached.
    const uint64_t bytes = tulk::GetXmlFileSize(file).value_or(0);
    if (bytes > MaxElementFileBytes - myElementFileBytes)
        return nullptr;
    myElementFileBytes += bytes;
    // The entry is made even when the file cannot be parsed: it then has no model and zero holds,
    // and later names of the key get it without another read.
    CElementFile& read = myElementFiles[key];
    // The tree goes once the model is read from it: the elements naming the file share the model.
    if (const tulk::CXmlNodePtr root = tulk::ReadXmlFile(file))
    {
        read.model = std::make_unique<CBackgroundElement>();
        read.model->ReadContent(*root);
        read.holds = CountStrokes(read.model->GetDrawing());
    }
    return &read;
}

CBackgroundHandler::Bound CBackgroundHandler::PassedByStrokes(const CStrokeCount& more) const
{
    // Strokes are tested before points, so an element over both bounds reports Strokes.
    if (more.strokes > MaxElementStrokes - myElementStrokes.strokes)
        return Bound::Strokes;
    if (more.points > MaxElementStrokePoints - myElementStrokes.points)
        return Bound::StrokePoints;
    return Bound::None;
}

void CBackgroundHandler::Append(std::unique_ptr<CBackgroundElement> element, const CStrokeCount& holds)
{
    myElementStrokes.strokes += holds.strokes;
    myElementStrokes.points += holds.points;
    myElements.push_back(std::move(element));
}

std::unique_ptr<CBackgroundElement> CBackgroundHandler::ReadExternalElement(const std::string& file,
                                                                            const std::string& id,
                                                                            CStrokeCount& holds,
                                                                            Bound& passed)
{
    // A name that fails the check reads and charges nothing: the element gets an own key and no
    // content, so it never shows anything.
    holds = CStrokeCount();
    passed = Bound::None;
    const CElementFile* read = nullptr;
    std::string key;
    if (tulk::CheckDataFileName(file, "background element '" + id + "'"))
    {
        key = tulk::DescriptionFileKey(file);
        read = ReadElementFile(file, key);
        passed = read ? PassedByStrokes(read->holds) : Bound::FileBytes;
        if (passed != Bound::None)
            return nullptr;
    }
    auto element = std::make_unique<CBackgroundElement>();
    if (read)
    {
        // Every element read from the file shows the same strokes at the same place: once.
        element->SetPictureShare(&myElementPictures, "file " + key);
        if (read->model)
        {
            // Sharing may show the element at once, charged to the scope the caller opened.
            element->ShareContent(*read->model);
            holds = read->holds;
        }
    }
    else
        element->SetPictureShare(&myElementPictures, "own " + std::to_string(++myOwnPictureCount));
    element->SetId(id);
    return element;
}

CBackgroundElement* CBackgroundHandler::FindElementById(const std::string& id) const
{
    for (const std::unique_ptr<CBackgroundElement>& element : myElements)
    {
        if (element->GetId() == id)
            return element.get();
    }
    return nullptr;
}

void CBackgroundHandler::SetElementVisible(const std::string& id, bool visible)
{
    CBackgroundElement* element = FindElementById(id);
    // An unknown id is ignored; only showing goes through the account.
    if (!element)
        return;
    if (visible)
        PayForShowing(*element, &CBackgroundElement::Show);
    else
        element->Hide();
}

void CBackgroundHandler::TriggerElements()
{
    for (const std::unique_ptr<CBackgroundElement>& element : myElements)
        PayForShowing(*element, &CBackgroundElement::Trigger);
}

void CBackgroundHandler::DeleteElements()
{
    // The stroke totals restart with the list; the file-byte charge and the file cache stay until
    // Clear.
    myElements.clear();
    myElementStrokes = CStrokeCount();
    myElementPictures.Clear();
}

void CBackgroundHandler::SerializeElements(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        // Elements read from an element file are written inline too, with their full content.
        for (const std::unique_ptr<CBackgroundElement>& element : myElements)
            serializer.AddChild(tulk::WriteObjectElement(*element, "BackgroundElement"));
        return;
    }
    DeleteElements();
    const tulk::CXmlNode* list = serializer.GetCurrent();
    const size_t count = list->GetChildCount();
    size_t index = 0;
    // The shown elements are charged to the account the level is read in: past it, the reader
    // refuses the level.
    for (const tulk::CXmlNode* child = list->GetFirstChild(); child; child = child->GetNextSibling(), ++index)
    {
        // Past the backstop the level is refused: nothing more is read for it.
        if (tulk::IsWorkStopped())
            return;
        std::unique_ptr<CBackgroundElement> element;
        CStrokeCount holds;
        Bound passed = Bound::None;
        if (child->GetName() == "BackgroundElement")
        {
            // An inline element is read, and shown if its type says so, before its strokes are
            // tested.
            element = std::make_unique<CBackgroundElement>();
            element->SetPictureShare(&myElementPictures, "own " + std::to_string(++myOwnPictureCount));
            tulk::XmlReadNode(child, *element);
            holds = CountStrokes(element->GetDrawing());
            passed = PassedByStrokes(holds);
        }
        else if (child->GetName() == "ExternalBackgroundElement")
        {
            const tulk::CTypedValue* file = child->GetAttribute("filename");
            const tulk::CTypedValue* id = child->GetAttribute("id");
            element = ReadExternalElement(file ? file->GetString() : std::string(),
                                          id ? id->GetString() : std::string(), holds, passed);
        }
        // Elements read before the overrun stay. A child of any other name adds nothing but still
        // moves the bar.
        if (passed != Bound::None)
        {
            myOverrun = DescribeOverrun(passed);
            return;
        }
        if (element)
            Append(std::move(element), holds);
        UpdateElementsProgress(index, count);
    }
}

CBackgroundHandler::CStrokeCount CBackgroundHandler::CountStrokes(const CSkriboDrawingGroup* drawing)
{
    CStrokeCount count;
    if (!drawing)
        return count;
    // A stroke's compressed and uncompressed points both count.
    count.strokes = drawing->children.size();
    for (const std::unique_ptr<CSkriboDrawingData>& stroke : drawing->children)
        count.points += stroke->Points.size() + stroke->UncompressedPoints.size();
    return count;
}

std::string CBackgroundHandler::DescribeRefusal(Bound passed)
{
    // Worded as the reason in a refusal log line, whereas DescribeOverrun words what a refused
    // level holds; None gives empty text in both.
    switch (passed)
    {
    case Bound::FileBytes:
        return "the level's element files would hold more than " + std::to_string(MaxElementFileBytes) +
               " bytes";
    case Bound::Strokes:
        return "the level's elements would hold more than " + std::to_string(MaxElementStrokes) + " strokes";
    case Bound::StrokePoints:
        return "the level's elements would hold strokes of more than " +
               std::to_string(MaxElementStrokePoints) + " points";
    case Bound::None:
        break;
    }
    return std::string();
}

std::string CBackgroundHandler::DescribeOverrun(Bound passed)
{
    switch (passed)
    {
    case Bound::FileBytes:
        return "background element files of more than " + std::to_string(MaxElementFileBytes) + " bytes";
    case Bound::Strokes:
        return "background elements holding more than " + std::to_string(MaxElementStrokes) + " strokes";
    case Bound::StrokePoints:
        return "background elements holding strokes of more than " + std::to_string(MaxElementStrokePoints) +
               " points";
    case Bound::None:
        break;
    }
    return std::string();
}
