#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The words the level mutator builds from: its random choices, the files a level may name
// (and the other spellings of their names), and the statements of level scripts.
namespace fuzz
{
/// Every choice the mutator makes, from one generator seeded by libFuzzer: the same seed and
/// input give the same output. The generator's raw numbers are used, not the standard
/// distributions, whose results differ between libraries.
class CFuzzRandom
{
public:
    explicit CFuzzRandom(uint32_t seed) : myEngine(seed) {}

    /// A number in [0, n); 0 when n is 0.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : uint32_t(myEngine() % n); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
    /// A count in [1, most] (1 when most is 0) spread evenly over orders of magnitude: as
    /// likely 1 to 9 as 100 to 999, so repeated and nested shapes reach the hundreds and
    /// thousands a bound is about.
    size_t Magnitude(size_t most);
    template <class T> const T& Pick(const std::vector<T>& items)
    {
        return items[Below(uint32_t(items.size()))];
    }
    template <class T, size_t N> const T& Pick(const T (&items)[N]) { return items[Below(uint32_t(N))]; }

private:
    std::mt19937 myEngine;
};

/// The name the level fuzz target gives its input in the program folder: a level may name
/// its own file.
constexpr const char* OwnLevelFile = "level.xml";

/// A picture as large as the game's pictures come (800 x 960), which the level target packs as
/// the game does: what a level makes of its name costs what it costs in the game.
constexpr const char* BigPicture = "data/gfx/ui/credit.png";
/// The screen-sized background picture (800 x 480), packed likewise, and its description: what
/// hundreds of things showing it cost to draw each frame is what it costs in the game.
constexpr const char* ScreenPicture = "data/gfx/background_01.png";
constexpr const char* ScreenDescription = "data/gfx/background_01.xml";

/// What a named file is meant to be; Any mixes them all, missing files included.
enum class FileKind
{
    Picture,
    SpriteDescription,
    Level,
    Recording,
    Stroke,
    Any,
};

/// The files the level target puts into its program folder beside its input, by what the
/// target does with them: packed into "gfx.rmd" and "levels.rmd", or written as loose files
/// from the repository file of the same name.
struct CFuzzFolderFiles
{
    std::vector<std::string> gfxPack;
    std::vector<std::string> levelsPack;
    std::vector<std::string> looseFromRepository;
    /// Loose file name and the repository file it is copied from.
    std::vector<std::pair<std::string, std::string>> looseCopies;
};
const CFuzzFolderFiles& FuzzFolderFiles();

/// A file name of the kind: mostly one the target's folder holds, sometimes a missing one.
std::string PickFileName(CFuzzRandom& random, FileKind kind);

/// The name spelt another way that may still name the same file: variant 0 is the name
/// itself; the two lowest bits of the variant pick the path's form ("./" before it, "\"
/// for "/", a doubled "/"), the others turn the case of its letters (bit k the k-th
/// letter). Distinct variants below 2 ^ (letters + 2) give distinct spellings.
std::string Respell(const std::string& name, uint32_t variant);

/// How many spellings PathSpelling knows.
constexpr uint32_t PathSpellings = 10;

/// The name reached by another path from the program folder, which is the game's current
/// folder: variant 0 (and every multiple of PathSpellings) is the name itself, 1 and 2 put "./"
/// and ".//" before it, 3 to 7 go through "/proc/self/cwd" (or "/proc/self/root" and back, a
/// doubled "/", "." or ".."), 8 and 9 through "data/..". Each names the same file; the names
/// that are absolute or hold ".." are refused where the level names a file itself, and reach
/// it only from inside a file it names.
std::string PathSpelling(const std::string& name, uint32_t variant);

/// What a script may name and how long it may be.
struct CScriptContext
{
    /// Tags of the level's bodies and ids of its background elements.
    std::vector<std::string> ids;
    /// The most bytes the script may take.
    size_t budget = 0;
};

/// `count` copies of the statement joined by "; ".
std::string RepeatedStatement(const std::string& statement, size_t count);

/// A level script: one statement, calls nested into each other, a statement repeated, a
/// timer that re-arms itself (often reading a file each time), a variable holding a long value
/// used again and again, an element shown and hidden for ever, or a few of these in a row.
/// Never longer than the budget (empty when nothing fits).
std::string MakeScript(CFuzzRandom& random, const CScriptContext& context);
} // namespace fuzz
