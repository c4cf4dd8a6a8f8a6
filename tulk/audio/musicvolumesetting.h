#pragma once

#include <functional>

namespace tulk
{
/// The player's music volume as the engine sees it (1 full, 0 no music). The option itself
/// belongs to the game, which installs the source at start-up; without one it is 1.
void SetMusicVolumeSource(std::function<float()> source);
float GetMusicVolumeSetting();
} // namespace tulk
