// Design note. A level picture's reader inflates its compressed text chunks (zTXt, iTXt) inside
// libpng, before any check of ours sees a key or a size: 8 KB of a file become 8 MB, and a
// hundred such chunks gigabytes. Byte mutations of our pictures almost never build them: every
// chunk carries a checksum of its bytes (libpng drops an ancillary chunk whose checksum is
// wrong, so nothing in it is reached), a changed byte breaks a compressed stream, and a
// thousand copies of a chunk take a thousand edits that all agree. So this mutator reads the
// input as its list of chunks and edits it with whole chunks, writing every checksum anew, one
// to three edits a call:
//  - texts are added, compressed or plain, under a key the reader looks for or another, each
//    one letter many times over: small, or up to and just past the 8 MB the reader takes for
//    one chunk; in front of the image data or behind it; once, or up to past the 1,000
//    chunks the reader keeps;
//  - a chunk is repeated, dropped, or moved to the other side of the image data;
//  - a text is changed: its key, its kind (plain, zTXt, iTXt), its letters, or its compressed
//    stream cut short, followed by more bytes or given another method;
//  - the level text is replaced by what the level mutator makes of it, in a text of any kind,
//    and the checksum beside it mostly made to match, so that the level's parse is reached.
// Counts and sizes are drawn over orders of magnitude or taken as large as fit, as in the
// level mutator; an edit that overflows the size is tried again smaller. Input that is no PNG
// starts a fresh small level picture. One call in sixteen is libFuzzer's own byte mutation.
// Rejected: generating whole pictures every time (it forgets what coverage found), and leaving
// chunk checksums to the byte mutation (no compressed text would ever be read).
#include "fuzz/levelpngmutator.h"

#include "fuzz/levelvocabulary.h"
#include "tulk/util/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fuzz
{
namespace
{
constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t SignatureBytes = 8;
/// What a chunk adds to its data: its length, type and checksum.
constexpr size_t ChunkFrameBytes = 12;
/// The most texts one edit adds or copies: past the 1,000 ancillary chunks the reader keeps.
constexpr size_t MostTexts = 1100;
/// The memory the reader allows one chunk, a compressed text inflated (MaxPngChunkBytes).
constexpr size_t ChunkLimitBytes = size_t(8) << 20;
/// Texts longer than this are edited as their compressed stream, not inflated.
constexpr size_t MostEditedTextBytes = size_t(64) << 10;
/// The longest level text given to the level mutator: a level file's 1 MB.
constexpr size_t MostLevelTextBytes = size_t(1) << 20;

constexpr const char* LevelKey = "SkriboLevel";
constexpr const char* ChecksumKey = "Checksum";
const char* const Keys[] = {LevelKey, ChecksumKey, "Version", "WebId", "LodePNG", "Comment", "Software"};

struct CChunk
{
    std::string type;
    std::string data;
};

enum class TextKind
{
    Plain,
    Compressed,
    International,
    InternationalCompressed,
};

/// A text chunk read: `whole` when its text was inflated to its end within the limit asked.
struct CText
{
    std::string key;
    TextKind kind = TextKind::Plain;
    std::string text;
    bool whole = true;
};

bool IsText(const CChunk& chunk)
{
    return chunk.type == "tEXt" || chunk.type == "zTXt" || chunk.type == "iTXt";
}

bool IsCritical(const CChunk& chunk)
{
    return chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND";
}

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

void AppendBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift & 0xff);
}

/// The chunks after the signature, up to the first that runs past the end; none when the bytes
/// hold no signature or do not begin with a header.
std::optional<std::vector<CChunk>> ReadChunks(const uint8_t* data, size_t size)
{
    if (size < SignatureBytes || std::memcmp(data, Signature, SignatureBytes) != 0)
        return std::nullopt;
    std::vector<CChunk> chunks;
    for (size_t at = SignatureBytes; size - at >= ChunkFrameBytes;)
    {
        const size_t length = ReadBigEndian(data + at);
        if (length > size - at - ChunkFrameBytes)
            break;
        const char* bytes = reinterpret_cast<const char*>(data + at);
        chunks.push_back({std::string(bytes + 4, 4), std::string(bytes + 8, length)});
        at += ChunkFrameBytes + length;
    }
    if (chunks.empty() || chunks.front().type != "IHDR")
        return std::nullopt;
    return chunks;
}

size_t ChunksSize(const std::vector<CChunk>& chunks)
{
    size_t size = SignatureBytes;
    for (const CChunk& chunk : chunks)
        size += ChunkFrameBytes + chunk.data.size();
    return size;
}

std::string WriteChunks(const std::vector<CChunk>& chunks)
{
    std::string out(Signature, SignatureBytes);
    out.reserve(ChunksSize(chunks));
    for (const CChunk& chunk : chunks)
    {
        AppendBigEndian(out, uint32_t(chunk.data.size()));
        const size_t start = out.size();
        out += chunk.type + chunk.data;
        AppendBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                                            uInt(out.size() - start))));
    }
    return out;
}

/// The text as a zlib stream. Long texts, one letter many times over as this mutator makes
/// them, take the run-length strategy: as small, and fast for 8 MB.
std::string Deflate(const std::string& text)
{
    z_stream stream{};
    const int strategy = text.size() > MostEditedTextBytes ? Z_RLE : Z_DEFAULT_STRATEGY;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        return std::string();
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

/// The stream inflated, at most `most` bytes; `whole` tells whether it ended within them.
std::string Inflate(const std::string& stream, size_t most, bool& whole)
{
    z_stream inflater{};
    whole = false;
    if (inflateInit(&inflater) != Z_OK)
        return std::string();
    std::string out(most + 1, '\0');
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = uInt(stream.size());
    inflater.next_out = reinterpret_cast<Bytef*>(&out[0]);
    inflater.avail_out = uInt(out.size());
    whole = inflate(&inflater, Z_FINISH) == Z_STREAM_END && inflater.total_out <= most;
    out.resize(std::min<size_t>(inflater.total_out, most));
    inflateEnd(&inflater);
    return out;
}

/// The text chunk read, its text inflated up to `most` bytes; none for another chunk or one
/// without a key's end.
std::optional<CText> ReadText(const CChunk& chunk, size_t most)
{
    const size_t keyEnd = chunk.data.find('\0');
    if (!IsText(chunk) || keyEnd == std::string::npos)
        return std::nullopt;
    CText text{chunk.data.substr(0, keyEnd), TextKind::Plain, {}, true};
    std::string rest = chunk.data.substr(keyEnd + 1);
    bool compressed = false;
    if (chunk.type == "zTXt")
    {
        text.kind = TextKind::Compressed;
        rest = rest.empty() ? rest : rest.substr(1);
        compressed = true;
    }
    else if (chunk.type == "iTXt")
    {
        compressed = !rest.empty() && rest[0] != 0;
        text.kind = compressed ? TextKind::InternationalCompressed : TextKind::International;
        // The flag and method, then the language and the translated key, each ended by a zero.
        size_t at = std::min<size_t>(2, rest.size());
        for (int field = 0; field < 2 && at < rest.size(); ++field)
            at = std::min(rest.size(), rest.find('\0', at) + 1);
        rest = rest.substr(std::min(at, rest.size()));
    }
    if (!compressed)
    {
        text.whole = rest.size() <= most;
        text.text = rest.substr(0, most);
        return text;
    }
    text.text = Inflate(rest, most, text.whole);
    return text;
}

bool IsCompressed(TextKind kind)
{
    return kind == TextKind::Compressed || kind == TextKind::InternationalCompressed;
}

/// A text chunk of the kind holding `stored`: the text, or its zlib stream for a compressed kind.
CChunk TextChunk(const std::string& key, TextKind kind, const std::string& stored)
{
    switch (kind)
    {
    case TextKind::Plain:
        return {"tEXt", key + '\0' + stored};
    case TextKind::Compressed:
        return {"zTXt", key + '\0' + '\0' + stored};
    case TextKind::International:
        return {"iTXt", key + '\0' + '\0' + '\0' + '\0' + '\0' + stored};
    default:
        return {"iTXt", key + '\0' + '\1' + '\0' + '\0' + '\0' + stored};
    }
}

CChunk WriteText(const CText& text)
{
    return TextChunk(text.key, text.kind, IsCompressed(text.kind) ? Deflate(text.text) : text.text);
}

/// `count` times the letter as a zlib stream. Streams of long texts are kept: the mutator
/// makes texts of the same few lengths near the reader's limit again and again.
const std::string& DeflatedLetters(char letter, size_t count)
{
    static std::map<std::pair<char, size_t>, std::string> kept;
    constexpr size_t MostKept = 64;
    const auto key = std::make_pair(letter, count);
    auto found = kept.find(key);
    if (found != kept.end())
        return found->second;
    if (kept.size() >= MostKept)
        kept.clear();
    return kept.emplace(key, Deflate(std::string(count, letter))).first->second;
}

/// A small level picture: one pixel, an empty level and its checksum.
std::vector<CChunk> FreshPicture()
{
    std::string header;
    AppendBigEndian(header, 1);
    AppendBigEndian(header, 1);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    const std::string level = "<Level version=\"1.7.0\"/>";
    return {{"IHDR", header},
            {"IDAT", Deflate(std::string(5, '\0'))},
            WriteText({LevelKey, TextKind::Plain, level, true}),
            WriteText({ChecksumKey, TextKind::Plain, tulk::ComputeStringChecksum(level), true}),
            WriteText({"Version", TextKind::Plain, "1.0.0", true}),
            {"IEND", ""}};
}

/// How many of an item fit the room: half the time as many as may be, else spread over
/// orders of magnitude; none when not one fits.
size_t ChunksThatFit(CFuzzRandom& random, size_t most, size_t room, size_t itemBytes)
{
    const size_t fit = std::min(most, room / std::max<size_t>(1, itemBytes));
    return fit == 0 ? 0 : random.OneIn(2) ? fit : random.Magnitude(fit);
}

/// One edit of a picture's chunks with room for `budget` more bytes.
class CPictureEdit
{
public:
    CPictureEdit(CFuzzRandom& random, std::vector<CChunk>& chunks, size_t budget, ByteMutation bytes)
        : myRandom(random), myChunks(chunks), myBudget(budget), myBytes(bytes)
    {
    }

    void Any()
    {
        const uint32_t pick = myRandom.Below(100);
        if (pick < 35)
            AddTexts();
        else if (pick < 50)
            Repeat();
        else if (pick < 65)
            NewLevelText();
        else if (pick < 85)
            EditText();
        else
            DropOrMove();
    }

private:
    size_t IndexOf(const char* type, bool last) const
    {
        size_t found = myChunks.size();
        for (size_t i = 0; i < myChunks.size(); ++i)
            if (myChunks[i].type == type && (last || found == myChunks.size()))
                found = i;
        return found;
    }

    /// Where a new chunk may stand: behind the header, in front of the image data, behind it,
    /// or in front of the end.
    size_t InsertionPoint() const
    {
        const size_t end = IndexOf("IEND", false);
        const size_t firstImage = std::min(IndexOf("IDAT", false), end);
        const size_t lastImage = IndexOf("IDAT", true);
        const size_t afterImage = lastImage == myChunks.size() ? end : lastImage + 1;
        const size_t points[] = {1, std::max<size_t>(1, firstImage), std::max<size_t>(1, afterImage),
                                 std::max<size_t>(1, end)};
        return std::min(myRandom.Pick(points), myChunks.size());
    }

    /// Chunks other than the header, image data and end, texts first when `texts`.
    std::vector<size_t> Ancillary(bool texts) const
    {
        std::vector<size_t> found;
        for (size_t i = 0; i < myChunks.size(); ++i)
            if (!IsCritical(myChunks[i]) && (!texts || IsText(myChunks[i])))
                found.push_back(i);
        return found;
    }

    TextKind PickKind()
    {
        static const TextKind kinds[] = {TextKind::Compressed,
                                         TextKind::Compressed,
                                         TextKind::InternationalCompressed,
                                         TextKind::InternationalCompressed,
                                         TextKind::Plain,
                                         TextKind::International};
        return myRandom.Pick(kinds);
    }

    std::string PickKey()
    {
        switch (myRandom.Below(12))
        {
        case 0:
            return std::string();
        case 1:
            return std::string(80, 'K');
        case 2:
            return Respell(myRandom.Pick(Keys), 4 * myRandom.Below(64));
        default:
            return myRandom.Pick(Keys);
        }
    }

    /// Letters of a new text: a few, or up to the reader's limit for a chunk and just past it.
    size_t TextBytes()
    {
        if (myRandom.OneIn(2))
            return myRandom.Magnitude(4096);
        static const size_t nearLimit[] = {ChunkLimitBytes - 256, ChunkLimitBytes - 256, ChunkLimitBytes - 16,
                                           ChunkLimitBytes, ChunkLimitBytes + 1};
        return myRandom.OneIn(4) ? myRandom.Magnitude(ChunkLimitBytes) : myRandom.Pick(nearLimit);
    }

    void Insert(size_t at, const CChunk& chunk, size_t count)
    {
        myChunks.insert(myChunks.begin() + std::ptrdiff_t(at), count, chunk);
    }

    void AddTexts()
    {
        const TextKind kind = PickKind();
        const std::string key = PickKey();
        const char letter = char('a' + myRandom.Below(26));
        const CChunk chunk = IsCompressed(kind)
                                 ? TextChunk(key, kind, DeflatedLetters(letter, TextBytes()))
                                 : TextChunk(key, kind, std::string(std::min(TextBytes(), myBudget), letter));
        Insert(InsertionPoint(), chunk,
               ChunksThatFit(myRandom, MostTexts, myBudget, ChunkFrameBytes + chunk.data.size()));
    }

    void Repeat()
    {
        std::vector<size_t> found = Ancillary(!myRandom.OneIn(4));
        if (found.empty())
            return AddTexts();
        const size_t index = myRandom.Pick(found);
        const CChunk chunk = myChunks[index];
        Insert(index + 1, chunk,
               ChunksThatFit(myRandom, MostTexts, myBudget, ChunkFrameBytes + chunk.data.size()));
    }

    void DropOrMove()
    {
        const std::vector<size_t> found = Ancillary(false);
        if (found.empty())
            return AddTexts();
        const size_t index = myRandom.Pick(found);
        const CChunk chunk = myChunks[index];
        myChunks.erase(myChunks.begin() + std::ptrdiff_t(index));
        if (myRandom.OneIn(2))
            Insert(InsertionPoint(), chunk, 1);
    }

    /// The text changed by libFuzzer's byte mutation, or else cut, doubled or given another
    /// letter.
    std::string Mutated(std::string text, size_t most)
    {
        if (myBytes)
        {
            const size_t used = std::max<size_t>(1, text.size());
            text.resize(used + std::min<size_t>(64, most));
            const size_t size = myBytes(reinterpret_cast<uint8_t*>(&text[0]), used, text.size());
            text.resize(std::min(size, text.size()));
            return text;
        }
        switch (myRandom.Below(3))
        {
        case 0:
            return text.substr(0, myRandom.Below(uint32_t(text.size() + 1)));
        case 1:
            return text.size() <= most ? text + text : text;
        default:
            if (!text.empty())
                text[myRandom.Below(uint32_t(text.size()))] = char(myRandom.Below(256));
            return text;
        }
    }

    void EditText()
    {
        const std::vector<size_t> found = Ancillary(true);
        if (found.empty())
            return AddTexts();
        CChunk& chunk = myChunks[myRandom.Pick(found)];
        std::optional<CText> text = ReadText(chunk, MostEditedTextBytes);
        if (!text || !text->whole || myRandom.OneIn(4))
        {
            // The stream as it stands: cut short, followed by more, or of another method.
            const size_t keyEnd = std::min(chunk.data.find('\0'), chunk.data.size());
            if (myRandom.OneIn(3) && keyEnd + 1 < chunk.data.size())
                chunk.data[keyEnd + 1] = char(myRandom.Below(3));
            else if (myRandom.OneIn(2))
                chunk.data.resize(keyEnd + myRandom.Below(uint32_t(chunk.data.size() - keyEnd + 1)));
            else
                chunk.data += Mutated("x", 64);
            return;
        }
        switch (myRandom.Below(3))
        {
        case 0:
            text->key = PickKey();
            break;
        case 1:
            text->kind = PickKind();
            break;
        default:
            text->text = Mutated(text->text, myBudget);
            break;
        }
        chunk = WriteText(*text);
    }

    /// The level text made anew by the level mutator, written in a text of any kind in place of
    /// the last one (or added), with the checksum of it mostly.
    void NewLevelText()
    {
        const size_t levelIndex = IndexOfText(LevelKey);
        std::optional<CText> level =
            levelIndex < myChunks.size() ? ReadText(myChunks[levelIndex], MostLevelTextBytes) : std::nullopt;
        std::string text = level && level->whole ? level->text : std::string("<Level version=\"1.7.0\"/>");
        const TextKind kind = PickKind();
        const size_t used = text.size();
        // A compressed level text may grow past the room: levels compress well.
        const size_t most = used + std::min(MostLevelTextBytes, IsCompressed(kind) ? 4 * myBudget : myBudget);
        text.resize(most);
        const size_t size = MutateLevel(reinterpret_cast<uint8_t*>(&text[0]), used, most,
                                        myRandom.Below(UINT32_MAX), myBytes);
        text.resize(std::min(size, most));
        const CChunk written = WriteText({LevelKey, kind, text, true});
        if (levelIndex < myChunks.size())
            myChunks[levelIndex] = written;
        else
            Insert(InsertionPoint(), written, 1);
        if (myRandom.OneIn(8))
            return;
        const CChunk checksum =
            WriteText({ChecksumKey, TextKind::Plain, tulk::ComputeStringChecksum(text), true});
        const size_t checksumIndex = IndexOfText(ChecksumKey);
        if (checksumIndex < myChunks.size())
            myChunks[checksumIndex] = checksum;
        else
            Insert(InsertionPoint(), checksum, 1);
    }

    /// The last text chunk of the key (the one the reader takes), or the end of the list.
    size_t IndexOfText(const std::string& key) const
    {
        size_t found = myChunks.size();
        for (size_t i = 0; i < myChunks.size(); ++i)
            if (IsText(myChunks[i]) && myChunks[i].data.compare(0, key.size() + 1, key + '\0') == 0)
                found = i;
        return found;
    }

    CFuzzRandom& myRandom;
    std::vector<CChunk>& myChunks;
    size_t myBudget;
    ByteMutation myBytes;
};

size_t PictureRoom(size_t maxSize, const std::vector<CChunk>& chunks)
{
    const size_t used = ChunksSize(chunks);
    return maxSize > used ? maxSize - used : 0;
}
} // namespace

size_t MutateLevelPicture(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutation bytes)
{
    CFuzzRandom random(seed);
    if (bytes && random.OneIn(16))
        return bytes(data, size, maxSize);
    std::optional<std::vector<CChunk>> read = ReadChunks(data, size);
    const std::vector<CChunk> picture = read && !random.OneIn(64) ? std::move(*read) : FreshPicture();
    // An edit too big for the room left is made again with an eighth of the room.
    size_t shrink = 1;
    for (int attempt = 0; attempt < 4; ++attempt, shrink *= 8)
    {
        std::vector<CChunk> edited = picture;
        const size_t edits = random.Magnitude(3);
        for (size_t i = 0; i < edits; ++i)
            CPictureEdit(random, edited, PictureRoom(maxSize, edited) / shrink, bytes).Any();
        const std::string written = WriteChunks(edited);
        if (written.size() <= maxSize)
        {
            std::memcpy(data, written.data(), written.size());
            return written.size();
        }
    }
    return bytes ? bytes(data, size, maxSize) : std::min(size, maxSize);
}
} // namespace fuzz
