// levelcheck: reads a level file the way the game does, without a window, and prints what it
// holds in world units, one line per object, then the log lines the reading wrote.
//
//   levelcheck FILE [--save OUT]
//
// FILE is taken from the current folder; a name that is not there is looked up as the game
// would (the program folder and its packs, so "data/levels/x.xml" reads the shipped level).
// Images and sprites come from the program folder's packs. --save writes the level back as
// the current version to OUT (from the current folder). Exit status 0 when the level was read
// (and saved), 1 when it could not be read or saved, 2 for wrong arguments.

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <SDL.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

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

void PrintObjects(CPhysicsTask& task, CSkriboLevel& level)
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
    if (const tulk::CXmlNodePtr events = tulk::ReadXmlString(level.GetEventsText()))
    {
        size_t i = 0;
        for (const tulk::CXmlNode* event = events->GetFirstChild(); event;
             event = event->GetNextSibling(), ++i)
            std::cout << "event " << i << ": " << tulk::WriteXmlString(*event, true) << '\n';
    }
}

tulk::CXmlNodePtr ReadLevelFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return tulk::ReadXmlFile(path);
    std::ostringstream text;
    text << input.rdbuf();
    return tulk::ReadXmlString(text.str());
}

int Run(const std::vector<std::string>& arguments)
{
    const bool save = arguments.size() == 3 && arguments[1] == "--save";
    if (arguments.size() != 1 && !save)
    {
        std::cerr << "usage: levelcheck FILE [--save OUT]\n";
        return 2;
    }
    CLogLines log;
    int status = 0;
    {
        CPhysicsTask task;
        CSkriboLevel level(task);
        const tulk::CXmlNodePtr root = ReadLevelFile(arguments[0]);
        if (root)
        {
            level.LoadLevelFromXml(root.get());
            PrintObjects(task, level);
            if (save && !tulk::WriteXmlFile(*level.SaveLevelToXml(),
                                            std::filesystem::absolute(arguments[2]).string()))
                status = 1;
        }
        else
        {
            tulk::LogLine(tulk::LogError, "[ERROR] levelcheck: '" + arguments[0] + "' holds no XML element");
            status = 1;
        }
    }
    std::cout << "log:\n";
    for (const std::string& line : log.lines)
        std::cout << line << '\n';
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 480, 16, SDL_SWSURFACE);
    int status = 0;
    {
        tulk::CGfxFactorySDL factory;
        tulk::Gfx::SetFactory(&factory);
        status = Run(std::vector<std::string>(argv + 1, argv + argc));
        tulk::CScreenLayer::DeleteSingleton();
        tulk::Gfx::SetFactory(nullptr);
    }
    tulk::CTextureManager::DeleteSingleton();
    tulk::CResourceArchive::DeleteSingleton();
    tulk::CLogger::DeleteSingleton();
    SDL_Quit();
    return status;
}
