/*
 * Builds rmdpack's pack and depfile. CollectFiles walks a folder, names each regular file by its
 * lower-case path relative to a base folder, rejects names that are too long, lie outside the base
 * or differ only in case, and records every folder it sees. WritePack writes an index of
 * fixed-size entries, then the file bytes in the same order, first to a .partial file that
 * replaces the pack only once complete. MakeDepfile lists the pack as a make target that depends
 * on those folders and files.
 */
#include "tools/rmdpack/rmdpackwriter.h"

#include "tulk/util/cresourcearchive.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>

namespace rmdpack
{
namespace
{
namespace fs = std::filesystem;

// Offsets and sizes are stored in 32 bits, so the whole pack must stay within that range.
constexpr uint64_t MaxPackBytes = std::numeric_limits<uint32_t>::max();

// generic_string separates parts with /, and each byte is lowered as unsigned char so bytes above
// 127 never reach tolower as negative values; Data/Map/A.XML becomes data/map/a.xml.
std::string EntryName(const fs::path& relative)
{
    std::string name = relative.generic_string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Stores value low byte first at at to at + 3, so 0x01020304 becomes the bytes 04 03 02 01; bytes
// must already be that long.
void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

std::string EscapeForDepfile(const std::string& path)
{
    std::string escaped;
    for (const char c : path)
    {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

/// Appends a file's bytes (streaming an empty file would mark the output as failed).
void CopyInto(std::ofstream& out, const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char buffer[1 << 16];
    // The last read fails on a short final chunk, but gcount still holds its length, so those
    // bytes are written before the loop ends.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
        out.write(buffer, in.gcount());
}

bool CheckName(const std::string& name, std::string& error)
{
    // The name is copied into a zero-filled field of PackNameBytes, so at most PackNameBytes - 1
    // bytes fit and a zero byte always follows.
    if (name.size() >= tulk::PackNameBytes)
    {
        error = "name '" + name + "' has " + std::to_string(name.size()) +
                " bytes; a pack entry holds at most " + std::to_string(tulk::PackNameBytes - 1);
        return false;
    }
    // A file outside base gets a relative name that climbs with ../ or starts with /, and such
    // names are refused.
    if (name.empty() || name.compare(0, 3, "../") == 0 || name.front() == '/')
    {
        error = "'" + name +
                "' is not inside the current folder; run rmdpack from the folder the program reads from";
        return false;
    }
    return true;
}
} // namespace

bool CollectFiles(const fs::path& folder, const fs::path& base, std::vector<PackInput>& files,
                  std::vector<fs::path>& folders, std::string& error)
{
    std::error_code failure;
    if (!fs::is_directory(folder, failure))
    {
        error = "'" + folder.string() + "' is not a folder";
        return false;
    }
    // The folder and every subfolder are recorded as depfile prerequisites.
    folders.push_back(fs::absolute(folder));
    // The error_code overloads end the walk at the first listing failure instead of throwing; the
    // check after the loop reports it.
    for (fs::recursive_directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure))
    {
        if (it->is_directory())
        {
            folders.push_back(fs::absolute(it->path()));
            continue;
        }
        if (!it->is_regular_file())
            continue;
        // Names are relative to base, not to folder, so the entry name includes the path from base
        // down to the file.
        PackInput input{EntryName(fs::relative(fs::absolute(it->path()), fs::absolute(base))), it->path()};
        if (!CheckName(input.name, error))
            return false;
        files.push_back(std::move(input));
    }
    if (failure)
    {
        error = "cannot list '" + folder.string() + "': " + failure.message();
        return false;
    }
    // Sorting puts names that collide after lower-casing side by side, so Map.xml and map.xml are
    // caught as a pair; it also fixes the entry order.
    std::sort(files.begin(), files.end(),
              [](const PackInput& a, const PackInput& b) { return a.name < b.name; });
    const auto twin = std::adjacent_find(
        files.begin(), files.end(), [](const PackInput& a, const PackInput& b) { return a.name == b.name; });
    if (twin != files.end())
    {
        error = "'" + twin->file.string() + "' and '" + (twin + 1)->file.string() +
                "' differ only in case; the program could not tell them apart";
        return false;
    }
    return true;
}

bool WritePack(const fs::path& pack, const std::vector<PackInput>& files, std::string& error)
{
    // Index layout: a file count, then per file the name, its data offset and its size, each
    // number little-endian in 32 bits; the zero fill ends names shorter than the field.
    std::string index(tulk::PackCountBytes + tulk::PackEntryBytes * files.size(), '\0');
    PutLittleEndian32(index, 0, static_cast<uint32_t>(files.size()));
    // Data starts right after the index: with an index of H bytes and files of 10 and 20 bytes,
    // the offsets are H and H + 10 and offset ends at H + 30, the expected pack length.
    uint64_t offset = index.size();
    for (size_t i = 0; i < files.size(); ++i)
    {
        std::error_code failure;
        const uint64_t size = fs::file_size(files[i].file, failure);
        // The limit is checked before adding, so no offset or size stored below can wrap in 32
        // bits.
        if (failure || offset + size > MaxPackBytes)
        {
            error = failure ? "cannot read '" + files[i].file.string() + "'" : "the pack would pass 4 GiB";
            return false;
        }
        const size_t entry = tulk::PackCountBytes + tulk::PackEntryBytes * i;
        files[i].name.copy(&index[entry], files[i].name.size());
        PutLittleEndian32(index, entry + tulk::PackNameBytes, static_cast<uint32_t>(offset));
        PutLittleEndian32(index, entry + tulk::PackNameBytes + 4, static_cast<uint32_t>(size));
        offset += size;
    }

    // Writing to a separate file keeps a failure from leaving a half-written pack under the real
    // name.
    const fs::path temporary = pack.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(index.data(), static_cast<std::streamsize>(index.size()));
        for (const PackInput& input : files)
            CopyInto(out, input.file);
        out.flush();
        // Flushing first brings buffered write errors into the stream state; comparing tellp with
        // offset catches a copy whose length differs from the sizes measured for the index.
        if (!out || static_cast<uint64_t>(out.tellp()) != offset)
        {
            error = "cannot write '" + temporary.string() + "'";
            fs::remove(temporary);
            return false;
        }
    }
    std::error_code failure;
    // The inner block has closed the stream, so the finished file can now be renamed over the
    // pack.
    fs::rename(temporary, pack, failure);
    if (failure)
    {
        error = "cannot replace '" + pack.string() + "': " + failure.message();
        fs::remove(temporary, failure);
        return false;
    }
    return true;
}

std::string MakeDepfile(const fs::path& pack, const std::vector<PackInput>& files,
                        const std::vector<fs::path>& folders)
{
    // Make syntax: the pack is the target, and each folder and file follows on its own continued
    // line, files as absolute paths.
    std::string text = EscapeForDepfile(pack.string()) + ":";
    for (const fs::path& folder : folders)
        text += " \\\n  " + EscapeForDepfile(folder.string());
    for (const PackInput& input : files)
        text += " \\\n  " + EscapeForDepfile(fs::absolute(input.file).string());
    return text + "\n";
}
} // namespace rmdpack
