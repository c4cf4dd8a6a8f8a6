#pragma once

#include "tulk/util/crect.h"
#include "tulk/util/csingleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tulk
{
class CSprite;
class CXmlSerializer;

/// Type ids of frame events, the "type" attribute of a "Frame" element.
enum FrameEventType : int
{
    FrameEventRect = 0,
    FrameEventSound = 1,
};

/// "frame_rect" for 0, "frame_sound" for 1, empty for any other id.
std::string FrameEventTypeToName(int type);
/// Exact and case-sensitive; any other text is a frame_rect.
int FrameEventTypeFromName(const std::string& name);

/// One step of a sprite animation, fired on every advance of the animation while current.
class CFrameEvent
{
public:
    virtual ~CFrameEvent() = default;
    virtual int GetType() const = 0;
    /// Runs the frame for the sprite; `elapsedMs` is the sprite-clock time since the
    /// animation's previous advance. Answers whether the frame is over.
    virtual bool Fire(CSprite* sprite, uint32_t elapsedMs) = 0;
    /// How long after the previous advance the sprite is due again.
    virtual uint32_t GetDuration() const = 0;
    /// How long the frame stays current.
    virtual uint32_t GetFrameLength() const = 0;
    /// Reads or writes the event's own element ("Frame" or "Wrapped").
    virtual void Serialize(CXmlSerializer& serializer) = 0;
};

/// Shows a part of the sprite's image (a frame of a sheet) for a number of milliseconds. A
/// wrapped event (owned) decides when the frame is over and how long it lasts.
class CFrameRectEvent : public CFrameEvent
{
public:
    int GetType() const override { return FrameEventRect; }
    bool Fire(CSprite* sprite, uint32_t elapsedMs) override;
    uint32_t GetDuration() const override;
    uint32_t GetFrameLength() const override;
    void Serialize(CXmlSerializer& serializer) override;

    /// In description coordinates: the sprite's description scales convert it when fired.
    CRect myRect;
    uint32_t myFrameLength = 0;
    std::unique_ptr<CFrameEvent> myWrapped;
};

/// Plays a sound effect by running `Audio::PlayEffect( "name" );` on the program console;
/// over at once, so the next frame follows on the next tick.
class CFrameSoundEvent : public CFrameEvent
{
public:
    int GetType() const override { return FrameEventSound; }
    bool Fire(CSprite* sprite, uint32_t elapsedMs) override;
    uint32_t GetDuration() const override;
    uint32_t GetFrameLength() const override;
    void Serialize(CXmlSerializer& serializer) override;

    /// The statement Fire runs; empty for an empty name.
    std::string GetStatement() const;

    std::string mySoundFile;
    /// Reading never sets it; when set, it answers the lengths.
    std::unique_ptr<CFrameEvent> myWrapped;
};

/// Makes frame events of one kind.
class CFrameEventCreator
{
public:
    virtual ~CFrameEventCreator() = default;
    virtual std::unique_ptr<CFrameEvent> Create() const = 0;
};

template <class T> class CFrameEventCreatorOf : public CFrameEventCreator
{
public:
    std::unique_ptr<CFrameEvent> Create() const override { return std::make_unique<T>(); }
};

/// Frame event creators by type id. Made with the two built-in kinds registered (start-up
/// makes it first thing); deleting it deletes the creators.
class CFrameEventRegistry : public CSingleton<CFrameEventRegistry>
{
public:
    /// An id already registered keeps its creator.
    void Register(int type, std::unique_ptr<CFrameEventCreator> creator);
    /// A new event of the kind, or none for an id without a creator.
    std::unique_ptr<CFrameEvent> Create(int type) const;

private:
    friend class CSingleton<CFrameEventRegistry>;
    CFrameEventRegistry();

    std::map<int, std::unique_ptr<CFrameEventCreator>> myCreators;
};

inline CFrameEventRegistry& GetFrameEventRegistry()
{
    return CFrameEventRegistry::GetSingleton();
}

/// Reads the event described by an element with a "type" attribute; none without one.
std::unique_ptr<CFrameEvent> ReadFrameEvent(CXmlSerializer& serializer);
} // namespace tulk
