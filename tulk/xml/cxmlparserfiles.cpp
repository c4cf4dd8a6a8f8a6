#include "tulk/xml/cxmlparser.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/xmlfilecheck.h"

// The reader's documents from files, packs and strings; the reading itself is cxmlparser.cpp.

namespace tulk
{
namespace
{
/// False when nothing was read. A missing file reads as empty without a word, as callers
/// probe for optional files; a folder or a device is never read (a device could not end).
bool ReadDiskFile(const std::string& path, std::string& data)
{
    switch (ReadWholeFile(ResolveProgramPath(path), data))
    {
    case FileReadResult::Read:
        return true;
    case FileReadResult::Missing:
        break;
    case FileReadResult::NotAFile:
        LogLine(LogWarning, "[WARNING] XML file '" + path + "' is not a file; nothing is read");
        break;
    case FileReadResult::Failed:
        LogLine(LogWarning, "[WARNING] XML file '" + path + "' cannot be read");
        break;
    case FileReadResult::Stopped:
        // The work's owner ends it and says why.
        break;
    }
    return false;
}

void ReadPackedFile(const std::string& path, std::string& data)
{
    if (std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path))
        data = stream->ReadAll();
}

/// A loose file that shadows its pack's copy; false when there is none, or when it is damaged
/// and the pack holds the file (logged, the damaged file kept beside), so the packed copy is
/// read instead.
bool ReadLooseFirstFile(const std::string& path, std::string& data)
{
    if (!ReadDiskFile(path, data))
        return false;
    if (IsCompleteXmlText(data) || !GetResourceArchive().Open(path))
        return true;
    std::string error;
    const std::string copy = KeepDamagedCopy(path, data, error);
    LogLine(LogError, "[ERROR] '" + path + "' in the program folder is damaged (its root element is missing or "
                                           "never closes); " +
                          (copy.empty() ? "no copy of it can be kept (" + error + ")" : "it is kept as '" + copy + "'") +
                          " and the packed copy is read");
    data.clear();
    return false;
}
} // namespace

void ParseXmlFile(CXmlParser& parser, const std::string& path)
{
    std::string data;
    if (path.empty())
        data.clear();
    else if (IsPackedDataPath(path))
    {
        if (!IsLooseFirstDataPath(path) || !ReadLooseFirstFile(path, data))
            ReadPackedFile(path, data);
    }
    else
        ReadDiskFile(path, data);
    ParseXmlBuffer(parser, path, data);
}

std::optional<uint64_t> GetXmlFileSize(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    if (!IsPackedDataPath(path))
        return GetFileSize(ResolveProgramPath(path));
    if (IsLooseFirstDataPath(path))
    {
        if (const std::optional<uint64_t> size = GetFileSize(ResolveProgramPath(path)))
            return size;
    }
    return GetResourceArchive().GetSize(path);
}

void ParseXmlString(CXmlParser& parser, const std::string& text)
{
    ParseXmlBuffer(parser, text, text);
}

CXmlNodePtr ReadXmlFile(const std::string& path)
{
    CXmlTreeReader reader;
    ParseXmlFile(reader.parser, path);
    return reader.builder.TakeRoot();
}

CXmlNodePtr ReadXmlString(const std::string& text)
{
    CXmlTreeReader reader;
    ParseXmlString(reader.parser, text);
    return reader.builder.TakeRoot();
}
} // namespace tulk
