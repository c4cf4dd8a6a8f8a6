#pragma once

#include "skribo_full/play/cplaybackbase.h"
#include "tulk/util/cpoint.h"
#include "tulk/widgets/clifetoken.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace tulk
{
class CXmlSerializer;
}
class CMousePath;

/// One recorded action: at update pass myTime, code myAction (1 right click, 2 stroke, 3 next
/// level, 4 left click, 5 level reset) at myPosition (clicks, screen pixels), with the stroke
/// for code 2 (owned; none for the other codes and for a stroke without points).
struct PlaybackAction
{
    PlaybackAction();
    ~PlaybackAction();
    PlaybackAction(PlaybackAction&&) noexcept;
    PlaybackAction& operator=(PlaybackAction&&) noexcept;

    uint32_t myTime = 0;
    int32_t myAction = 0;
    tulk::CPoint myPosition;
    std::unique_ptr<CMousePath> myMousePath;
};

/// Reads or writes a `PlaybackData` element: the attributes "time" and "action", the child
/// `Position` (attributes "x", "y") and, for an action with a stroke, the child `MousePath`.
/// Reading replaces the action's stroke; one that holds no points (or no usable stroke) leaves
/// the action without one.
void SerializePlaybackAction(PlaybackAction& action, tulk::CXmlSerializer& serializer);

/// Plays a recording back: the actions, in the order read, each at its pass counted from the
/// level's load, fed into the drawing tool and the console. Reads both forms of a recording:
/// the recorder's temporary text file and the saved XML document (root `Playback`: `Level`,
/// then one `PlaybackData` per action).
///
/// Names read from a recording (the level, a stroke's file) are used only when they are
/// relative names inside "data/"; anything else is logged and dropped. A player made while a
/// level script runs (`Game::RecordingPlay`) plays on that level and asks for the next level
/// and the level's reset with that level's rights, and the stroke files it reads cost the
/// level's read budget, so a level cannot reach past its bounds through a recording.
class CPlaybackPlayer : public CPlaybackBase
{
public:
    CPlaybackPlayer();
    ~CPlaybackPlayer() override;

    bool IsRecorder() const override { return false; }
    std::string GetLevelName() const override { return myLevelName; }
    bool LoadsItsLevel() const override { return !myLevelRights; }
    /// Counts the pass, then performs every action due: those at the front of the list whose
    /// time has come (an action timed before the one ahead of it waits for it).
    void Step() override;
    void NextLevel() override { myFrame = 0; }

    /// A name ending in exactly "tmp" is read as a temporary recording, one ending in exactly
    /// "xml" as a saved one (relative names from the program folder); any other name reads
    /// nothing. An unreadable file gives no level name and no actions.
    void Load(const std::string& fileName);
    /// The bytes Load reads for the name, before the stroke files of a temporary recording;
    /// none when it reads nothing.
    static std::optional<uint64_t> GetLoadSize(const std::string& fileName);
    /// The temporary form: the level name on the first line, then one action a line, its
    /// fields joined by "|": code, time, x, y and the stroke's file (maybe empty). Reading
    /// stops at the first line with fewer than four fields.
    void LoadTmp(const std::string& fileName);
    /// The `Playback` document; reading empties the list first.
    void Serialize(tulk::CXmlSerializer& serializer);

    const std::list<PlaybackAction>& GetActions() const { return myActions; }

private:
    /// Nothing without a drawing tool or for a code outside 1 to 5.
    void Perform(PlaybackAction& action);
    /// The level name read from a recording, when it may be used.
    void SetLevelName(const std::string& name, const std::string& source);

    std::list<PlaybackAction> myActions;
    std::string myLevelName;
    /// Made by a level's script.
    bool myLevelRights;
    tulk::CLifeToken myLifeToken;
};
