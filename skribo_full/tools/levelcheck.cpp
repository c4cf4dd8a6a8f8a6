// levelcheck: reads a level file the way the game does, without a window, and prints what it
// holds in world units, one line per object, what its pictures hold and cover (the "pictures"
// line) and what its work came to as the game's backstop measures it (the "work" line: how much
// the memory grew, the processor time of the load and of the slowest frame), both again after a
// run, then the log lines the reading wrote.
//
//   levelcheck FILE [--save OUT] [--run SECONDS [--replay RECORDING]]
//
// FILE is taken from the current folder; a name that is not there is looked up as the game
// would (the program folder and its packs, so "data/levels/x.xml" reads the shipped level).
// The file is read as the game reads a level, inside the load's window under the level's
// ledger, so the verdict is the game's and so is what the "work" line counts (the file's tree
// included). Images and sprites come from the program folder's packs. --save writes the level
// back as the current version to OUT (from the current folder): never a level refused, and
// never over FILE itself when only part of it was read (cut short, or a root that is no Level
// element). Exit status 0 when the level was read (and saved), 1 when it could not be read (or
// was refused as beyond a level's limits) or saved, 2 for wrong arguments.
//
// --run plays the level headless through the gameplay core for SECONDS of game time in 17 ms
// frames on a clock of its own (nothing waits for real time), replaying RECORDING when given:
// the strokes, taps and kicks of a solution; a level whose work passes the game's backstop is
// ended there, as the game ends it (exit status 1). RECORDING is either the engine's input recording
// (time, "mm"/"md"/"mu" lines) or a playback recording as the game's recorder writes it (an
// XML "Playback" file such as data/solutions/<level>.xml, or its temporary ".tmp" form); it is
// taken from the current folder, else from the program folder. A playback recording made on
// another level is replayed all the same, with a warning. It then prints every body's place
// and angle, the stars taken, whether and when the level completed, and the cost of the frame
// update (mean and maximum per frame, in microseconds) with the contact count. A level that
// does not complete is no error; a recording that holds nothing to replay is (exit status 1).

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/headlessrun.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/tools/commandlinetool.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// Keeps the log lines written while it exists.
class CLogLines : public tulk::ILogListener
{
public:
    CLogLines() { tulk::GetLogger().AddListener(this); }
    ~CLogLines() override { tulk::GetLogger().RemoveListener(this); }
    CLogLines(const CLogLines&) = delete;
    CLogLines& operator=(const CLogLines&) = delete;
    void OnLogLine(const std::string& line, int) override
    {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

std::string Point(const tulk::CVector2& p)
{
    std::ostringstream text;
    text << '(' << p.x << ", " << p.y << ')';
    return text.str();
}

void PrintBody(size_t index, b2Body* body)
{
    int circles = 0;
    int polygons = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        (fixture->GetType() == b2Shape::e_circle ? circles : polygons) += 1;
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    std::cout << "body " << index << ": position " << Point(GetBodyPosition(body)) << " angle "
              << body->GetAngle() << (body->GetType() == b2_staticBody ? " static" : " dynamic")
              << " circles " << circles << " polygons " << polygons << " tag \""
              << (bridge ? bridge->GetTag() : std::string()) << "\"\n";
}

/// What the level's pictures hold and cover, and the most they did at once (its budget's
/// measures, CDrawingBudget).
void PrintPictures(const CPhysicsTask& task)
{
    const tulk::CPictureAccount* account = task.GetPictureAccount().get();
    if (!account)
        return;
    std::cout << "pictures: held " << account->GetTaken(tulk::CPictureAccount::Held) << " pixels (most "
              << account->GetPeak(tulk::CPictureAccount::Held) << "), shown "
              << account->GetTaken(tulk::CPictureAccount::Shown) << " pixels of screen (most "
              << account->GetPeak(tulk::CPictureAccount::Shown) << "), painting "
              << account->GetTaken(tulk::CPictureAccount::Painted) << " pixels\n";
}

/// What the work done for the level came to, as the backstop measures it (tulk::CWorkLedger).
void PrintWork(const CPhysicsTask& task)
{
    const tulk::CWorkLedger& work = task.GetWorkLedger();
    std::cout << "work: memory grew by " << work.GetPeakGrowth() / 1024 << " KB at most, the slowest load took "
              << work.GetSlowestLoad() / 1000000 << " ms and the slowest frame "
              << work.GetSlowestFrame() / 1000000 << " ms of processor time\n";
}

void PrintObjects(CPhysicsTask& task, CSkriboLevel& level, const tulk::CXmlNode* events)
{
    std::cout << "version " << level.GetVersion() << '\n';
    std::vector<b2Body*> bodies;
    for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (body != task.GetGroundBody() && (!bridge || bridge->IsSavedWithLevel()))
            bodies.insert(bodies.begin(), body);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        PrintBody(i, bodies[i]);
    const std::vector<COldBodyRecord>& legacy = level.GetLegacyBodies();
    for (size_t i = 0; i < legacy.size(); ++i)
        std::cout << "legacy body " << i << ": shape " << legacy[i].shape << " position "
                  << Point(legacy[i].position) << " angle " << legacy[i].angle
                  << (legacy[i].isStatic ? " static" : " dynamic") << " size " << Point(legacy[i].size)
                  << " vertices " << legacy[i].vertices.size() << " tag \"" << legacy[i].tag
                  << "\" (not made)\n";
    const std::vector<CCollectable>& stars = task.GetCollectables();
    for (size_t i = 0; i < stars.size(); ++i)
        std::cout << "star " << i << ": position " << Point(stars[i].GetPosition()) << " radius "
                  << stars[i].GetRadius() << '\n';
    const auto& pins = task.GetUserPins().GetPins();
    for (size_t i = 0; i < pins.size(); ++i)
        std::cout << "pin " << i << ": position " << Point(pins[i]->GetPosition()) << " radius "
                  << pins[i]->GetRadius() << '\n';
    const auto& wallPins = task.GetWallPins();
    for (size_t i = 0; i < wallPins.size(); ++i)
        std::cout << "wall pin " << i << ": position " << Point(wallPins[i]->GetPosition()) << " radius "
                  << wallPins[i]->GetRadius() << " joints " << wallPins[i]->GetJoints().size()
                  << (wallPins[i]->IsRocketMount() ? " rocket mount" : "") << '\n';
    const auto& forces = task.GetForceObjects();
    for (size_t i = 0; i < forces.size(); ++i)
        std::cout << "force object " << i << ": position " << Point(forces[i]->GetPosition()) << " direction "
                  << Point(forces[i]->GetDirection()) << '\n';
    const std::vector<CRopeData>& ropes = level.GetRopes();
    for (size_t i = 0; i < ropes.size(); ++i)
        std::cout << "rope " << i << ": tag \"" << ropes[i].tag << "\" points " << ropes[i].points.size()
                  << (ropes[i].points.empty() ? ""
                                              : " from " + Point(ropes[i].points.front()) + " to " +
                                                    Point(ropes[i].points.back()))
                  << '\n';
    if (events)
    {
        size_t i = 0;
        for (const tulk::CXmlNode* event = events->GetFirstChild(); event;
             event = event->GetNextSibling(), ++i)
            std::cout << "event " << i << ": " << tulk::WriteXmlString(*event, true) << '\n';
    }
}

/// The command line: FILE, then options.
struct CArguments
{
    std::string file;
    std::string saveTo;
    bool run = false;
    double seconds = 0.0;
    std::string replay;
};

bool ParseArguments(const std::vector<std::string>& arguments, CArguments& parsed)
{
    if (arguments.empty())
        return false;
    parsed.file = arguments[0];
    for (size_t i = 1; i < arguments.size(); i += 2)
    {
        if (i + 1 >= arguments.size())
            return false;
        const std::string& value = arguments[i + 1];
        if (arguments[i] == "--save")
            parsed.saveTo = value;
        else if (arguments[i] == "--replay")
            parsed.replay = value;
        else if (arguments[i] == "--run")
        {
            char* end = nullptr;
            parsed.seconds = std::strtod(value.c_str(), &end);
            parsed.run =
                end != value.c_str() && *end == '\0' && parsed.seconds > 0.0 && parsed.seconds <= 3600.0;
            if (!parsed.run)
                return false;
        }
        else
            return false;
    }
    return parsed.run || parsed.replay.empty();
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

/// Whether the file is a playback recording (XML or its temporary text form) rather than the
/// engine's input recording, whose lines begin with numbers.
bool IsPlaybackRecording(const std::string& path)
{
    if (EndsWith(path, "tmp"))
        return true;
    std::ifstream input(path, std::ios::binary);
    char first = '\0';
    while (input.get(first) && std::isspace(static_cast<unsigned char>(first)))
    {
    }
    return first == '<';
}

/// The game's playback player, loaded from the recording and given to the gameplay core
/// without loading the level it names (the level read from FILE is played); false when it
/// holds no action.
bool InstallPlaybackPlayer(skribo::CSkriboGameplay& gameplay, const std::string& path,
                           const std::string& levelFile)
{
    auto player = std::make_unique<CPlaybackPlayer>();
    player->Load(path);
    if (player->GetActions().empty())
    {
        tulk::LogLine(tulk::LogError, "[ERROR] levelcheck: '" + path + "' holds nothing to replay");
        return false;
    }
    const std::string recorded = player->GetLevelName();
    if (!recorded.empty() && !EndsWith(std::filesystem::path(levelFile).generic_string(), recorded))
        tulk::LogLine(tulk::LogWarning, "[WARNING] levelcheck: '" + path + "' was recorded on " + recorded);
    gameplay.InstallPlayback(std::move(player));
    return true;
}

/// Plays the level read into the gameplay core and prints what became of it; false when the
/// recording holds nothing to replay. A level the game would end (its work past the backstop)
/// sets the status to 1, as a refused one does.
bool RunLevel(skribo::CSkriboGameplay& gameplay, const CArguments& arguments, int& status)
{
    std::string replay = arguments.replay;
    if (!replay.empty() && std::filesystem::exists(replay))
        replay = std::filesystem::absolute(replay).string();
    gameplay.PrepareLevel();
    std::string inputRecording = replay;
    if (!replay.empty() && IsPlaybackRecording(tulk::ResolveProgramPath(replay)))
    {
        if (!InstallPlaybackPlayer(gameplay, replay, arguments.file))
            return false;
        inputRecording.clear();
    }
    const CHeadlessRunReport report =
        RunLevelHeadless(gameplay, static_cast<uint32_t>(arguments.seconds * 1000.0), inputRecording);
    std::cout << "run " << arguments.seconds << " s"
              << (replay.empty() ? "" : ", replaying " + arguments.replay) << ":\n"
              << FormatRunReport(report);
    if (!report.endedFor.empty())
        status = 1;
    return true;
}

/// Writes the level read to OUT (from the current folder) as the current version, unless that
/// would lose what the file holds: a refused level is never written (its refusal's line says
/// why), and a level read only in part (its file cut short, or a root that is no Level element,
/// which the game reads as an empty level) is not written over the file it was read from. False
/// when nothing was written.
bool SaveLevelRead(CSkriboLevel& level, bool loaded, const std::string& name, const std::string& saveTo)
{
    if (!loaded)
        return false;
    if ((level.WasCutShort() || level.GetRootName() != CSkriboLevel::RootName) && IsFileRead(name, saveTo))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] levelcheck: only part of '" + saveTo +
                                          "' was read as a level; it is not written over");
        return false;
    }
    return tulk::WriteXmlFile(*level.SaveLevelToXml(), std::filesystem::absolute(saveTo).string());
}

/// Reads the level into the gameplay core, prints it, and saves and runs it as asked; answers
/// the exit status.
int CheckLevel(skribo::CSkriboGameplay& gameplay, const CArguments& arguments)
{
    CPhysicsTask& task = gameplay.GetPhysics()->GetTask();
    CSkriboLevel& level = *gameplay.GetLevel();
    std::string name;
    const bool loaded = LoadNamedLevel(level, "levelcheck", arguments.file, name);
    if (!loaded && level.GetRefusal() == CSkriboLevel::NoLevel)
        return 1;
    int status = loaded ? 0 : 1;
    const tulk::CXmlNodePtr events = tulk::XmlWriteNode(*gameplay.GetScriptedEvents(), "Events");
    PrintObjects(task, level, events.get());
    PrintPictures(task);
    PrintWork(task);
    if (!arguments.saveTo.empty() && !SaveLevelRead(level, loaded, name, arguments.saveTo))
        status = 1;
    if (arguments.run && !RunLevel(gameplay, arguments, status))
        status = 1;
    else if (arguments.run)
    {
        PrintPictures(task);
        PrintWork(task);
    }
    return status;
}

int Run(const std::vector<std::string>& arguments)
{
    CArguments parsed;
    if (!ParseArguments(arguments, parsed))
    {
        std::cerr << "usage: levelcheck FILE [--save OUT] [--run SECONDS [--replay RECORDING]]\n";
        return 2;
    }
    CLogLines log;
    const int status = RunWithGameplay([&parsed](skribo::CSkriboGameplay& gameplay)
                                       { return CheckLevel(gameplay, parsed); });
    std::cout << "log:\n";
    for (const std::string& line : log.lines)
        std::cout << line << '\n';
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunWithHeadlessVideo([&arguments] { return Run(arguments); });
}
