#pragma once

#include <functional>
#include <string>

namespace tulk
{
/// The player's language as the engine sees it: 0 English, 1 to 9 the languages that have
/// localised pictures. The option itself belongs to the game, which installs the source at
/// start-up; without one the language is 0.
void SetLanguageSource(std::function<int()> source);
int GetLanguageSetting();

/// The file-name suffix of a language's localised pictures ("-ru" for 5); empty for 0 and for
/// values outside 1..9.
std::string GetLanguageSuffix(int language);

/// The localised picture of an image name: the name without its extension (when its last
/// path part has one), the suffix, then ".png". The name itself for languages without a suffix.
std::string LocalisedImageName(const std::string& fileName, int language);
} // namespace tulk
