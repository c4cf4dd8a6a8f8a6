#include "skribo_full/level/cbackgroundelement.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
constexpr const char* VisibilityNames[] = {"show_always", "show_after_userpin", "hide_after_userpin",
                                           "hidden"};

/// Hands the sprite to a fade towards the alpha; the tween updater owns the tween.
void Fade(tulk::CSprite* sprite, int alpha)
{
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
        myDrawing.reset();
        myDrawingSprite.Release();
        myImageSprite.Release();
        myHidden = true;
        myTriggered = false;
    }
    if (!myDrawing)
        myDrawing = std::make_unique<CSkriboDrawingGroup>();
    tulk::SerializeAttribute(serializer, "id", myId);
    std::string type = VisibilityToString(myVisibility);
    tulk::SerializeAttribute(serializer, "type", type);
    myVisibility = StringToVisibility(type);
    tulk::SerializeObject(serializer, "BackgroundDrawingData", *myDrawing);
    // The file is kept on file only: every element shows the one background image.
    tulk::SerializeElement(serializer, "BackgroundFile", myFile);
    myFile = ImageFile;
    if (serializer.IsReading() && (myVisibility == BackgroundVisibility::ShowAlways ||
                                   myVisibility == BackgroundVisibility::HideAfterUserPin))
    {
        ShowPictures();
        myHidden = false;
    }
}

void CBackgroundElement::ShowPictures()
{
    if (!myFile.empty())
        myImageSprite.Reset(tulk::GetSpriteFactory().LoadSprite(myFile));
    if (myImageSprite.IsValid())
        myImageSprite->SetFollowsView(true);
    if (HasStrokes(myDrawing.get()))
        myDrawingSprite = CreateDrawing(myDrawing.get());
}

void CBackgroundElement::Show()
{
    if (!myHidden)
        return;
    myHidden = false;
    ShowPictures();
    if (myImageSprite.IsValid())
    {
        // A freshly loaded image is opaque: it starts clear so that it fades in.
        myImageSprite->SetAlpha(0);
        Fade(myImageSprite.Get(), 255);
    }
}

void CBackgroundElement::Hide()
{
    if (myHidden)
        return;
    myHidden = true;
    for (tulk::CSharedPtr<tulk::CSprite>* sprite : {&myImageSprite, &myDrawingSprite})
    {
        if (!sprite->IsValid())
            continue;
        Fade(sprite->Get(), 0);
        tulk::NewPointerTimedTask(*sprite, FadeHoldMs);
        sprite->Release();
    }
}

void CBackgroundElement::Withdraw()
{
    myHidden = true;
    myImageSprite.Release();
    myDrawingSprite.Release();
}
