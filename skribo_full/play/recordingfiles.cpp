/*
 * Builds recording file names, checks file names read from recordings, and loads stroke files.
 * SavedRecording cleans a name and stamps it with the time and a counter. IsDataName refuses
 * absolute names, names outside data and names with a ".." part. LoadStrokeFile charges and logs
 * its reads only while a level script runs.
 */
#include "skribo_full/play/recordingfiles.h"

#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace RecordingFiles
{
std::string StrokePath(int k)
{
    return "data/recordings/temp/mouse_path_" + std::to_string(k) + ".xml";
}

std::string SavedRecording(const std::string& name, const tulk::CLocalTime& time, int n)
{
    std::string safe;
    for (const char c : name)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    if (safe.empty())
        safe = "recording";
    char stamp[32];
    // Each field is reduced modulo its digit count, so the stamp stays 15 characters and fits the
    // buffer; a year of 12345 prints as 2345.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", time.year % 10000, time.month % 100,
                  time.day % 100, time.hour % 100, time.minute % 100, time.second % 100);
    return std::string(Folder) + "/" + safe + "_" + stamp + "_" + std::to_string(n) + ".xml";
}

bool IsDataName(const std::string& name, std::string& reason)
{
    // Any colon is refused as well as absolute paths.
    if (tulk::IsAbsolutePath(name) || name.find(':') != std::string::npos)
    {
        reason = "an absolute name";
        return false;
    }
    const std::string native = tulk::ToNativePath(name);
    if (native.compare(0, 5, "data/") != 0)
    {
        reason = "outside the data folder";
        return false;
    }
    size_t start = 0;
    // The "<=" also visits the last part, where find gives npos and end becomes the size;
    // data/a/../b stops on its third part.
    while (start <= native.size())
    {
        const size_t end = std::min(native.find('/', start), native.size());
        // Only a whole part equal to ".." matches, so a name such as a..b passes.
        if (native.compare(start, end - start, "..") == 0)
        {
            reason = "a name with \"..\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool LoadStrokeFile(CMousePath& path, const std::string& fileName, const std::string& reader)
{
    if (!IsRunningLevelScript())
        return LoadMousePathFromFile(path, fileName);
    std::optional<uint64_t> size;
    // The size is read inside the charge callback so the budget can weigh it; a refused charge
    // returns false before the file is opened.
    if (!ChargeScriptRead(reader,
                          [&]
                          {
                              size = tulk::GetXmlFileSize(fileName);
                              return size;
                          }))
        return false;
    const tulk::CXmlNodePtr root = size ? tulk::ReadXmlFile(fileName) : tulk::CXmlNodePtr();
    if (!root)
    {
        LogScriptFailure(reader + ": missing stroke file", tulk::LogWarning,
                         "[WARNING] " + reader + ": mouse path '" + fileName +
                             "': no such file or no XML element");
        return false;
    }
    tulk::XmlReadNode(root.get(), path);
    if (path.IsUsable())
        return true;
    // An unusable stroke is cleared so the caller is never left with a partly read path.
    path.Clear();
    LogScriptFailure(reader + ": no stroke in the file", tulk::LogWarning,
                     "[WARNING] " + reader + ": mouse path '" + fileName +
                         "': needs two finite points in both lists, within ordered bounds; ignored");
    return false;
}
} // namespace RecordingFiles
