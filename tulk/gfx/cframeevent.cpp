/*
 * Implements the two kinds of frame event, their XML reading and writing, and the registry that
 * makes them by type id. A rect event scales its description rectangle by the sprite's description
 * scales and sets it as the sprite's image rect, then lets an owned wrapped event decide when the
 * frame ends. A sound event runs a play statement on the program console and is over at once. When
 * writing, Serialize adds the "type" attribute; ReadFrameEvent maps that name to an id, asks the
 * registry for a new event and lets the event read its own element.
 */
#include "tulk/gfx/cframeevent.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/util/clogger.h"
#include "tulk/util/registrationjournal.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace tulk
{
namespace
{
constexpr const char* RectName = "frame_rect";
constexpr const char* SoundName = "frame_sound";

/// A sound name goes into a script line between double quotes: a quote or a line break in it
/// would end the string and let the data run statements of its own.
bool IsSafeSoundName(const std::string& name)
{
    // An empty name passes. The cast to unsigned char keeps bytes above 127 from reading as
    // negative, which would reject them as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
}

void WriteType(CXmlSerializer& serializer, int type)
{
    std::string name = FrameEventTypeToName(type);
    SerializeAttribute(serializer, "type", name);
}

void WriteWrapped(CXmlSerializer& serializer, CFrameEvent& wrapped)
{
    if (!serializer.BeginNode("Wrapped"))
        return;
    wrapped.Serialize(serializer);
    serializer.EndNode("Wrapped");
}

std::unique_ptr<CFrameEvent> ReadWrapped(CXmlSerializer& serializer)
{
    if (!serializer.HasChild("Wrapped"))
        return nullptr;
    // The child is read through a serializer of its own, so ReadFrameEvent sees the child's "type"
    // attribute rather than the parent's.
    CXmlSerializer wrapped(serializer.GetChild("Wrapped"), CXmlSerializer::Mode::Reading);
    return ReadFrameEvent(wrapped);
}
} // namespace

std::string FrameEventTypeToName(int type)
{
    switch (type)
    {
    case FrameEventRect:
        return RectName;
    case FrameEventSound:
        return SoundName;
    default:
        return std::string();
    }
}

int FrameEventTypeFromName(const std::string& name)
{
    // Any other text, the empty string included, reads as a rect event, so an unknown type name
    // never fails the read.
    return name == SoundName ? FrameEventSound : FrameEventRect;
}

bool CFrameRectEvent::Fire(CSprite* sprite, uint32_t elapsedMs)
{
    if (sprite)
    {
        const int scaleX = sprite->GetDescriptionScaleX();
        const int scaleY = sprite->GetDescriptionScaleY();
        // Multiplying before dividing keeps precision, and the division truncates: with scaleX at
        // twice ScaleUnit, an x of 10 becomes 20.
        sprite->SetImageRect(CRect(myRect.x * scaleX / ScaleUnit, myRect.y * scaleY / ScaleUnit,
                                   myRect.w * scaleX / ScaleUnit, myRect.h * scaleY / ScaleUnit));
    }
    // The wrapped event fires after this rect is set, so a wrapped rect event's own rect replaces
    // it.
    if (myWrapped)
        return myWrapped->Fire(sprite, elapsedMs);
    // With a frame length of 0 the frame is over on its first fire.
    return elapsedMs >= myFrameLength;
}

uint32_t CFrameRectEvent::GetDuration() const
{
    return myWrapped ? myWrapped->GetDuration() : myFrameLength;
}

uint32_t CFrameRectEvent::GetFrameLength() const
{
    return myWrapped ? myWrapped->GetFrameLength() : myFrameLength;
}

void CFrameRectEvent::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
        WriteType(serializer, GetType());
    SerializeRectElement(serializer, "Rect", myRect);
    SerializeElement(serializer, "FrameLength", myFrameLength);
    // When reading, a missing "Wrapped" element leaves any wrapped event already held in place.
    if (serializer.IsWriting())
    {
        if (myWrapped)
            WriteWrapped(serializer, *myWrapped);
    }
    else if (std::unique_ptr<CFrameEvent> wrapped = ReadWrapped(serializer))
        myWrapped = std::move(wrapped);
}

std::string CFrameSoundEvent::GetStatement() const
{
    if (mySoundFile.empty())
        return std::string();
    return "Audio::PlayEffect( \"" + mySoundFile + "\" );";
}

bool CFrameSoundEvent::Fire(CSprite*, uint32_t)
{
    const std::string statement = GetStatement();
    if (!statement.empty())
        GetProgramConsole().RunStatement(statement, false);
    // Answers true whether or not a statement ran, so the frame ends on its first fire.
    return true;
}

uint32_t CFrameSoundEvent::GetDuration() const
{
    return myWrapped ? myWrapped->GetDuration() : 0;
}

uint32_t CFrameSoundEvent::GetFrameLength() const
{
    return myWrapped ? myWrapped->GetFrameLength() : 0;
}

void CFrameSoundEvent::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
        WriteType(serializer, GetType());
    SerializeAttribute(serializer, "sound_file", mySoundFile);
    // Checked right after reading, so an unsafe name never reaches GetStatement; clearing it makes
    // Fire run nothing.
    if (serializer.IsReading() && !IsSafeSoundName(mySoundFile))
    {
        LogLine(LogWarning, "[WARNING] frame_sound: sound file name with a quote or a control character "
                            "ignored: " +
                                mySoundFile);
        mySoundFile.clear();
    }
}

CFrameEventRegistry::CFrameEventRegistry()
{
    Register(FrameEventRect, std::make_unique<CFrameEventCreatorOf<CFrameRectEvent>>());
    Register(FrameEventSound, std::make_unique<CFrameEventCreatorOf<CFrameSoundEvent>>());
}

void CFrameEventRegistry::Register(int type, std::unique_ptr<CFrameEventCreator> creator)
{
    // A null creator is dropped, and emplace keeps the first creator for a duplicate id, so only a
    // new registration is noted.
    if (creator && myCreators.emplace(type, std::move(creator)).second)
        NoteRegistration("frame event " + std::to_string(type));
}

std::unique_ptr<CFrameEvent> CFrameEventRegistry::Create(int type) const
{
    const auto found = myCreators.find(type);
    return found == myCreators.end() ? nullptr : found->second->Create();
}

std::unique_ptr<CFrameEvent> ReadFrameEvent(CXmlSerializer& serializer)
{
    const CTypedValue* type = serializer.GetAttribute("type");
    if (!type)
        return nullptr;
    std::unique_ptr<CFrameEvent> event =
        GetFrameEventRegistry().Create(FrameEventTypeFromName(type->GetString()));
    if (event)
        event->Serialize(serializer);
    return event;
}
} // namespace tulk
