/*
 * Reads XML description files under a size limit, logging one warning for each file that is
 * refused or unreadable. CDescriptionFiles caches what each read gave, keyed by the caller's key,
 * so a file is read once. Find looks up the key first. On a miss it sizes the file, charges the
 * read to ChargeDataFileRead, and only then reads through ReadSizedFile. The result is stored even
 * when it is null, so a failed file is neither read nor logged again.
 */
#include "tulk/gfx/descriptionfiles.h"

#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/util/datafilename.h"
#include "tulk/xml/cxmlparser.h"

#include <utility>

namespace tulk
{
namespace
{
/// ReadDescriptionFile of a file whose size (GetXmlFileSize) is known.
CXmlNodePtr ReadSizedFile(const std::string& fileName, std::optional<uint64_t> bytes, const std::string& what,
                          const std::string& standIn)
{
    // An unknown size (nullopt) skips the limit and goes straight to the read; 70000 bytes exceeds
    // 65536, so it is logged and null is returned without opening the file.
    if (bytes && *bytes > MaxDescriptionFileBytes)
    {
        LogLine(LogWarning, "[WARNING] " + fileName + " holds " + std::to_string(*bytes) +
                                " bytes, more than a " + what + " may (" +
                                std::to_string(MaxDescriptionFileBytes) + "); " + standIn +
                                " stands in for it");
        return nullptr;
    }
    CXmlNodePtr root = ReadXmlFile(fileName);
    // Both the oversized case and the unreadable case end in null, each with its own warning, so
    // the caller cannot tell them apart.
    if (!root)
        LogLine(LogWarning,
                "[WARNING] cannot read the " + what + " " + fileName + "; " + standIn + " stands in for it");
    return root;
}
} // namespace

std::string DescriptionFileKey(const std::string& fileName)
{
    return GetDataFileIdentity(fileName);
}

CXmlNodePtr ReadDescriptionFile(const std::string& fileName, const std::string& what,
                                const std::string& standIn)
{
    return ReadSizedFile(fileName, GetXmlFileSize(fileName), what, standIn);
}

CDescriptionFiles::CDescriptionFiles(std::string what, std::string standIn)
    : myWhat(std::move(what)), myStandIn(std::move(standIn))
{
}

CXmlNode* CDescriptionFiles::Find(const std::string& key, const std::string& fileName, bool chargeEveryUse)
{
    // A label such as the kind followed by the quoted name, handed to the account so it can name
    // what asked.
    const std::string reader = myWhat + " '" + fileName + "'";
    const auto found = myFiles.find(key);
    if (found != myFiles.end())
    {
        // A cache hit is charged again only for chargeEveryUse, with the amount stored at the
        // first read; a refusal returns null but keeps the entry.
        if (chargeEveryUse && !ChargeDataFileRead(reader, found->second.bytes))
            return nullptr;
        return found->second.root.get();
    }
    const std::optional<uint64_t> bytes = GetXmlFileSize(fileName);
    // A file too large to be read as a description costs only the asking: it is not read.
    const std::optional<uint64_t> charge =
        bytes && *bytes > MaxDescriptionFileBytes ? std::optional<uint64_t>(0) : bytes;
    // The charge comes before the map entry is made, so a refused read stores nothing and the next
    // Find asks again.
    if (!ChargeDataFileRead(reader, charge))
        return nullptr;
    // operator[] creates the entry here, after the charge succeeded.
    CFile& file = myFiles[key];
    file.root = ReadSizedFile(fileName, bytes, myWhat, myStandIn);
    // The stored amount is the charge (0 for an oversized file), so repeat charges match the first
    // one.
    file.bytes = charge;
    return file.root.get();
}
} // namespace tulk
