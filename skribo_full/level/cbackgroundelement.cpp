#include "skribo_full/level/cbackgroundelement.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/level/celementpictures.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
constexpr const char* VisibilityNames[] = {"show_always", "show_after_userpin", "hide_after_userpin",
                                           "hidden"};

/// Hands the sprite to a fade towards the alpha; the tween updater owns the tween. The sprite
/// fades as it is drawn: a faded copy of a screen-sized picture at every step of a sign that
/// blinks took most of a core.
void Fade(tulk::CSprite* sprite, int alpha)
{
    sprite->SetFadeOnBlit(true);
    new tulk::CExpressionTween(new tulk::CAlphaTween(sprite, alpha, 1), CBackgroundElement::FadeMs, "t",
                               true);
}

bool HasStrokes(const CSkriboDrawingGroup* drawing)
{
    return drawing && !drawing->children.empty();
}
} // namespace

std::string VisibilityToString(BackgroundVisibility visibility)
{
    const int index = static_cast<int>(visibility);
    return index >= 0 && index <= 3 ? VisibilityNames[index] : VisibilityNames[0];
}

BackgroundVisibility StringToVisibility(const std::string& name)
{
    for (int index = 0; index <= 3; ++index)
    {
        if (name == VisibilityNames[index])
            return static_cast<BackgroundVisibility>(index);
    }
    return BackgroundVisibility::ShowAlways;
}

CBackgroundElement::CBackgroundElement() = default;

CBackgroundElement::~CBackgroundElement() = default;

void CBackgroundElement::Trigger()
{
    if (myTriggered)
        return;
    myTriggered = true;
    if (myVisibility == BackgroundVisibility::ShowAfterUserPin)
        Show();
    else if (myVisibility == BackgroundVisibility::HideAfterUserPin)
        Hide();
}

void CBackgroundElement::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsReading())
    {
        Withdraw();
        myTriggered = false;
    }
    SerializeContent(serializer);
    if (serializer.IsReading())
        ShowAsRead();
}

void CBackgroundElement::SerializeContent(tulk::CXmlSerializer& serializer)
{
    // A drawing read before may be shared: it is let go of, never read into.
    if (serializer.IsReading())
        myDrawing.reset();
    if (!myDrawing)
        myDrawing = std::make_shared<CSkriboDrawingGroup>();
    tulk::SerializeAttribute(serializer, "id", myId);
    std::string type = VisibilityToString(myVisibility);
    tulk::SerializeAttribute(serializer, "type", type);
    myVisibility = StringToVisibility(type);
    tulk::SerializeObject(serializer, "BackgroundDrawingData", *myDrawing);
    // The file is kept on file only: every element shows the one background image.
    tulk::SerializeElement(serializer, "BackgroundFile", myFile);
    myFile = ImageFile;
}

void CBackgroundElement::ShowAsRead()
{
    if (myVisibility == BackgroundVisibility::ShowAlways ||
        myVisibility == BackgroundVisibility::HideAfterUserPin)
    {
        ShowPictures(false);
        myHidden = false;
    }
}

void CBackgroundElement::ReadContent(const tulk::CXmlNode& root)
{
    tulk::CXmlSerializer serializer(const_cast<tulk::CXmlNode*>(&root), tulk::CXmlSerializer::Mode::Reading);
    SerializeContent(serializer);
}

void CBackgroundElement::ShareContent(const CBackgroundElement& model)
{
    Withdraw();
    myTriggered = false;
    myVisibility = model.myVisibility;
    myDrawing = model.myDrawing;
    myFile = model.myFile;
    ShowAsRead();
}

std::string CBackgroundElement::ImageKey() const
{
    return myPictures ? "image" : std::string();
}

std::string CBackgroundElement::StrokesKey() const
{
    return myPictures ? myStrokesKey : std::string();
}

tulk::CSharedPtr<tulk::CSprite>
CBackgroundElement::TakePicture(const std::string& key, const CElementPictures::Maker& make, bool fadeIn)
{
    CElementPictures::Showing showing = CElementPictures::Showing::Made;
    tulk::CSharedPtr<tulk::CSprite> sprite = key.empty() ? make() : myPictures->Show(key, make, showing);
    if (!sprite.IsValid() || showing == CElementPictures::Showing::Shared)
        return sprite;
    // A picture taken back while it faded out stops fading.
    if (showing == CElementPictures::Showing::Revived)
        tulk::GetTweenUpdater().RemoveTweensOfSprite(sprite.Get());
    if (!fadeIn)
    {
        sprite->SetAlpha(255);
        return sprite;
    }
    // A freshly made picture is opaque: it starts clear so that it fades in.
    if (showing == CElementPictures::Showing::Made)
        sprite->SetAlpha(0);
    Fade(sprite.Get(), 255);
    return sprite;
}

void CBackgroundElement::ShowPictures(bool fadeIn)
{
    const auto loadImage = [this]
    {
        tulk::CSharedPtr<tulk::CSprite> image(tulk::GetSpriteFactory().LoadSprite(myFile));
        if (image.IsValid())
            image->SetFollowsView(true);
        return image;
    };
    if (!myFile.empty())
        myImageSprite = TakePicture(ImageKey(), loadImage, fadeIn);
    if (HasStrokes(myDrawing.get()))
        myDrawingSprite = TakePicture(
            StrokesKey(), [this] { return CreateDrawing(myDrawing.get()); }, false);
}

void CBackgroundElement::Show()
{
    if (!myHidden)
        return;
    myHidden = false;
    ShowPictures(true);
}

void CBackgroundElement::LetGo(tulk::CSharedPtr<tulk::CSprite>& sprite, const std::string& key, bool fade)
{
    if (!sprite.IsValid())
        return;
    const bool last = key.empty() || myPictures->Hide(key, fade);
    if (fade && last)
    {
        Fade(sprite.Get(), 0);
        // A picture of its own is kept by a timed task until its fade is over; a shared one by
        // the share.
        if (key.empty())
            tulk::NewPointerTimedTask(sprite, FadeHoldMs);
    }
    sprite.Release();
}

void CBackgroundElement::Hide()
{
    if (myHidden)
        return;
    myHidden = true;
    LetGo(myImageSprite, ImageKey(), true);
    LetGo(myDrawingSprite, StrokesKey(), true);
}

void CBackgroundElement::Withdraw()
{
    myHidden = true;
    LetGo(myImageSprite, ImageKey(), false);
    LetGo(myDrawingSprite, StrokesKey(), false);
}
