// Every data file the game asks for must open in the built program folder.
//
// The names come from two places. The code: every string literal of tulk/ and skribo_full/
// that is a relative file name with a data extension (comments left out), and the numbered
// families the code builds from a stem and a number, expanded from the table below. The data:
// every file under data/ and the start-up scripts of the program folder, read through the
// program's own readers, and every file name found inside them (sprite pictures, brush tips,
// font pictures, tutorial pages, islands, cameras, levels, drawings), followed recursively.
// Each name is then opened the way the program opens it: pictures and fonts only from the
// packs, XML under the packed folders from the packs (map files loose first), everything else
// from the program folder. A missing name fails and says who asked for it.

#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/// Names the code reads only when they exist or writes itself: the player's files, the
/// running game's scratch files and the sharing settings. None of them ships.
const std::set<std::string> NotShipped = {
    "gameoptions.xml",          // the options, written at exit
    "player_level_list.xml",    // the player's progress, written by the game
    "temp/temp_crap.xml",       // the level being tried from the editor
    "temp/map_camerastuff.txt", // the map's camera dump, a developer's command
    "updates/userinfo.xml",     // the player's sharing login, written on request
    "updates/server.xml",       // optional server settings; missing means the default address
};

/// A family of names the code builds from a stem, a number and a suffix.
struct NameFamily
{
    const char* stemLiteral; // the literal as it stands in the code
    int first;
    int last;
    std::vector<const char*> suffixes;
};

/// The island drawings ("data/map/island0" + N + "_drawing.xml") are left out: the map shows
/// an island's drawing only when its file exists.
const std::vector<NameFamily> CodeFamilies = {
    {"data/gfx/title_fader_0", 0, 7, {".png"}},
    {"data/gfx/skribo_brush_0", 1, 6, {".png"}},
    {"data/gfx/rope_piece_0", 1, 5, {".png", "_red.png", "_green.png", "_blue.png"}},
    {"data/gfx/pin_0", 2, 5, {".xml"}},
    {"data/gfx/ui/option_language", 0, 9, {".xml"}},
    {"data/gfx/ui/main_menu_branch_0", 1, 4, {".xml"}},
};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ReadSourceFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The text with its comments blanked (line breaks kept, so line numbers still count);
/// string and character literals are left as they stand.
std::string WithoutComments(const std::string& code)
{
    std::string out = code;
    enum class State
    {
        Code,
        String,
        Char,
        Line,
        Block
    } state = State::Code;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state)
        {
        case State::Code:
            if (c == '"')
                state = State::String;
            else if (c == '\'')
                state = State::Char;
            else if (c == '/' && next == '/')
                state = State::Line;
            else if (c == '/' && next == '*')
                state = State::Block;
            break;
        case State::String:
        case State::Char:
            if (c == '\\')
                ++i;
            else if (c == (state == State::String ? '"' : '\''))
                state = State::Code;
            break;
        case State::Line:
            if (c == '\n')
                state = State::Code;
            break;
        case State::Block:
            if (c == '*' && next == '/')
            {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = State::Code;
            }
            break;
        }
        if ((state == State::Line || state == State::Block) && out[i] != '\n')
            out[i] = ' ';
    }
    return out;
}

/// Which extensions name data files, and which of those hold further names.
/// A literal that is a whole relative name: suffixes that code appends ("_dd.xml", ".png") are
/// no names.
const std::regex DataNameInCode(R"re("([A-Za-z0-9][A-Za-z0-9_./-]*\.(xml|png|jpg|ogf|wav|txt))")re");
const std::regex DataNameInData(
    R"re((^|[^A-Za-z0-9_./\\-])([A-Za-z0-9_][A-Za-z0-9_./\\-]*\.(xml|png|jpg|ogf|wav|txt))(?![A-Za-z0-9_]))re");

/// Whether the literal at that place is appended to a folder the code holds elsewhere
/// (`folder + "level_last.xml"`, `folder + std::string("x.xml")`): only part of a name.
bool IsAppended(const std::string& code, size_t literal)
{
    size_t end = code.find_last_not_of(" \t\n", literal == 0 ? 0 : literal - 1);
    const std::string wrapper = "std::string(";
    if (end != std::string::npos && end + 1 >= wrapper.size() &&
        code.compare(end + 1 - wrapper.size(), wrapper.size(), wrapper) == 0)
        end = code.find_last_not_of(" \t\n", end - wrapper.size());
    return end != std::string::npos && literal != 0 && code[end] == '+';
}

bool HoldsNames(const std::string& name)
{
    return EndsWith(name, ".xml") || EndsWith(name, ".ogf") || EndsWith(name, ".txt");
}

/// The name as the program opens it: "/" separators, and a ".jpg" picture read as ".png".
std::string Normalised(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    if (EndsWith(name, ".jpg"))
        name.replace(name.size() - 3, 3, "png");
    return name;
}

/// The file's bytes read as the program reads that name, or nothing when it is missing.
std::optional<std::string> OpenAsTheProgram(const std::string& name)
{
    const bool picture = EndsWith(name, ".png") || EndsWith(name, ".ogf");
    const bool packedFirst = picture || (tulk::IsPackedDataPath(name) && !tulk::IsLooseFirstDataPath(name));
    if (!packedFirst)
    {
        std::ifstream in(fs::path(tulk::ResolveProgramPath(name)), std::ios::binary);
        if (in)
        {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        if (!tulk::IsLooseFirstDataPath(name))
            return std::nullopt;
    }
    std::unique_ptr<tulk::CResourceStream> stream = tulk::GetResourceArchive().Open(name);
    if (!stream)
        return std::nullopt;
    return stream->ReadAll();
}

class DataNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myOldProgramFolder = tulk::GetProgramFolder();
        tulk::SetProgramFolder(SKRIBO_PROGRAM_DIR);
        tulk::CResourceArchive::DeleteSingleton();
    }
    void TearDown() override
    {
        tulk::SetProgramFolder(myOldProgramFolder);
        tulk::CResourceArchive::DeleteSingleton();
    }

    void Ask(const std::string& name, const std::string& asker)
    {
        const std::string normalised = Normalised(name);
        if (NotShipped.count(normalised))
            return;
        myAskers[normalised].insert(asker);
    }

    /// Every literal data name of the code, with the file and line that asks for it.
    void CollectCodeNames(std::string& sources)
    {
        for (const char* top : {"tulk", "skribo_full"})
            for (const fs::directory_entry& entry :
                 fs::recursive_directory_iterator(fs::path(SKRIBO_SOURCE_DIR) / top))
            {
                const std::string ext = entry.path().extension().string();
                if (ext != ".cpp" && ext != ".h")
                    continue;
                const std::string code = WithoutComments(ReadSourceFile(entry.path()));
                const std::string where = fs::relative(entry.path(), SKRIBO_SOURCE_DIR).string();
                sources += code;
                for (std::sregex_iterator it(code.begin(), code.end(), DataNameInCode), end; it != end; ++it)
                {
                    const std::string name = (*it)[1];
                    if (IsAppended(code, size_t(it->position())))
                        continue;
                    const long line = 1 + std::count(code.begin(), code.begin() + it->position(), '\n');
                    Ask(name, where + ":" + std::to_string(line));
                }
            }
    }

    void ExpandFamilies(const std::string& sources)
    {
        for (const NameFamily& family : CodeFamilies)
        {
            const std::string literal = std::string("\"") + family.stemLiteral + "\"";
            EXPECT_NE(sources.find(literal), std::string::npos)
                << "the code no longer builds names from " << literal << ": update the family table";
            for (int number = family.first; number <= family.last; ++number)
                for (const char* suffix : family.suffixes)
                    Ask(family.stemLiteral + std::to_string(number) + suffix,
                        std::string("the code's family ") + family.stemLiteral + "N");
        }
    }

    /// Every file under data/ and every start-up script of the program folder.
    void CollectDataFiles()
    {
        const fs::path data = fs::path(SKRIBO_SOURCE_DIR) / "data";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
        {
            if (!entry.is_regular_file())
                continue;
            // The files right under data/ (the music, the shipped level list) are installed in
            // the program folder itself.
            const fs::path relative = fs::relative(entry.path(), data);
            Ask(relative.has_parent_path() ? "data/" + relative.generic_string() : relative.string(),
                "the data folder");
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(SKRIBO_PROGRAM_DIR))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                Ask(entry.path().filename().string(), "the program folder");
    }

    /// Opens every name, following the names inside; answers the missing ones with their askers.
    std::vector<std::string> OpenEverything()
    {
        std::vector<std::string> missing;
        std::set<std::string> opened;
        for (bool more = true; more;)
        {
            more = false;
            const std::map<std::string, std::set<std::string>> now = myAskers;
            for (const auto& [name, askers] : now)
            {
                if (!opened.insert(name).second)
                    continue;
                more = true;
                const std::optional<std::string> bytes = OpenAsTheProgram(name);
                if (!bytes)
                {
                    std::string line = name + " (asked for by";
                    for (const std::string& asker : askers)
                        line += " " + asker;
                    missing.push_back(line + ")");
                    continue;
                }
                if (!HoldsNames(name))
                    continue;
                for (std::sregex_iterator it(bytes->begin(), bytes->end(), DataNameInData), end; it != end;
                     ++it)
                    Ask((*it)[2], name);
            }
        }
        return missing;
    }

    std::map<std::string, std::set<std::string>> myAskers;

private:
    std::string myOldProgramFolder;
};

TEST_F(DataNames, EveryNameTheCodeAndTheDataAskForOpens)
{
    std::string sources;
    CollectCodeNames(sources);
    ExpandFamilies(sources);
    CollectDataFiles();
    const std::vector<std::string> missing = OpenEverything();
    for (const std::string& line : missing)
        ADD_FAILURE() << "missing " << line;
    // The collection itself must have found the game's main files, or it collected nothing.
    for (const char* name : {"data/gfx/logo_background.xml", "data/gfx/fonts/skribo.png", "skribo07.wav",
                             "level_list.xml", "data/map/map_data.xml", "data/gfx/title_fader_07.png"})
        EXPECT_EQ(myAskers.count(name), 1u) << name;
    EXPECT_GT(myAskers.size(), 300u);
}

TEST(DataNamesReaders, CommentsAreLeftOutButLiteralsStay)
{
    const std::string code = "a(\"data/x.png\"); // \"data/y.png\"\n/* \"data/z.png\" */ b(\"// kept\");";
    const std::string stripped = WithoutComments(code);
    EXPECT_NE(stripped.find("\"data/x.png\""), std::string::npos);
    EXPECT_EQ(stripped.find("data/y.png"), std::string::npos);
    EXPECT_EQ(stripped.find("data/z.png"), std::string::npos);
    EXPECT_NE(stripped.find("\"// kept\""), std::string::npos);
    EXPECT_EQ(std::count(stripped.begin(), stripped.end(), '\n'), 1);

    const std::string data =
        "<A f=\"data/gfx/a.png\">data/b.xml</A>;data/gfx/fonts/c.png;version=\"1.7.0\" x.pngs";
    std::vector<std::string> found;
    for (std::sregex_iterator it(data.begin(), data.end(), DataNameInData), end; it != end; ++it)
        found.push_back((*it)[2]);
    EXPECT_EQ(found, (std::vector<std::string>{"data/gfx/a.png", "data/b.xml", "data/gfx/fonts/c.png"}));
    EXPECT_EQ(Normalised("data\\gfx\\a.jpg"), "data/gfx/a.png");

    const std::string joined =
        "f(\"data/a.xml\"); g(folder + \"b.xml\"); h(folder +\n std::string(\"c.xml\"));";
    std::vector<std::string> whole;
    for (std::sregex_iterator it(joined.begin(), joined.end(), DataNameInCode), end; it != end; ++it)
        if (!IsAppended(joined, size_t(it->position())))
            whole.push_back((*it)[1]);
    EXPECT_EQ(whole, std::vector<std::string>{"data/a.xml"});
}
} // namespace
