// Runs the real program and the statement runner, each copy in a fresh program folder.

#include "tests/support/packbytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// What one command line gave back: its exit status and everything it wrote to stdout and stderr.
struct RunResult
{
    // Stays at -1 when the command did not exit normally, for example when a signal ended it.
    int status = -1;
    std::string output;
};

// Every test gets its own temporary program folder with copies of the game, the statement runner
// and their shared library, plus an empty start-up script; TearDown deletes the folder and all the
// program wrote into it.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX of the writable array in place and makes a folder of that
        // unique name.
        char pattern[] = "/tmp/programXXXXXX";
        myFolder = mkdtemp(pattern);
        // SKRIBO_PROGRAM_DIR joins the adjacent string literals at compile time, so the path needs
        // no run-time concatenation before the file name.
        for (const char* file : {"SkriboTinker", "skribo-console", "libtesk.so"})
            Shell("cp '" SKRIBO_PROGRAM_DIR "/" + std::string(file) + "' '" + myFolder + "/'");
        // A start-up script that starts nothing: the program starts and ends at once.
        std::ofstream(myFolder + "/autoexec.txt");
    }
    void TearDown() override { Shell("rm -rf '" + myFolder + "'"); }

    // std::system goes through the shell; the wait status it returns is ignored by the callers
    // here.
    static int Shell(const std::string& command) { return std::system(command.c_str()); }

    /// Runs a command line in the program folder with the log (stderr) captured.
    RunResult Run(const std::string& command)
    {
        RunResult result;
        // The cd comes first so relative paths in the command resolve inside the program folder,
        // and 2>&1 brings the log into the same pipe as stdout.
        FILE* pipe = popen(("cd '" + myFolder + "' && " + command + " 2>&1").c_str(), "r");
        char buffer[4096];
        size_t read;
        // Reads until end of file, that is until the command and everything it started have closed
        // their output.
        while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            result.output.append(buffer, read);
        // pclose waits for the command and returns its wait status, from which WEXITSTATUS takes
        // the exit code.
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string ReadFile(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream file(myFolder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string myFolder;
};

TEST_F(ProgramTest, WithoutAScriptTheProgramEndsCleanlyAndWritesItsOptions)
{
    const RunResult result = Run("./SkriboTinker");
    EXPECT_EQ(result.status, 0) << result.output;
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // "<GameOptions>\n".
    EXPECT_EQ(ReadFile("gameoptions.xml").rfind("<GameOptions>\n", 0), 0u);
    // A missing script is no success: one line, and a status that says so; the options are
    // written all the same.
    Shell("rm '" + myFolder + "/autoexec.txt' '" + myFolder + "/gameoptions.xml'");
    // Both the script and the options file are gone before this run.
    const RunResult missing = Run("./SkriboTinker");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("[ERROR] Start-up: the script file 'autoexec.txt' cannot be read\n"),
              std::string::npos)
        << missing.output;
    EXPECT_EQ(ReadFile("gameoptions.xml").rfind("<GameOptions>\n", 0), 0u);
    // A fresh program folder gets the folders the game writes into.
    for (const char* folder : {"temp", "cache", "updates", "data/recordings/temp"})
        EXPECT_TRUE(std::filesystem::is_directory(myFolder + "/" + folder)) << folder;
}

TEST_F(ProgramTest, AWorkFolderThatCannotBeMadeIsLoggedAndTheProgramGoesOn)
{
    // A plain file named cache blocks that folder; the run must log the failure, exit 0, leave the
    // file as it was and still make the other folders.
    std::ofstream(myFolder + "/cache") << "a file where the folder belongs";
    const RunResult result = Run("./SkriboTinker");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[ERROR] Program folder: cannot make the folder"), std::string::npos)
        << result.output;
    EXPECT_EQ(ReadFile("cache"), "a file where the folder belongs");
    EXPECT_TRUE(std::filesystem::is_directory(myFolder + "/data/recordings/temp"));
}

TEST_F(ProgramTest, ADamagedOptionsFileIsKeptOnceAndTheRestOfItsKeysStartAtTheirDefaults)
{
    // The file stops inside a tag name: the language value 5 is complete, the music volume is not.
    const std::string cut = "<GameOptions>\n  <language>\n    5\n  </language>\n  <musicVol";
    std::ofstream(myFolder + "/gameoptions.xml") << cut;
    const RunResult result = Run("./SkriboTinker");
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string line = "[ERROR] 'gameoptions.xml' is damaged";
    ASSERT_NE(result.output.find(line), std::string::npos) << result.output;
    // The first and the last match being at the same place means the error line appears exactly
    // once.
    EXPECT_EQ(result.output.find(line), result.output.rfind(line)) << result.output;
    EXPECT_EQ(ReadFile("gameoptions.xml.damaged"), cut);
    // The damaged text is kept under a single .damaged name, with no numbered second copy.
    EXPECT_FALSE(std::filesystem::exists(myFolder + "/gameoptions.xml.damaged.2"));
    // The exit writes the options whole: what was read before the cut, defaults for the rest.
    const std::string written = ReadFile("gameoptions.xml");
    EXPECT_NE(written.find("<language>\n    5\n"), std::string::npos) << written;
    // The value cut off in the damaged file comes back as its default, 1.
    EXPECT_NE(written.find("<musicVolume>\n    1\n"), std::string::npos) << written;
}

TEST_F(ProgramTest, TheScriptNamedOnTheCommandLineRuns)
{
    // The script named as the first argument runs in place of autoexec.txt; an unknown task type
    // is logged, the run still ends with status 0, and "RemoveEveryThing!!" shows the shutdown
    // ran.
    std::ofstream(myFolder + "/start.txt") << "StartTask( nosuchtype )\nquit\n";
    const RunResult result = Run("./SkriboTinker start.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("[ERROR] Trying to start a task nosuchtype that doesn't exist."),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("RemoveEveryThing!!"), std::string::npos);
}

TEST_F(ProgramTest, TheStatementRunnerEchoesAndQuits)
{
    // The shell's printf turns each \n into a newline; the runner echoes each statement and then
    // its value, so Not( 0 ) is followed by 1.
    const RunResult result = Run("printf 'x = Not( 0 )\\nquit\\n' | ./skribo-console");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("x = Not( 0 )\n1\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("RemoveEveryThing!!\nbye bye\n"), std::string::npos) << result.output;
}

TEST_F(ProgramTest, TheApplicationTaskLogsAnUnknownScreenAndItsMemoryDump)
{
    // The screen name "Nope" matches no task the game can make; the runner logs that, runs the
    // memory dump and still shuts down with status 0.
    const RunResult result = Run("printf 'StartTask( \"skribo\", \"Game\", 10, \"Nope\" )\\n"
                                 "Game::DebugMemoryDump()\\nquit\\n' | ./skribo-console");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("CSkriboTaskManager - couldnt create new task called: Nope\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("CMemoryPool Dump: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Unloading fade images\n"), std::string::npos) << result.output;
    // The statements changed no option: the runner writes no options file.
    EXPECT_FALSE(std::filesystem::exists(myFolder + "/gameoptions.xml"));
}

TEST_F(ProgramTest, TheStatementRunnerWritesNoPlayerFileItDidNotChange)
{
    // The player's files, laid out by hand as the game never writes them; a level to resave.
    // The main menu reads the progress.
    const std::string options = "<GameOptions><language>5</language></GameOptions>";
    // Written by hand in a layout the game never writes, so any rewrite of either file would show
    // as a changed byte.
    const std::string progress =
        "<LevelList><Level position=\"1\" filename=\"a.xml\" completed=\"1\"/></LevelList>";
    std::ofstream(myFolder + "/gameoptions.xml") << options;
    std::ofstream(myFolder + "/player_level_list.xml") << progress;
    // A copy of the options inside the level folder checks that the resave touches only levels.
    Shell("mkdir -p '" + myFolder + "/mine' && cp '" + myFolder + "/gameoptions.xml' '" + myFolder +
          "/mine/'");
    std::ofstream(myFolder + "/mine/a.xml") << "<Level version=\"1.7.0\"><World/></Level>";
    // Here the newlines are real characters inside the single-quoted printf format, which printf
    // passes through unchanged.
    const RunResult result =
        Run("printf 'StartTask( \"utils_updatelevels\", \"Resave\", 10, \"mine\" )\n"
            "StartTask( \"skribo\", \"Game\", 10, \"Menu\", 0 )\nquit\n' | ./skribo-console");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(ReadFile("mine/a.xml"), "<Level version=\"1.7.0\"><World/></Level>") << "the level was resaved";
    EXPECT_EQ(ReadFile("mine/gameoptions.xml"), options) << "the resave leaves other files alone";
    // Both player files stay byte for byte as written, so neither the resave nor the menu wrote
    // them.
    EXPECT_EQ(ReadFile("gameoptions.xml"), options) << result.output;
    EXPECT_EQ(ReadFile("player_level_list.xml"), progress) << result.output;
}

TEST_F(ProgramTest, TheLevelListUpdateWritesIntoTheProgramFolderAndKeepsTheProgress)
{
    // The shipped list holds levels a and b; the player's copy marks a completed and holds one
    // star for it.
    std::ofstream(myFolder + "/level_list.xml") << "<LevelList version=\"3\">\n"
                                                   "<Level position=\"1\" filename=\"data/levels/a.xml\"/>\n"
                                                   "<Level position=\"2\" filename=\"data/levels/b.xml\"/>\n"
                                                   "</LevelList>\n";
    std::ofstream(myFolder + "/player_level_list.xml")
        << "<LevelList version=\"3\">\n"
           "<Level position=\"1\" filename=\"data/levels/a.xml\" completed=\"1\"/>\n"
           "<Level position=\"2\" filename=\"data/levels/b.xml\"/>\n"
           "<StarManager><StarData id=\"data/levels/a.xml_s0\" value=\"1\"/></StarManager>\n"
           "</LevelList>\n";
    // The shipped map, packed: level a on it, a level c the list lacks.
    std::ofstream(myFolder + "/map.rmd", std::ios::binary) << tulk::MakePackBytes(
        {{"data/map/map_data.xml", "<MapData>\n<LevelEntry id=\"1\"><LevelFilename>data/levels/a.xml"
                                   "</LevelFilename><GfxPosition x=\"40\" y=\"50\"/></LevelEntry>\n"
                                   "<LevelEntry id=\"2\"><LevelFilename>data/levels/c.xml</LevelFilename>"
                                   "</LevelEntry>\n</MapData>\n"}});
    // Level a with one drawn body, for its thumbnails; the game's brushes from its pack.
    std::ofstream(myFolder + "/levels.rmd", std::ios::binary) << tulk::MakePackBytes(
        {{"data/levels/a.xml",
          "<Level version=\"1.7.0\"><World><Bodies><Body><Position x=\"10\" y=\"8\"/><Shapes>"
          "<Shape shape_type=\"0\"><Radius>1</Radius></Shape></Shapes><Gfx type=\"drawing_collection\">"
          "<DrawingData><DrawData version=\"1.3.1\"><BrushFile>data/gfx/skribo_brush.xml</BrushFile>"
          "<Points><DrawData>380,400;420,420;400,460;380,400;</DrawData></Points></DrawData></DrawingData>"
          "</Gfx></Body></Bodies></World></Level>"}});
    // The graphics pack is copied so that the brush named in level a can be found when its
    // pictures are painted.
    Shell("cp '" SKRIBO_PROGRAM_DIR "/gfx.rmd' '" + myFolder + "/'");
    // The pictures are painted with the graphics task's images.
    std::ofstream(myFolder + "/update.txt")
        << "TaskLoad( \"sdl\" )\nStartTask( \"window\", \"Window\", 1000, 800, 480, 32, 0, 0, \"t\" )\n"
           "StartTask( \"gfx\", \"Gfx\", 500 )\nStartTask( \"skribo\", \"Game\" )\n"
           "Game::DevUpdateLevelMap()\nquit\n";
    // A separate, empty working folder; at the end it must still be empty, so every file goes to
    // the program folder.
    char pattern[] = "/tmp/workingXXXXXX";
    const std::string working = mkdtemp(pattern);

    // The game is started by its absolute path from the other folder, with the script named
    // relative to the program folder.
    const RunResult result = Run("cd '" + working + "' && '" + myFolder + "/SkriboTinker' update.txt");
    EXPECT_EQ(result.status, 0) << result.output;

    const std::string map = ReadFile("data/map/map_data.xml");
    // The written map keeps a's position and level c from the pack, gains an entry for b, and has
    // entries with ids 0 and 3.
    for (const char* part : {"<LevelEntry id=\"0\"", "<GfxPosition x=\"40\" y=\"50\" >", "data/levels/c.xml",
                             "<LevelEntry id=\"3\"", "data/levels/b.xml"})
        EXPECT_NE(map.find(part), std::string::npos) << part << "\n" << map;
    // The first and the last match being at the same place means b is listed exactly once.
    EXPECT_EQ(map.find("data/levels/b.xml"), map.rfind("data/levels/b.xml")) << map;
    const std::string shipped = ReadFile("level_list.xml");
    // The shipped list gains c at position 3, not completed, and carries no progress: no completed
    // level and no star.
    EXPECT_NE(shipped.find("<Level completed=\"0\" filename=\"data/levels/c.xml\" position=\"3\" >"),
              std::string::npos)
        << shipped;
    EXPECT_EQ(shipped.find("completed=\"1\""), std::string::npos) << shipped;
    EXPECT_EQ(shipped.find("StarData"), std::string::npos) << shipped;
    // The exit wrote the player's copy again, with the progress.
    const std::string player = ReadFile("player_level_list.xml");
    // The player's copy keeps a's completion and star, and gains c at position 3.
    EXPECT_NE(player.find("<Level completed=\"1\" filename=\"data/levels/a.xml\" position=\"1\" >"),
              std::string::npos)
        << player;
    EXPECT_NE(player.find("<StarData id=\"data/levels/a.xml_s0\" value=\"1\" >"), std::string::npos)
        << player;
    EXPECT_NE(player.find("filename=\"data/levels/c.xml\" position=\"3\""), std::string::npos) << player;

    // The update built the thumbnails of every level listed before it ran (c came from the
    // map later): pictures of the level that reads, the drawing data of each.
    for (const char* file :
         {"cache/a_dd.xml", "cache/a_big_thumb.png", "cache/a_small_thumb.png", "cache/b_dd.xml"})
        EXPECT_TRUE(std::filesystem::exists(myFolder + "/" + file)) << file << "\n" << result.output;
    // A PNG file starts with one signature byte followed by the letters PNG.
    EXPECT_EQ(ReadFile("cache/a_big_thumb.png").substr(1, 3), "PNG");

    EXPECT_TRUE(std::filesystem::is_empty(working));
    Shell("rm -rf '" + working + "'");
}

TEST_F(ProgramTest, TheStartRemovesWhatSavesCutShortLeftAndNothingElse)
{
    // Each leftover ends in ".saving-" and six letters or digits; each kept name differs from that
    // form in one point, such as another suffix, a hyphen in the six, or only three characters.
    const char* const leftovers[] = {"player_level_list.xml.saving-7pmfCg", "gameoptions.xml.saving-AbC123",
                                     "data/map/map_data.xml.saving-q1w2e3",
                                     "cache/a_big_thumb.png.saving-Zz9Yy8"};
    // The player's own files, however much their names look like a save's temporary file.
    const char* const kept[] = {
        "player_level_list.xml", "mylevel.xml.backup",    "data/editor/mine.xml.backup", "notes.xml.old",
        "level.xml.AbC123",      "data/map/map_data.xml", "cache/a.xml.saving-ab-cd1",   "a.xml.saving-abc"};
    // mkdir -p on the file's dirname makes any parent folders before the one-line file is written.
    for (const char* file : leftovers)
        Shell("mkdir -p \"$(dirname '" + myFolder + "/" + file + "')\" && echo x > '" + myFolder + "/" +
              file + "'");
    for (const char* file : kept)
        Shell("mkdir -p \"$(dirname '" + myFolder + "/" + file + "')\" && echo x > '" + myFolder + "/" +
              file + "'");
    const RunResult result = Run("./SkriboTinker");
    EXPECT_EQ(result.status, 0) << result.output;
    for (const char* file : leftovers)
    {
        EXPECT_FALSE(std::filesystem::exists(myFolder + "/" + file)) << file;
        // Each removal is logged with the name relative to the program folder, after "cut short:
        // ".
        EXPECT_NE(result.output.find(std::string("cut short: ") + file), std::string::npos) << result.output;
    }
    for (const char* file : kept)
        EXPECT_TRUE(std::filesystem::exists(myFolder + "/" + file)) << file;
}

TEST_F(ProgramTest, TheDefaultScriptStartsTheMusicFromTheProgramFolder)
{
    // The shipped start-up script replaces the empty one, and the wave file it plays sits beside
    // it.
    for (const char* file : {"autoexec.txt", "skribo07.wav"})
        Shell("cp '" SKRIBO_PROGRAM_DIR "/" + std::string(file) + "' '" + myFolder + "/'");
    // One pass of the main loop under the tests' dummy video and audio drivers.
    const RunResult result = Run("printf 'Load( \"autoexec.txt\" )\\nquit\\n' | ./skribo-console");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Play Wave~~~!!\n"), std::string::npos) << result.output;
    // No music warning means the sound file was found in the program folder.
    EXPECT_EQ(result.output.find("[WARNING] music"), std::string::npos) << result.output;
}

TEST_F(ProgramTest, ASecondCopyLeavesAtOnce)
{
    // The first copy waits on a pipe that stays open until the test closes it.
    const std::string fifo = myFolder + "/statements";
    // Opening a FIFO for reading blocks until a writer opens it, and reads then wait while the
    // writer stays open, so the first copy keeps running.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t first = fork();
    if (first == 0)
    {
        // In the child: the program folder as working folder, the FIFO as stdin and stderr
        // discarded, then the runner in place of the test process.
        chdir(myFolder.c_str());
        freopen(fifo.c_str(), "r", stdin);
        freopen("/dev/null", "w", stderr);
        execl("./skribo-console", "skribo-console", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves without running the test process's exit
        // handlers in the child.
        _exit(127);
    }
    // Blocks until the child has opened the FIFO for reading, so both ends are connected from here
    // on.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);

    // Wait until the first copy holds the lock.
    const std::string lockPath = myFolder + "/SkriboTinker.lock";
    bool locked = false;
    // Polls at most 500 times, 10 ms apart, about five seconds in all.
    for (int attempt = 0; attempt < 500 && !locked; ++attempt)
    {
        const int probe = open(lockPath.c_str(), O_RDWR);
        if (probe >= 0)
        {
            // A failing non-blocking exclusive flock means another open file holds the lock; a
            // probe that got the lock gives it back when it is closed.
            locked = flock(probe, LOCK_EX | LOCK_NB) != 0;
            close(probe);
        }
        if (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(locked);

    // The second copy sees the lock held, says it is already running, and still ends with status
    // 0.
    const RunResult second = Run("./SkriboTinker");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;

    const std::string quit = "quit\n";
    // Sending quit and closing the pipe lets the first copy finish; waitpid collects it and its
    // exit status.
    EXPECT_EQ(write(writer, quit.data(), quit.size()), static_cast<ssize_t>(quit.size()));
    close(writer);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
} // namespace
