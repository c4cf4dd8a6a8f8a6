/*
 * Sets up what the fuzz targets share: a temporary program folder, a per-input folder made from
 * it, files and packs written into it, headless SDL graphics whose factory makes pictures in
 * memory, and a game clock that moves only when told. The program folder and the resource archive
 * go together: each step that switches the folder or writes a pack calls
 * CResourceArchive::DeleteSingleton, so that the archive is rebuilt over what the folder now
 * holds. Process-wide pieces are function statics, made on the first call and reused after it.
 * CInputProgramFolder links the files of the shared folder, so packs and repository files must be
 * written before one is made.
 */
#include "fuzz/fuzzsupport.h"

#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/input/cplaybackmouse.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"

#include "tests/support/packbytes.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fuzz
{
namespace
{
// The mode set over the dummy video driver in CHeadlessGraphics.
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;
constexpr int ScreenBits = 16;

// The size test comes first so that the subtraction cannot wrap: "ab" against "png" answers false
// without comparing.
bool EndsWith(const std::string& text, const char* ending)
{
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// The game's factory, with pictures made in memory instead of decoded from the packs.
class CFuzzGfxFactory : public tulk::CGfxFactorySDL
{
public:
    // Tries four sources in order: a pack the archive holds bytes for, the null image for a name
    // not ending in "png" or "jpg", the texture manager's surface already made under that name,
    // and a new striped picture.
    tulk::CGfxSurface* LoadImage(const std::string& fileName, const tulk::CColor& colorKey) override
    {
        // A picture the target packed is read and decoded as the game does it, so that what a
        // level makes of it (many names of one big picture) costs what it costs in the game.
        const std::string path = ImagePath(fileName);
        if (!path.empty() && tulk::GetResourceArchive().GetSize(path))
            return tulk::CGfxFactorySDL::LoadImage(fileName, colorKey);
        if (!EndsWith(fileName, "png") && !EndsWith(fileName, "jpg"))
            return tulk::GetNullImage();
        tulk::CTextureManager& textures = tulk::GetTextureManager();
        // A name loaded again shares the one SDL surface made the first time; an entry without a
        // surface gives the null image.
        if (textures.HasEntry(fileName))
        {
            SDL_Surface* shared = textures.GetPointer(fileName);
            return shared ? new tulk::CGfxSurfaceSDL(shared, colorKey, fileName) : tulk::GetNullImage();
        }
        // Sizes come from the name's length, so widths run from 8 to 47 and heights from 6 to 28:
        // a 20-character name gives 28 by 26.
        SDL_Surface* picture = MakePicture(int(8 + fileName.size() % 40), int(6 + fileName.size() % 23));
        if (!picture)
            return tulk::GetNullImage();
        // Registered before it is wrapped, so the next load of this name takes the shared branch
        // above.
        textures.AddNew(fileName, picture);
        return new tulk::CGfxSurfaceSDL(picture, colorKey, fileName);
    }

private:
    /// Stripes of opaque white, half-transparent grey and the colour key, so masks, tints and
    /// keyed blits all meet every kind of pixel.
    static SDL_Surface* MakePicture(int width, int height)
    {
        // 32 bits with an alpha mask, so each pixel keeps its own alpha and the grey stripe stays
        // half transparent.
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00,
                                                    0x000000ff, 0xff000000);
        if (!picture)
            return nullptr;
        const Uint32 colors[] = {SDL_MapRGBA(picture->format, 255, 255, 255, 255),
                                 SDL_MapRGBA(picture->format, 128, 128, 128, 128),
                                 SDL_MapRGBA(picture->format, 255, 0, 255, 255)};
        // Column x takes colors[x % 3], so every picture at least 3 pixels wide holds all three
        // kinds of pixel.
        for (int x = 0; x < width; ++x)
        {
            SDL_Rect column{Sint16(x), 0, 1, Uint16(height)};
            SDL_FillRect(picture, &column, colors[x % 3]);
        }
        return picture;
    }
};

struct CHeadlessGraphics
{
    // The driver variables are set before SDL_Init so that the dummy drivers are picked, and the
    // video mode is set before its surface is handed to the screen.
    CHeadlessGraphics()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenBits, SDL_SWSURFACE);
        // As the graphics task: sprites draw over a full repaint every frame.
        tulk::CSprite::SetBackgroundBuffers(false);
        // The factory is a member, so the pointer given here stays valid for as long as this
        // object lives.
        tulk::Gfx::SetFactory(&factory);
        screen = std::make_unique<tulk::CGfxScreenSDL>();
        screen->SetVideoSurface(SDL_GetVideoSurface());
        tulk::Gfx::SetScreen(screen.get());
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    }

    CFuzzGfxFactory factory;
    std::unique_ptr<tulk::CGfxScreenSDL> screen;
};

struct CProgramFolder
{
    CProgramFolder()
    {
        // In memory where the system offers it: every input is written to a file, and a busy
        // disk could stall one write past the per-input time limit.
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        // mkdtemp fills the XXXXXX in place; when it fails, path keeps ".", so the program folder
        // becomes the current folder.
        std::string pattern = (base / "skribo_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        tulk::SetProgramFolder(path);
        tulk::CResourceArchive::DeleteSingleton();
    }
    // Runs at normal process exit for the static in UseTemporaryProgramFolder; errors are ignored.
    ~CProgramFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path = ".";
};
} // namespace

const std::string& UseTemporaryProgramFolder()
{
    static CProgramFolder folder;
    return folder.path;
}

// The name is taken relative to the program folder of the moment, so inside a CInputProgramFolder
// it lands in the input's own folder; it may hold subfolders, which are made first.
std::string WriteProgramFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(tulk::GetProgramFolder()) / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void WriteDataPack(const std::string& packName, const std::vector<std::string>& files)
{
    std::vector<tulk::CPackFile> packed;
    for (const std::string& name : files)
    {
        // Each file is read from the repository by its name and packed under that same name.
        std::ifstream file(std::filesystem::path(SKRIBO_SOURCE_DIR) / name, std::ios::binary);
        packed.push_back({name, std::string(std::istreambuf_iterator<char>(file), {})});
    }
    const std::string bytes = tulk::MakePackBytes(packed);
    WriteProgramFile(packName, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Without this the archive would keep the listing it had before the pack was written.
    tulk::CResourceArchive::DeleteSingleton();
}

void CopyRepositoryFile(const std::string& from, const std::string& to)
{
    std::ifstream file(std::filesystem::path(SKRIBO_SOURCE_DIR) / from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    WriteProgramFile(to, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void StartHeadlessGraphics()
{
    // Never deleted: the graphics live as long as the process, as in the game.
    static CHeadlessGraphics* graphics = new CHeadlessGraphics;
    (void)graphics;
}

// Due timed tasks run before the tweens and the screen layer, so what they change is drawn in the
// same frame.
void DrawFrame(uint32_t timeMs, bool whole)
{
    tulk::RunDueTimedTasks();
    tulk::GetTweenUpdater().Update(timeMs);
    if (whole)
        tulk::GetScreenLayer()->RequestFullRedraw();
    tulk::GetScreenLayer()->Update();
}

// The holder takes ownership of the playback clock, which starts at the current game time so that
// game time does not jump back.
CFuzzGameClock::CFuzzGameClock() : myClock(new tulk::CPlaybackClock), myHolder(myClock)
{
    myClock->SetTime(tulk::GetGameTime());
    tulk::SetGameClockSource(myHolder);
}

CFuzzGameClock::~CFuzzGameClock()
{
    tulk::RestoreGameClockSource(myClock);
}

void CFuzzGameClock::Advance(uint32_t milliseconds)
{
    // The sum is unsigned 32-bit, so it wraps past UINT32_MAX.
    myClock->SetTime(myClock->GetTime() + milliseconds);
}

uint32_t CFuzzGameClock::Now() const
{
    return myClock->GetTime();
}

CInputProgramFolder::CInputProgramFolder()
{
    namespace fs = std::filesystem;
    // Counts inputs in this process, so each folder gets a fresh name such as "<shared>-input3".
    static unsigned inputs = 0;
    const fs::path shared = UseTemporaryProgramFolder();
    myPath = shared.string() + "-input" + std::to_string(++inputs);
    std::error_code ignored;
    // Clears anything left under that name before the copy is made.
    fs::remove_all(myPath, ignored);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shared, ignored))
    {
        const fs::path target = myPath / fs::relative(entry.path(), shared);
        fs::create_directories(target.parent_path(), ignored);
        // A link where the file system allows one (the folder lies in memory): no copying.
        if (entry.is_regular_file() && !fs::exists(target))
        {
            std::error_code linked;
            // When a hard link fails (for instance across file systems), the file is copied
            // instead.
            fs::create_hard_link(entry.path(), target, linked);
            if (linked)
                fs::copy_file(entry.path(), target, ignored);
        }
    }
    // Makes the folder even when the shared folder held no files.
    fs::create_directories(myPath, ignored);
    tulk::SetProgramFolder(myPath.string());
    tulk::CResourceArchive::DeleteSingleton();
    // The current folder is saved before it moves, so the destructor can restore it.
    myFormerCurrent = fs::current_path(ignored);
    fs::current_path(myPath, ignored);
}

// Undoes the constructor in reverse: current folder, program folder and archive, then the input's
// folder is removed.
CInputProgramFolder::~CInputProgramFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(myFormerCurrent, ignored);
    tulk::SetProgramFolder(UseTemporaryProgramFolder());
    tulk::CResourceArchive::DeleteSingleton();
    std::filesystem::remove_all(myPath, ignored);
}
} // namespace fuzz
