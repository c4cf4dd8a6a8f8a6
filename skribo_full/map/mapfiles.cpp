/*
 * Saves an XML document below the program folder, making its parent folders first and logging why
 * when they cannot be made.
 */
#include "skribo_full/map/mapfiles.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmltextwriter.h"

bool WriteMapFile(const tulk::CXmlNode& root, const std::string& path)
{
    std::string error;
    if (!tulk::CreateParentFolders(tulk::ResolveProgramPath(path), error))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] cannot save '" + path + "': " + error);
        return false;
    }
    return tulk::WriteXmlFile(root, path);
}
