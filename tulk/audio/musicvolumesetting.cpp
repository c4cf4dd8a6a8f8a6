/*
 * Holds the music volume source in a function-local static; an empty source reads as 1.
 */
#include "tulk/audio/musicvolumesetting.h"

namespace tulk
{
namespace
{
std::function<float()>& Source()
{
    static std::function<float()> source;
    return source;
}
} // namespace

void SetMusicVolumeSource(std::function<float()> source)
{
    Source() = std::move(source);
}

float GetMusicVolumeSetting()
{
    return Source() ? Source()() : 1.0f;
}
} // namespace tulk
