#include "tulk/gfx/cgfxfactorysdl.h"

#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/ctypedvalue.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tulk
{
namespace
{
/// The display's own layout (with alpha when asked): what blits fastest. Without a video
/// mode, or when the copy is refused, the surface stays as made.
SDL_Surface* ToDisplayFormat(SDL_Surface* surface, bool withAlpha)
{
    // Asked first: after a failed start of SDL's video the conversion reads a missing display.
    if (!SDL_GetVideoSurface())
        return surface;
    SdlSurfacePtr converted = NewDisplayFormatCopy(surface, withAlpha);
    if (!converted)
        return surface;
    SDL_FreeSurface(surface);
    return converted.release();
}

/// The picture's size as the header of a PNG file (its first chunk) gives it; none for other
/// formats, and for sides past the 2^31 - 1 pixels a PNG file may have.
std::optional<CPictureSize> PngHeaderSize(const std::string& bytes)
{
    constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, Signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const auto bigEndian32 = [&bytes](size_t at)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | uint8_t(bytes[at + i]);
        return value;
    };
    const uint32_t width = bigEndian32(16);
    const uint32_t height = bigEndian32(20);
    constexpr uint32_t LongestSide = 0x7fffffff;
    if (width > LongestSide || height > LongestSide)
        return std::nullopt;
    return CPictureSize{width, height};
}

/// Decodes an image file held in memory, its format told by its signature, into the display's
/// layout; none when no decoder reads it.
SDL_Surface* DecodeImage(const std::string& bytes)
{
    if (bytes.empty())
        return nullptr;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!memory)
        return nullptr;
    SDL_Surface* decoded = IMG_Load_RW(memory, 1);
    if (!decoded)
        return nullptr;
    return ToDisplayFormat(decoded, decoded->format->BytesPerPixel == 4);
}

std::string BufferName(const SDL_Surface* surface)
{
    char address[32];
    std::snprintf(address, sizeof(address), "%p", static_cast<const void*>(surface));
    return std::string("[buf_img]_") + address;
}
} // namespace

SDL_Surface* CGfxFactorySDL::NewScreenLikeSurface(int width, int height, bool withAlpha)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const SDL_Surface* screen = GetDisplayPanel().GetScreenSurface();
    if (!screen)
        return NewSdlSurface(width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000).release();
    const SDL_PixelFormat* f = screen->format;
    // The display's layout is learnt from one pixel: converting the whole new surface would
    // only turn zeros into zeros (or opaque black, which every caller paints over), and takes
    // tens of milliseconds for a screen-sized buffer.
    SDL_Surface* model =
        NewSdlSurface(1, 1, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask).release();
    model = model ? ToDisplayFormat(model, withAlpha) : nullptr;
    if (!model)
        return nullptr;
    const SDL_PixelFormat* m = model->format;
    SDL_Surface* surface = nullptr;
    if (!m->palette)
    {
        surface =
            NewSdlSurface(width, height, m->BitsPerPixel, m->Rmask, m->Gmask, m->Bmask, m->Amask).release();
        if (surface && (model->flags & SDL_SRCALPHA))
            SDL_SetAlpha(surface, model->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), m->alpha);
    }
    else
    {
        surface =
            NewSdlSurface(width, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask).release();
        surface = surface ? ToDisplayFormat(surface, withAlpha) : nullptr;
        // The conversion paints the palette's first colour, opaque, where the pixels were 0.
        if (surface && withAlpha)
            SDL_FillRect(surface, nullptr, 0);
    }
    SDL_FreeSurface(model);
    return surface;
}

CGfxSurface* CGfxFactorySDL::Register(CGfxSurfaceSDL* surface)
{
    GetTextureManager().AddNew(BufferName(surface->GetSDLSurface()), surface->GetSDLSurface());
    return surface;
}

CGfxSurface* CGfxFactorySDL::NewBuffer(int width, int height, int alpha)
{
    SDL_Surface* surface = NewScreenLikeSurface(width, height, true);
    if (!surface)
        return GetNullImage();
    // Its pixels are 0 already: transparent black, as a drawing's picture starts, is not
    // written again over pictures that hold up to 32 MB.
    const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, Uint8(std::clamp(alpha, 0, 255)));
    return Register(black == 0 ? new CGfxSurfaceSDL(surface) : new CGfxSurfaceSDL(surface, alpha));
}

CGfxSurface* CGfxFactorySDL::NewColorKeyedBuffer(int width, int height, const CColor& colorKey)
{
    SDL_Surface* surface = NewScreenLikeSurface(width, height, false);
    return surface ? Register(new CGfxSurfaceSDL(surface, colorKey, std::string())) : GetNullImage();
}

CGfxSurface* CGfxFactorySDL::NewClearBuffer(int width, int height)
{
    SDL_Surface* surface = NewScreenLikeSurface(width, height, true);
    if (!surface)
        return GetNullImage();
    auto* buffer = new CGfxSurfaceSDL(surface);
    buffer->SetParameter(CGfxSurfaceSDL::ParamRawCopy, CTypedValue(true));
    return Register(buffer);
}

std::string CGfxFactorySDL::ImagePath(const std::string& fileName)
{
    std::string path = IsAbsolutePath(fileName) ? fileName : JoinPath(GetProgramFolder(), fileName);
    if (path.size() <= 3)
        return std::string();
    if (path.compare(path.size() - 3, 3, "jpg") == 0)
        path.replace(path.size() - 3, 3, "png");
    return path;
}

std::string CGfxFactorySDL::ReadPackedImage(const std::string& path)
{
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path);
    if (!stream || !stream->IsGood())
        return std::string();
    return stream->ReadAll();
}

std::string CGfxFactorySDL::ImageFile(const std::string& fileName)
{
    const std::string path = ImagePath(fileName);
    return path.empty() ? std::string() : GetPackEntryName(path);
}

CGfxSurface* CGfxFactorySDL::ShareHeldImage(const std::string& file, const std::string& fileName,
                                            const CColor& colorKey)
{
    CTextureManager& textures = GetTextureManager();
    SDL_Surface* shared = textures.GetPointer(file);
    if (!shared)
        return GetNullImage();
    return new CGfxSurfaceSDL(shared, colorKey, fileName);
}

CGfxSurface* CGfxFactorySDL::LoadImage(const std::string& fileName, const CColor& colorKey)
{
    // Held pictures are found by the file the name resolves to: the packs ignore case and
    // accept either slash, so one picture has many names, and each used to be decoded anew.
    const std::string file = ImageFile(fileName);
    if (!file.empty() && GetTextureManager().HasEntry(file))
        return ShareHeldImage(file, fileName, colorKey);
    const std::shared_ptr<CPictureAccount>& account = CPictureAccount::GetCurrent();
    const std::string path = ImagePath(fileName);
    std::optional<std::string> bytes;
    const auto read = [&]() -> const std::string&
    {
        if (!bytes)
            bytes = file.empty() ? std::string() : ReadPackedImage(path);
        return *bytes;
    };
    SdlSurfacePtr image;
    CPictureCharge charge;
    const auto picture = [&fileName] { return "the picture '" + fileName + "'"; };
    // A PNG file's header tells its size: a picture the account refuses is not decoded, nor one
    // the work it is read for may not take (the decoder makes it in one block).
    const std::optional<CPictureSize> header = file.empty() ? std::nullopt : PngHeaderSize(read());
    if (header && !charge.Take(account, CPictureAccount::Held, header->Area(), picture, file))
        return GetNullImage();
    if (header && IsWorkStopped(SdlSurfaceBytes(header->width, header->height, 4)))
        return GetNullImage();
    image.reset(DecodeImage(read()));
    if (!image)
    {
        LogLine(LogError, "CGfxFactorySDL::LoadImage() - Couldn't load image file: " + fileName);
        return GetNullImage();
    }
    // Other formats, and a picture larger than its header said, are charged as decoded.
    const int64_t pixels = int64_t(image->w) * image->h;
    if (account && !file.empty() && charge.GetPixels() != pixels &&
        !charge.Take(account, CPictureAccount::Held, pixels, picture, file))
        return GetNullImage();
    GetTextureManager().AddNew(file, image.get(), std::move(charge));
    return new CGfxSurfaceSDL(image.release(), colorKey, path);
}

CGfxSurface* CGfxFactorySDL::WrapSurface(CGfxSurface* surface)
{
    if (!surface || surface->IsStatic() || surface->IsNull() || surface->GetKind() != 1)
        return GetNullImage();
    auto* from = static_cast<CGfxSurfaceSDL*>(surface);
    SDL_Surface* image = from->GetSDLSurface();
    if (!image)
        return GetNullImage();
    if (!GetTextureManager().AddReference(image))
        return surface->Clone();
    auto* wrapped = new CGfxSurfaceSDL(image);
    wrapped->SetRect(from->GetRect());
    if (from->IsRawCopy())
        wrapped->SetParameter(CGfxSurfaceSDL::ParamRawCopy, CTypedValue(true));
    return wrapped;
}

void CGfxFactorySDL::FreeImage(CGfxSurface* surface)
{
    DeleteSurface(surface);
}
} // namespace tulk
