/*
 * Tests frame events read from XML. They cover how event type ids and names map to each other, and
 * how a rect event sets a sprite's image rectangle and ends once its length has passed. They also
 * cover a sound event that sends a statement to whichever task answers the "Audio" namespace,
 * sound names that would break the quoting, wrapped events, and round trips through a sprite
 * animation's XML. A probe task started under the name "Audio" records every statement it gets in
 * one static list. Tests that inspect that list must clear it first. Most tests use the
 * CSpriteTest fixture for its picture factory and its XML sprite reading.
 */
#include "tulk/gfx/cframeevent.h"

#include "tulk/gfx/canimatedsprite.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>
#include <string>
#include <vector>

namespace tulk::test
{
namespace
{
/// Stands in for the audio task: answers the statements of the "Audio" namespace.
class CAudioProbe : public CTask
{
public:
    // The probe never works on its own; it only answers statements.
    void Update() override {}
    bool RunStatement(const std::string& statement) override
    {
        // Each statement is appended to the shared list. As the sound test shows, it arrives
        // without the "Audio::" prefix and without the trailing semicolon.
        Statements().push_back(statement);
        return true;
    }
    // The list is a function-local static, so it does not depend on any one probe instance and
    // keeps its contents from one test to the next until a test clears it.
    static std::vector<std::string>& Statements()
    {
        static std::vector<std::string> statements;
        return statements;
    }
};

void StartAudioProbe()
{
    // Starting is skipped when a task named "Audio" already exists, so repeated calls from several
    // tests leave exactly one probe running.
    if (GetTaskFactory().FindTask("Audio"))
        return;
    RegisterTaskType<CAudioProbe>("test_audio_probe");
    GetTaskFactory().StartTask("test_audio_probe", "Audio", 10, nullptr);
}

// The XML root lives only for the duration of the read. The result is whatever ReadFrameEvent
// makes of the root, which is nullptr for a node without a type attribute.
std::unique_ptr<CFrameEvent> ReadEvent(const std::string& text)
{
    const CXmlNodePtr root = ReadXmlString(text);
    CXmlSerializer reader(root.get(), CXmlSerializer::Mode::Reading);
    return ReadFrameEvent(reader);
}

// Ids 0 and 1 have names, and any other id gives an empty name. Name lookup is case sensitive, and
// any unmatched name falls back to 0. The registry creates nothing for an unknown id.
TEST(FrameEventTypes, NamesAndIds)
{
    EXPECT_EQ(FrameEventTypeToName(0), "frame_rect");
    EXPECT_EQ(FrameEventTypeToName(1), "frame_sound");
    EXPECT_EQ(FrameEventTypeToName(2), "");
    EXPECT_EQ(FrameEventTypeFromName("frame_sound"), 1);
    EXPECT_EQ(FrameEventTypeFromName("Frame_Sound"), 0);
    EXPECT_EQ(FrameEventTypeFromName("anything"), 0);
    EXPECT_EQ(GetFrameEventRegistry().Create(2), nullptr);
    EXPECT_EQ(GetFrameEventRegistry().Create(1)->GetType(), 1);
}

using FrameEvent = CSpriteTest;

// Fire returns true once the frame is over. With a length of 100, an elapsed time of 99 keeps it
// running and 100 ends it. Duration and frame length both report the length that was set.
TEST_F(FrameEvent, ARectFrameIsOverOnceItsLengthHasPassed)
{
    CFrameRectEvent frame;
    EXPECT_TRUE(frame.Fire(nullptr, 0)); // length 0: over at once
    frame.myFrameLength = 100;
    EXPECT_FALSE(frame.Fire(nullptr, 99));
    EXPECT_TRUE(frame.Fire(nullptr, 100));
    EXPECT_EQ(frame.GetDuration(), 100u);
    EXPECT_EQ(frame.GetFrameLength(), 100u);
}

// The rect is given in the sheet's coordinates, and what the sprite receives is the rect converted
// by the scales of the sprite's description. The sprite's own width then follows the converted
// width of 49.
TEST_F(FrameEvent, TheRectangleIsConvertedByTheSpritesDescriptionScales)
{
    factory.AddPicture("sheet.png", 300, 300);
    std::unique_ptr<CSprite> sprite(
        FromXml("<Sprite type=\"sprite_animated\"><ImageFilename>sheet.png</ImageFilename>"
                "<ImageRect x=\"0\" y=\"0\" w=\"64\" h=\"64\"/></Sprite>"));
    CFrameRectEvent frame;
    frame.myRect = CRect(100, 200, 64, 64);
    frame.Fire(sprite.get(), 0);
    EXPECT_EQ(sprite->GetImageRect(), CRect(78, 125, 49, 40));
    EXPECT_EQ(sprite->GetRect().w, 49);
}

// A sound frame never holds the animation: it reports a duration of 0 and is over at the first
// Fire, with or without a file name.
TEST_F(FrameEvent, ASoundFramePlaysItsEffectThroughTheConsole)
{
    StartAudioProbe();
    // Earlier tests may have left statements in the shared list.
    CAudioProbe::Statements().clear();
    CFrameSoundEvent sound;
    EXPECT_TRUE(sound.Fire(nullptr, 0)); // no name: nothing runs, still over at once
    EXPECT_TRUE(CAudioProbe::Statements().empty());

    sound.mySoundFile = "data/sfx/pop.wav";
    // GetStatement places the file name between quotes inside a PlayEffect call in the Audio
    // namespace.
    EXPECT_EQ(sound.GetStatement(), "Audio::PlayEffect( \"data/sfx/pop.wav\" );");
    EXPECT_TRUE(sound.Fire(nullptr, 0));
    ASSERT_EQ(CAudioProbe::Statements().size(), 1u);
    EXPECT_EQ(CAudioProbe::Statements().front(), "PlayEffect( \"data/sfx/pop.wav\" )");
    EXPECT_EQ(sound.GetDuration(), 0u);
}

// A sound_file that contains a quote is still read into an event. Its statement is empty, so
// firing it runs nothing, and exactly one warning is logged.
TEST_F(FrameEvent, ASoundNameCannotBreakOutOfItsQuotes)
{
    // Captures warning lines only while this object exists.
    CLogLevelCapture warnings(LogWarning);
    const CXmlNodePtr node = MakeXmlNode("Frame");
    node->SetAttribute("type", CTypedValue("frame_sound"));
    node->SetAttribute("sound_file", CTypedValue("a\" ); quit( \""));
    CXmlSerializer reader(node.get(), CXmlSerializer::Mode::Reading);
    auto event = ReadFrameEvent(reader);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(static_cast<CFrameSoundEvent*>(event.get())->GetStatement(), "");
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// A rect frame wraps a sound frame. The wrapped event decides the frame length, so the 500 read
// from the XML is reported as the sound's 0, and Fire reports the frame over at time 0.
TEST_F(FrameEvent, AWrappedEventDecidesTheEndAndTheLength)
{
    auto event = ReadEvent("<Frame type=\"frame_rect\"><Rect x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
                           "<FrameLength>500</FrameLength>"
                           "<Wrapped type=\"frame_sound\" sound_file=\"pop.wav\"/></Frame>");
    ASSERT_NE(event, nullptr);
    auto* rect = static_cast<CFrameRectEvent*>(event.get());
    ASSERT_NE(rect->myWrapped, nullptr);
    EXPECT_EQ(rect->myWrapped->GetType(), FrameEventSound);
    EXPECT_EQ(rect->GetFrameLength(), 0u);
    // A default sprite holds the null image, so the rect it is given leaves its image rect empty.
    CSprite sprite;
    EXPECT_TRUE(rect->Fire(&sprite, 0));
    EXPECT_EQ(sprite.GetImageRect(), CRect()); // the null image shows nothing, whatever the rect

    // A Wrapped node without a type yields no wrapped event. A Frame with no type attribute yields
    // no event at all.
    auto untyped = ReadEvent("<Frame type=\"frame_rect\"><Wrapped sound_file=\"pop.wav\"/></Frame>");
    EXPECT_EQ(static_cast<CFrameRectEvent*>(untyped.get())->myWrapped, nullptr);
    EXPECT_EQ(ReadEvent("<Frame/>"), nullptr);
}

// Writes an animation to XML, reads it into a copy and writes the copy again. The animation has a
// rect frame of length 120 that wraps a rect of length 40, followed by a sound frame.
TEST_F(FrameEvent, EventsWrittenThenReadKeepTheirKindAndContent)
{
    CSpriteAnimation animation;
    auto rect = std::make_unique<CFrameRectEvent>();
    rect->myRect = CRect(5, 6, 7, 8);
    rect->myFrameLength = 120;
    auto wrapped = std::make_unique<CFrameRectEvent>();
    wrapped->myFrameLength = 40;
    rect->myWrapped = std::move(wrapped);
    animation.AddFrame(std::move(rect));
    auto sound = std::make_unique<CFrameSoundEvent>();
    sound->mySoundFile = "boom.wav";
    animation.AddFrame(std::move(sound));

    const CXmlNodePtr node = XmlWriteNode(animation, "Animation");
    CSpriteAnimation copy;
    XmlReadNode(node.get(), copy);
    ASSERT_EQ(copy.GetFrameCount(), 2u);
    auto written = XmlWriteNode(copy, "Animation");
    const CXmlNode* frame = written->GetChildAt(0);
    EXPECT_EQ(frame->GetAttribute("type")->GetString(), "frame_rect");
    // The first frame reports its wrapped event's 40 rather than its own 120, which shows that the
    // wrapped event survived the round trip.
    EXPECT_EQ(copy.GetCurrentFrameEvent()->GetFrameLength(), 40u);
    const CXmlNode* second = written->GetChildAt(1);
    EXPECT_EQ(second->GetAttribute("type")->GetString(), "frame_sound");
    EXPECT_EQ(second->GetAttribute("sound_file")->GetString(), "boom.wav");
}
} // namespace
} // namespace tulk::test
