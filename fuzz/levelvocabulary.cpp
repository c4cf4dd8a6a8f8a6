/*
 * Builds the random pieces the level mutator writes into a level: file names picked by kind and
 * respelt, and level scripts. MakeScript picks one of six script shapes (one statement, nested
 * calls, a repeated statement, a self-re-arming timer, a long variable value reused, a show/hide
 * pair) or joins two smaller scripts, and each shape sizes itself from the context's budget
 * through CFuzzRandom::Magnitude. Statement templates carry {id}, {file}, {n} and {event} holes
 * that FillStatement fills from the fixed word tables, the context's ids and PickFileName. All
 * choices draw from the one random object passed in, so the order of calls fixes the output for a
 * seed.
 */
#include "fuzz/levelvocabulary.h"

#include <algorithm>
#include <cctype>

namespace fuzz
{
namespace
{
/// The longest chain of nested calls a script gets: far past the depth that cost gigabytes.
constexpr size_t MostNesting = 200000;
/// The most copies of one statement in a row, and the most reads in one timer's run.
constexpr size_t MostRepeats = 20000;
constexpr size_t MostReadsPerRun = 1000;
/// The longest value a script's variable gets: as long as a level file may be.
constexpr size_t MostValueBytes = size_t(1) << 20;

// Names listed twice are picked twice as often: here the big picture is 2 of 5 picks, and each
// table also holds a missing file.
const char* const Pictures[] = {BigPicture, BigPicture, "data/gfx/objects/star.png", ScreenPicture,
                                "data/gfx/missing.png"};
const char* const SpriteDescriptions[] = {"data/gfx/collectable.xml", ScreenDescription,
                                          "data/gfx/game_pin_01.xml", "data/gfx/pin_02.xml",
                                          "data/gfx/forcearrow.xml",  "data/gfx/skribo_brush.xml",
                                          "data/gfx/missing.xml"};
const char* const Levels[] = {OwnLevelFile, OwnLevelFile, "data/levels/coast_cannon.xml",
                              "data/levels/missing.xml"};
const char* const Recordings[] = {"data/solutions/coast_cannon.xml", OwnLevelFile,
                                  "data/solutions/missing.xml"};
const char* const Strokes[] = {"temp/debug/mouse_path_1.xml", OwnLevelFile, "temp/debug/mouse_path_2.xml"};

const char* const Numbers[] = {"0", "1", "-1", "17", "2", "100", "1000", "0.5", "-30", "99999", "1e9", "nan"};
const char* const Ids[] = {"da_ball", "removeable", "floor", "e1", "cannon", "DA_BALL", "da_rope_1"};
const char* const Events[] = {"event_startup", "event_drawanobject", "event_levelend", "EVENT_STARTUP", "x"};

/// One call of each game and program command a level may use; {id}, {file}, {n} and {event}
/// stand for arguments.
const char* const Statements[] = {
    "Game::PhysicsRenameObject( {id}, {id} )",
    "Game::PhysicsSetProperty( {id}, \"linearVelocity\", {n}, {n} )",
    "Game::PhysicsSetProperty( {id}, \"angularDamping\", {n} )",
    "Game::PhysicsSetCollisionBetween( {id}, {id}, {n} )",
    "Game::PhysicsRemoveAllJoints( {id} )",
    "Game::PhysicsAddExplosion( {n}, {n}, {n}, {n} )",
    "Game::PhysicsExplodeObject( {id}, {n}, {n} )",
    "Game::PhysicsAddConstantForce( {id}, {n}, {n} )",
    "Game::BackgroundAddElement( {file}, {id} )",
    "Game::BackgroundShowElement( {id} )",
    "Game::BackgroundHideElement( {id} )",
    "Game::MousePushCursor( {n} )",
    "Game::MousePopCursor()",
    "Game::MovieBarsOpen()",
    "Game::MovieBarsClose()",
    "Game::MenuOpen()",
    "Game::ClearEvent( {event} )",
    "Game::DebugLoadShape( {file} )",
    "Game::RecordingPlay( {file} )",
    "Game::DebugOpenRecording( {file} )",
    "Game::TutorialStart( {file} )",
    "Game::CameraLoadAnimation( {id} )",
    "Game::OptionsReload()",
    "Game::Reset()",
    "Game::LoadNextLevel()",
    "Not( {n} )",
    "ClearTimed()",
};

/// The statements that read a file each time they run.
const char* const FileReaders[] = {
    "Game::RecordingPlay( {file} )", "Game::DebugLoadShape( {file} )", "Game::DebugOpenRecording( {file} )",
    "Game::BackgroundAddElement( {file}, {id} )", "Game::TutorialStart( {file} )"};

/// Calls that take a call as an argument: the text before and after the inner call.
const std::pair<const char*, const char*> Wrappers[] = {
    {"Game::PhysicsRenameObject( \"da_ball\", ", " )"},
    {"PhysicsRenameObject( \"da_ball\", ", " )"},
    {"Not( ", " )"},
    {"Game::Not( ", " )"},
    {"Game::PhysicsSetProperty( ", ", \"linearVelocity\", 1 )"},
    {"PhysicsAddExplosion( ", ", 0, 50, 10 )"},
    {"SetTimeout( ", ", 0 )"},
    {"Game::BackgroundShowElement( ", " )"},
    {"(", ")"},
};

/// An argument as a statement writes it; `bare` leaves out the quotes (for statements
/// inside a quoted script, which cannot hold quotes of their own).
std::string Argument(CFuzzRandom& random, const std::string& text, bool bare)
{
    // Parses as (bare || OneIn(2)) ? text : quoted; when bare is true the OneIn draw is skipped,
    // so a bare argument consumes no random number.
    return bare || random.OneIn(2) ? text : "\"" + text + "\"";
}

std::string FillStatement(CFuzzRandom& random, const CScriptContext& context, std::string statement,
                          bool bare, FileKind files)
{
    // Each pass replaces the first hole still left, so holes are filled left to right; every
    // template here closes each '{' with a '}'.
    for (size_t at = statement.find('{'); at != std::string::npos; at = statement.find('{'))
    {
        const size_t end = statement.find('}', at);
        const std::string hole = statement.substr(at + 1, end - at - 1);
        std::string value;
        if (hole == "n")
            value = random.Pick(Numbers);
        else if (hole == "event")
            value = Argument(random, random.Pick(Events), bare);
        else if (hole == "file")
        {
            const std::string name = PickFileName(random, files);
            // A third of the file names are respelt with a variant below 64: its two low bits pick
            // the path form and the next four flip the case of the first four letters.
            value = Argument(random, random.OneIn(3) ? Respell(name, random.Below(64)) : name, bare);
        }
        else
        {
            // With no context ids the OneIn draw is skipped and the fixed id table is used.
            const bool own = !context.ids.empty() && random.OneIn(2);
            value = Argument(random, own ? random.Pick(context.ids) : random.Pick(Ids), bare);
        }
        statement.replace(at, end - at + 1, value);
    }
    return statement;
}

std::string OneStatement(CFuzzRandom& random, const CScriptContext& context, bool bare)
{
    return FillStatement(random, context, random.Pick(Statements), bare, FileKind::Any);
}

std::string Nested(CFuzzRandom& random, const CScriptContext& context)
{
    const auto& outer = random.Pick(Wrappers);
    // Half the time the inner wrapper is the outer one, so the chain repeats a single call.
    const auto& inner = random.OneIn(2) ? outer : random.Pick(Wrappers);
    const std::string core =
        random.OneIn(2) ? std::string(random.Pick(Numbers)) : OneStatement(random, context, true);
    // Worked example: outer "Not( " and " )" with core "1" give fixed 8; inner "(" and ")" give
    // perLevel 2; with budget 100 the bound is (100 - 8) / 2 + 1 = 47, so depth is 0 to 46 and the
    // text is at most 8 + 46 * 2 = 100 bytes.
    const size_t fixed = std::string(outer.first).size() + std::string(outer.second).size() + core.size();
    const size_t perLevel = std::string(inner.first).size() + std::string(inner.second).size();
    // Also keeps the subtraction below from wrapping; perLevel is never zero because every wrapper
    // has text on both sides.
    if (fixed > context.budget)
        return std::string();
    const size_t depth = random.Magnitude(std::min(MostNesting, (context.budget - fixed) / perLevel + 1)) - 1;
    std::string text = outer.first;
    // Reserves the exact final length, which at deep nesting avoids repeated regrowth of a large
    // string.
    text.reserve(fixed + depth * perLevel);
    for (size_t i = 0; i < depth; ++i)
        text += inner.first;
    text += core;
    for (size_t i = 0; i < depth; ++i)
        text += inner.second;
    return text + outer.second;
}

std::string Repeats(CFuzzRandom& random, const CScriptContext& context)
{
    const std::string statement = OneStatement(random, context, false);
    // The "+ 2" counts the "; " separator; Magnitude returns at least 1, so a statement longer
    // than the budget still yields one copy and MakeScript then discards the result.
    return RepeatedStatement(
        statement, random.Magnitude(std::min(MostRepeats, context.budget / (statement.size() + 2))));
}

/// `v = "reads; SetTimeout( v, d )"; SetTimeout( v, d )`: each run of the timer runs its
/// statements and queues itself again; several first calls arm several timers.
std::string Timer(CFuzzRandom& random, const CScriptContext& context)
{
    static const char* const names[] = {"t", "tick", "Loop"};
    static const FileKind kinds[] = {FileKind::Level, FileKind::Recording, FileKind::Stroke,
                                     FileKind::SpriteDescription, FileKind::Any};
    static const char* const delays[] = {"1", "0", "17", "50"};
    const std::string name = random.Pick(names);
    const FileKind files = random.Pick(kinds);
    // The read is bare because it ends up inside the quoted timer value; three times in four it is
    // a file reader naming a file of the chosen kind.
    const std::string read = random.OneIn(4)
                                 ? OneStatement(random, context, true)
                                 : FillStatement(random, context, random.Pick(FileReaders), true, files);
    const std::string delay = random.Pick(delays);
    const std::string arm = random.OneIn(4) ? "SetTimeAt( " + name + ", " + delay + " )"
                                            : "SetTimeout( " + name + ", " + delay + " )";
    // The timer body takes at most half the budget, leaving the rest for the assignment, the
    // re-arm call and the first calls.
    const size_t room = context.budget / 2;
    const std::string body =
        RepeatedStatement(read, random.Magnitude(std::min(MostReadsPerRun, room / (read.size() + 2))));
    const std::string start = name + " = \"" + body + "; " + arm + "\"";
    // Returning empty here also keeps the subtraction for `left` from wrapping.
    if (start.size() > context.budget)
        return std::string();
    const size_t left = context.budget - start.size();
    const std::string first = "SetTimeout( " + name + ", " + delay + " )";
    // Up to 64 first calls, each arming its own chain of the same timer; when `left` is under one
    // call, one call is still added and MakeScript may drop the script.
    return start + "; " +
           RepeatedStatement(first, random.Magnitude(std::min<size_t>(64, left / (first.size() + 2))));
}

/// A variable holding a long value, then the value used again and again, in the script or in
/// a timer's every pass: answered whole (`v; v; ...`), copied (`a0 = v; a1 = v; ...`), passed
/// to a command (`Not( v )`) or kept by a queued timer (`SetTimeout( v, 1 )`, the value being a
/// script of its own).
std::string LongValue(CFuzzRandom& random, const CScriptContext& context)
{
    static const char* const uses[] = {"v", "a{i} = v", "Not( v )", "SetTimeout( v, 1 )"};
    const std::string use = random.Pick(uses);
    // The value is sized to at most half the budget and at most 1 MB.
    const size_t valueBytes = random.Magnitude(std::min(MostValueBytes, context.budget / 2));
    const std::string step = "Not( 0 ); ";
    // `step` counts a copy with its separator; for example valueBytes 95 gives 9 copies, 9 * 8 + 8
    // * 2 = 88 bytes, and at least one copy is always made.
    const std::string value = RepeatedStatement("Not( 0 )", std::max<size_t>(1, valueBytes / step.size()));
    // The 64 extra bytes cover the assignment and the timer text wrapped around the uses.
    const size_t fixed = value.size() + 64;
    if (fixed > context.budget)
        return std::string();
    // The 8 bytes per use leave room for the separator and for index digits longer than the "{i}"
    // they replace.
    const size_t count = random.Magnitude(std::min(MostRepeats, (context.budget - fixed) / (use.size() + 8)));
    std::string used;
    for (size_t i = 0; i < count; ++i)
    {
        std::string one = use;
        const size_t hole = one.find("{i}");
        if (hole != std::string::npos)
            one.replace(hole, 3, std::to_string(i));
        // Indexes run 0 to count - 1, so "a{i} = v" copies the value into distinct variables a0,
        // a1 and so on.
        used += (i ? "; " : "") + one;
    }
    const std::string start = "v = \"" + value + "\"; ";
    if (random.OneIn(2))
        return start + used;
    // The other half runs the uses inside timer t, which queues itself again after each pass.
    return start + "t = \"" + used + "; SetTimeout( t, 1 )\"; SetTimeout( t, 1 )";
}

/// An element shown and hidden by two timers that arm each other, for ever.
std::string Blink(CFuzzRandom& random, const CScriptContext& context)
{
    static const char* const delays[] = {"1", "17", "500"};
    const std::string id = !context.ids.empty() && random.OneIn(2) ? random.Pick(context.ids) : "e1";
    const std::string delay = random.Pick(delays);
    // The first call arms `off`, so the element is hidden first, then `on` and `off` keep arming
    // each other with the same delay.
    return "on = \"Game::BackgroundShowElement( " + id + " ); SetTimeout( off, " + delay +
           " )\"; off = \"Game::BackgroundHideElement( " + id + " ); SetTimeout( on, " + delay +
           " )\"; SetTimeout( off, " + delay + " )";
}
} // namespace

// Worked example: most 47 has 2 digits, so power is 0 or 1; low 1 gives a count in 1 to 9, low 10
// gives one in 10 to 47, each half the time.
size_t CFuzzRandom::Magnitude(size_t most)
{
    if (most <= 1)
        return 1;
    size_t digits = 0;
    for (size_t rest = most; rest > 0; rest /= 10)
        ++digits;
    size_t low = 1;
    for (uint32_t power = Below(uint32_t(digits)); power > 0; --power)
        low *= 10;
    const size_t high = std::min(most, low * 10 - 1);
    return low + Below(uint32_t(high - low + 1));
}

const CFuzzFolderFiles& FuzzFolderFiles()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const CFuzzFolderFiles files{{"data/gfx/skribo_brush.xml", ScreenDescription, ScreenPicture,
                                         "data/gfx/collectable.xml", "data/gfx/pin_02.xml",
                                         "data/gfx/game_pin_01.xml", "data/gfx/forcearrow.xml", BigPicture},
                                        {"data/levels/coast_cannon.xml"},
                                        {"data/solutions/coast_cannon.xml"},
                                        {{"temp/debug/mouse_path_1.xml", "fuzz/corpus/strokefile/box.xml"}}};
    return files;
}

std::string PickFileName(CFuzzRandom& random, FileKind kind)
{
    // Any is turned into one of the five kinds below it with equal chance, which relies on Any
    // staying the last enumerator.
    if (kind == FileKind::Any)
        kind = FileKind(random.Below(uint32_t(FileKind::Any)));
    switch (kind)
    {
    case FileKind::Picture:
        return random.Pick(Pictures);
    case FileKind::SpriteDescription:
        return random.Pick(SpriteDescriptions);
    case FileKind::Level:
        return random.Pick(Levels);
    case FileKind::Recording:
        return random.Pick(Recordings);
    // Only Stroke reaches here, since Any was replaced above.
    default:
        return random.Pick(Strokes);
    }
}

// Worked example: "data/x.xml" with variant 6 (binary 110) flips the first letter, giving
// "Data/x.xml", then form 2 turns slashes into backslashes, giving "Data\x.xml".
std::string Respell(const std::string& name, uint32_t variant)
{
    std::string text = name;
    uint32_t letters = variant >> 2;
    for (char& c : text)
    {
        // Only letters consume a bit of the case mask, so digits and punctuation leave it
        // unchanged.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        if (letters & 1)
            c = std::isupper(static_cast<unsigned char>(c))
                    ? char(std::tolower(static_cast<unsigned char>(c)))
                    : char(std::toupper(static_cast<unsigned char>(c)));
        letters >>= 1;
    }
    switch (variant & 3)
    {
    case 1:
        return "./" + text;
    case 2:
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    case 3:
    {
        const size_t slash = text.find('/');
        // Inserting '/' at the first slash doubles it; a name with no slash gets "./" instead.
        return slash == std::string::npos ? "./" + text : text.insert(slash, "/");
    }
    default:
        return text;
    }
}

std::string RepeatedStatement(const std::string& statement, size_t count)
{
    std::string text;
    // Reserves two bytes more than the result needs when count is above zero; count 0 gives an
    // empty string.
    text.reserve((statement.size() + 2) * count);
    for (size_t i = 0; i < count; ++i)
        text += (i ? "; " : "") + statement;
    return text;
}

std::string PathSpelling(const std::string& name, uint32_t variant)
{
    static const char* const ways[PathSpellings] = {"",
                                                    "./",
                                                    ".//",
                                                    "/proc/self/cwd/",
                                                    "/proc/self/root/proc/self/cwd/",
                                                    "/proc/self/cwd/./",
                                                    "//proc/self/cwd/",
                                                    "/proc/self/cwd/data/../",
                                                    "data/../",
                                                    "data/gfx/../../"};
    // Taking the variant modulo PathSpellings lets any number pick a spelling, with 10, 20 and so
    // on giving the name itself.
    return ways[variant % PathSpellings] + name;
}

std::string MakeScript(CFuzzRandom& random, const CScriptContext& context)
{
    std::string script;
    // Shapes 0 to 9 come in pairs, each 2 in 12; the show/hide pair and the joined scripts are
    // each 1 in 12.
    switch (random.Below(12))
    {
    case 0:
    case 1:
        script = OneStatement(random, context, false);
        break;
    case 2:
    case 3:
        script = Nested(random, context);
        break;
    case 4:
    case 5:
        script = Repeats(random, context);
        break;
    case 6:
    case 7:
        script = Timer(random, context);
        break;
    case 8:
    case 9:
        script = LongValue(random, context);
        break;
    case 10:
        script = Blink(random, context);
        break;
    default:
    {
        // The first part gets half the budget, and the second gets what remains after the first
        // and its "; " separator.
        CScriptContext half = context;
        half.budget = context.budget / 2;
        script = MakeScript(random, half);
        half.budget = context.budget - script.size() - 2;
        // A second script is added only when the budget has room past the first and its separator.
        if (context.budget > script.size() + 2)
            script += "; " + MakeScript(random, half);
        break;
    }
    }
    // This final check empties any shape that overshot the budget, such as a single statement
    // longer than it.
    return script.size() <= context.budget ? script : std::string();
}
} // namespace fuzz
