#pragma once

#include "skribo_full/level/celementpictures.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"

#include <memory>
#include <string>

class CSkriboDrawingGroup;

namespace tulk
{
class CXmlNode;
class CXmlSerializer;
} // namespace tulk

/// A picture of a level's background that scripts and the first user pin may show or hide.
class IBackgroundElement
{
public:
    virtual ~IBackgroundElement() = default;
    virtual int GetKind() const = 0;
    /// Applies the first-pin rule, once in the element's life.
    virtual void Trigger() = 0;
    virtual void Serialize(tulk::CXmlSerializer&) {}
};

/// When an element shows: names on file "show_always", "show_after_userpin",
/// "hide_after_userpin", "hidden"; any other name reads as ShowAlways.
enum class BackgroundVisibility
{
    ShowAlways = 0,
    ShowAfterUserPin = 1,
    HideAfterUserPin = 2,
    Hidden = 3,
};

std::string VisibilityToString(BackgroundVisibility visibility);
BackgroundVisibility StringToVisibility(const std::string& name);

/// One background element: the level's image and the author's strokes, found by scripts by id.
/// Owned by the background handler's list. Its sprites are shared: a hidden element lets go of
/// them while their fade-out still holds them. Hiding keeps the strokes, so a later Show paints
/// them again. The strokes may be shared too: every element read from one element file holds
/// the one drawing read from it (ShareContent), which nothing edits while it is shared. With a
/// picture share (SetPictureShare, CElementPictures) the image is the one every element of the
/// level shows, and the strokes of an element read from a file are those every element read
/// from that file shows: each shows in when the first of its elements shows and fades out when
/// the last of them hides, and a show while it fades out takes it back.
class CBackgroundElement : public IBackgroundElement
{
public:
    /// Every element shows this image, whatever its file says.
    static constexpr const char* ImageFile = "data/gfx/background_01.xml";
    /// Fades take this long (milliseconds); a hidden sprite is held a little longer.
    static constexpr unsigned FadeMs = 1000;
    static constexpr unsigned FadeHoldMs = 1150;

    CBackgroundElement();
    ~CBackgroundElement() override;
    CBackgroundElement(const CBackgroundElement&) = delete;
    CBackgroundElement& operator=(const CBackgroundElement&) = delete;

    int GetKind() const override { return 0; }
    /// show_after_userpin shows, hide_after_userpin hides; the others do nothing.
    void Trigger() override;
    /// The content of a BackgroundElement element. Reading starts hidden and untriggered, and
    /// shows the element at once when it is show_always or hide_after_userpin.
    void Serialize(tulk::CXmlSerializer& serializer) override;

    /// The image fades in over FadeMs; the strokes appear at once. Nothing when shown.
    void Show();
    /// Both pictures fade out over FadeMs and are let go. Nothing when hidden.
    void Hide();
    /// Lets go of both pictures at once, without a fade, and is hidden: a show the level could
    /// not pay for.
    void Withdraw();
    /// Reads what an element file holds (its id, type and strokes) without showing anything: the
    /// model that the elements naming the file share.
    void ReadContent(const tulk::CXmlNode& root);
    /// Takes the model's type and shares its strokes, as if read from the model's element (hidden
    /// and untriggered, then shown when its type says so); the id stays the element's own.
    void ShareContent(const CBackgroundElement& model);

    /// Shows the image, and the strokes under `strokesKey` (the element file's, or one of the
    /// element's own), through the share (owned by the handler, which outlives the element); an
    /// empty key keeps the strokes out of it. Set before the element is read.
    void SetPictureShare(CElementPictures* pictures, const std::string& strokesKey)
    {
        myPictures = pictures;
        myStrokesKey = strokesKey;
    }
    const std::string& GetId() const { return myId; }
    void SetId(const std::string& id) { myId = id; }
    BackgroundVisibility GetVisibility() const { return myVisibility; }
    bool IsHidden() const { return myHidden; }
    bool IsTriggered() const { return myTriggered; }
    tulk::CSprite* GetImageSprite() const { return myImageSprite.Get(); }
    tulk::CSprite* GetDrawingSprite() const { return myDrawingSprite.Get(); }
    CSkriboDrawingGroup* GetDrawing() const { return myDrawing.get(); }

private:
    /// The fields of the element, read or written; reading lets go of the strokes held before.
    void SerializeContent(tulk::CXmlSerializer& serializer);
    /// What reading does once the fields are read: a show_always or hide_after_userpin element
    /// shows its pictures at once, without a fade.
    void ShowAsRead();
    /// Takes the pictures; with `fadeIn` the image fades in where it was not shown already.
    void ShowPictures(bool fadeIn);
    /// A picture of the element's own (no key) or the share's, brought in: a made image fades in
    /// from clear with `fadeIn`, one taken back while it faded out fades in again (strokes show
    /// at once), one another element shows is left as it is.
    tulk::CSharedPtr<tulk::CSprite> TakePicture(const std::string& key, const CElementPictures::Maker& make,
                                                bool fadeIn);
    /// The share's key of each picture; empty for a picture of the element's own.
    std::string ImageKey() const;
    std::string StrokesKey() const;
    /// Lets go of one picture; with `fade`, the last element showing it fades it out.
    void LetGo(tulk::CSharedPtr<tulk::CSprite>& sprite, const std::string& key, bool fade);

    BackgroundVisibility myVisibility = BackgroundVisibility::ShowAlways;
    bool myTriggered = false;
    tulk::CSharedPtr<tulk::CSprite> myDrawingSprite;
    tulk::CSharedPtr<tulk::CSprite> myImageSprite;
    std::string myFile;
    std::string myId;
    bool myHidden = true;
    /// Shared with the other elements read from the same element file.
    std::shared_ptr<CSkriboDrawingGroup> myDrawing;
    CElementPictures* myPictures = nullptr;
    std::string myStrokesKey;
};
