/*
 * Turns a recording into a list of timed actions and plays it one update pass at a time. The list
 * is read from a "|"-separated temporary text file or from a Playback XML document. Step removes
 * every action whose pass has come and gives it to Perform. Perform sends clicks and strokes to
 * the drawing tool, or runs the next-level and reset statements with the rights fixed when the
 * player was made. Every level or stroke file name read goes through CheckedDataName first. A life
 * token lets Step stop when an action it ran has replaced this player.
 */
#include "skribo_full/play/cplaybackplayer.h"

#include "skribo_full/play/iplaybackdrawer.h"
#include "skribo_full/play/recordingfiles.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
// Recorded code 1 (right click) presses mask 4 and code 4 (left click) presses mask 1. The four
// required fields are code, time, x and y.
constexpr int RightButton = 4;
constexpr int LeftButton = 1;
constexpr size_t MinimumFields = 4;

/// A decimal field of a temporary recording, kept inside the type's range; 0 when it is no
/// number.
template <class T> T ReadField(const std::string& text)
{
    // The text is read as a long long and then clamped to the type's range. For example, "-7" read
    // as uint32_t gives 0, "5000000000" read as int32_t gives 2147483647, "12x" gives 12 and "abc"
    // gives 0.
    std::istringstream stream(text);
    long long value = 0;
    if (!(stream >> value))
        return 0;
    return static_cast<T>(
        std::clamp<long long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

/// The last three characters of a name, which tell the two forms of a recording apart.
std::string NameEnding(const std::string& fileName)
{
    // A name shorter than three characters gives an empty ending, so Load reads nothing for it.
    return fileName.size() < 3 ? std::string() : fileName.substr(fileName.size() - 3);
}

/// The name when a recording may use it; otherwise logged and empty.
std::string CheckedDataName(const std::string& name, const std::string& what, const std::string& source)
{
    // An empty name means none (for example, an action with no stroke file) and is passed through
    // without the check.
    std::string reason;
    if (name.empty() || RecordingFiles::IsDataName(name, reason))
        return name;
    tulk::LogLine(tulk::LogWarning, "[WARNING] recording '" + source + "': " + what + " '" + name +
                                        "' refused (" + reason + ")");
    return std::string();
}
} // namespace

// Defined here, where CMousePath is a complete type, as the unique_ptr member needs for
// destruction and moves.
PlaybackAction::PlaybackAction() = default;
PlaybackAction::~PlaybackAction() = default;
PlaybackAction::PlaybackAction(PlaybackAction&&) noexcept = default;
PlaybackAction& PlaybackAction::operator=(PlaybackAction&&) noexcept = default;

// After reading, myMousePath is either null or holds a path with at least one point in one of its
// lists.
void SerializePlaybackAction(PlaybackAction& action, tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "time", action.myTime);
    tulk::SerializeAttribute(serializer, "action", action.myAction);
    tulk::SerializeObject(serializer, "Position", action.myPosition);
    if (serializer.IsWriting())
    {
        if (action.myMousePath)
            serializer.AddChild(WriteMousePath(*action.myMousePath, "MousePath"));
        return;
    }
    action.myMousePath = std::make_unique<CMousePath>();
    if (serializer.HasChild("MousePath"))
        ReadMousePath(serializer.GetChild("MousePath"), *action.myMousePath, "recording");
    if (action.myMousePath->PathPoints.empty() && action.myMousePath->SimplifiedPathPoints.empty())
        action.myMousePath.reset();
}

// The rights are fixed at construction, depending on whether a level script is running at that
// moment.
CPlaybackPlayer::CPlaybackPlayer() : myLevelRights(IsRunningLevelScript()) {}
CPlaybackPlayer::~CPlaybackPlayer() = default;

// The pass is counted before actions are checked, so actions timed 0 and 1 both run on the first
// Step after Start.
void CPlaybackPlayer::Step()
{
    ++myFrame;
    const tulk::CLifeToken::CWatch watch = myLifeToken.Watch();
    while (!myActions.empty() && myActions.front().myTime <= myFrame)
    {
        // The action is moved out and popped before it runs, so the list is already consistent if
        // Perform ends up destroying this player.
        PlaybackAction action = std::move(myActions.front());
        myActions.pop_front();
        Perform(action);
        // A statement the action ran may have replaced this player in its slot.
        if (!watch.IsAlive())
            return;
    }
}

void CPlaybackPlayer::Perform(PlaybackAction& action)
{
    if (myDrawer == nullptr)
        return;
    switch (action.myAction)
    {
    // A click moves the pointer first, then presses and releases the same button within the same
    // pass.
    case 1:
    case 4:
    {
        const int mask = action.myAction == 1 ? RightButton : LeftButton;
        myDrawer->OnMouseMove(float(action.myPosition.x), float(action.myPosition.y));
        myDrawer->OnMouseButtonDown(mask);
        myDrawer->OnMouseButtonUp(mask);
        break;
    }
    case 2:
        // Replayed strokes are never treated as double clicks. An action whose stroke file failed
        // to load is skipped.
        if (action.myMousePath)
            myDrawer->DrawRecordedStroke(0, *action.myMousePath);
        break;
    case 3:
        RunScriptWithRights("Game::LoadNextLevel()", myLevelRights);
        break;
    case 5:
        RunScriptWithRights("Game::Reset()", myLevelRights);
        break;
    default:
        break;
    }
}

void CPlaybackPlayer::Load(const std::string& fileName)
{
    // The ending match is case-sensitive, so "run.TMP" reads nothing.
    const std::string ending = NameEnding(fileName);
    if (ending == "tmp")
        LoadTmp(fileName);
    else if (ending == "xml")
        tulk::LoadXmlFile(*this, fileName);
}

std::optional<uint64_t> CPlaybackPlayer::GetLoadSize(const std::string& fileName)
{
    const std::string ending = NameEnding(fileName);
    if (ending == "tmp")
        return tulk::GetFileSize(tulk::ResolveProgramPath(fileName));
    if (ending == "xml")
        return tulk::GetXmlFileSize(fileName);
    return std::nullopt;
}

// The file is opened in binary mode, so a "\r" before each newline stays in the text and is
// removed by hand. The first line is the level name, and an empty file gives nothing.
void CPlaybackPlayer::LoadTmp(const std::string& fileName)
{
    std::ifstream file(tulk::ResolveProgramPath(fileName), std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line))
        return;
    const auto readLine = [&file, &line]
    {
        if (!std::getline(file, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    SetLevelName(line, fileName);
    while (readLine())
    {
        const std::vector<std::string> fields = tulk::SplitString("|", line);
        // For example, "4|30|100|200" is a left click at pass 30 at (100, 200) with no stroke. A
        // shorter line ends reading, so any later lines are dropped.
        if (fields.size() < MinimumFields)
            break;
        PlaybackAction action;
        action.myAction = ReadField<int32_t>(fields[0]);
        action.myTime = ReadField<uint32_t>(fields[1]);
        action.myPosition = tulk::CPoint(ReadField<int32_t>(fields[2]), ReadField<int32_t>(fields[3]));
        // A refused or missing fifth field leaves the action without a stroke. A stroke file that
        // fails to load does the same, but the action is still kept.
        const std::string pathFile = fields.size() > MinimumFields
                                         ? CheckedDataName(fields[4], "stroke file", fileName)
                                         : std::string();
        if (!pathFile.empty())
        {
            auto path = std::make_unique<CMousePath>();
            if (RecordingFiles::LoadStrokeFile(*path, pathFile, "recording '" + fileName + "'"))
                action.myMousePath = std::move(path);
        }
        myActions.push_back(std::move(action));
    }
}

// Writing puts Level first, then one PlaybackData child per action, each written through its own
// serializer on a new node.
void CPlaybackPlayer::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        tulk::SerializeElement(serializer, "Level", myLevelName);
        for (PlaybackAction& action : myActions)
        {
            tulk::CXmlNodePtr element = tulk::MakeXmlNode("PlaybackData");
            tulk::CXmlSerializer writer(element.get(), tulk::CXmlSerializer::Mode::Writing);
            SerializePlaybackAction(action, writer);
            serializer.AddChild(std::move(element));
        }
        return;
    }
    // Reading keeps only children named PlaybackData, in document order, and skips all others.
    myActions.clear();
    std::string level;
    tulk::SerializeElement(serializer, "Level", level);
    SetLevelName(level, "Playback");
    const tulk::CXmlNode* root = serializer.GetCurrent();
    for (tulk::CXmlNode* child = root ? root->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != "PlaybackData")
            continue;
        PlaybackAction action;
        tulk::CXmlSerializer reader(child, tulk::CXmlSerializer::Mode::Reading);
        SerializePlaybackAction(action, reader);
        myActions.push_back(std::move(action));
    }
}

// A refused name leaves the level name empty.
void CPlaybackPlayer::SetLevelName(const std::string& name, const std::string& source)
{
    myLevelName = CheckedDataName(name, "level", source);
}
