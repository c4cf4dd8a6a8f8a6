/*
 * The engine's language number comes from a function the game installs, and that number selects a
 * picture suffix. LocalisedImageName swaps a name's extension for that suffix and ".png".
 */
#include "tulk/util/languagesetting.h"

#include <array>

namespace tulk
{
namespace
{
std::function<int()>& Source()
{
    // A function-local static is built on first use, whatever order start-up runs in.
    static std::function<int()> source;
    return source;
}
} // namespace

void SetLanguageSource(std::function<int()> source)
{
    Source() = std::move(source);
}

int GetLanguageSetting()
{
    // An empty function, which is the state before any source is installed, gives English.
    return Source() ? Source()() : 0;
}

std::string GetLanguageSuffix(int language)
{
    static const std::array<const char*, 10> suffixes = {"",    "-ch",    "-fr",    "-gr",    "-it",
                                                         "-ru", "-scn-A", "-scn-B", "-scn-C", "-sp"};
    // A value out of range gives an empty suffix, as 0 does, so LocalisedImageName returns the
    // name unchanged.
    if (language < 0 || language >= int(suffixes.size()))
        return std::string();
    return suffixes[size_t(language)];
}

std::string LocalisedImageName(const std::string& fileName, int language)
{
    const std::string suffix = GetLanguageSuffix(language);
    if (suffix.empty())
        return fileName;
    // Only a dot inside the last path part starts an extension: "data/v1.0/title" has none.
    const size_t lastSeparator = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (lastSeparator == std::string::npos || dot > lastSeparator);
    const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
    // "gfx/title.bmp" with language 5 gives "gfx/title-ru.png"; "data/v1.0/title" gives
    // "data/v1.0/title-ru.png".
    return stem + suffix + ".png";
}
} // namespace tulk
