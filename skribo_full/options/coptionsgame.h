#pragma once

namespace tulk
{
class CXmlSerializer;
}

/// The player's options: the content of "gameoptions.xml", one element per key.
class COptionsGame
{
public:
    void Serialize(tulk::CXmlSerializer& serializer);
    /// Every key holds the same value.
    bool operator==(const COptionsGame& other) const;
    bool operator!=(const COptionsGame& other) const { return !(*this == other); }

    int fullscreen = 1;
    int resolution = 800;
    /// 0 is English; 1 to 9 pick the language suffix of localised images (5 is Russian).
    int language = 0;
    float soundFxVolume = 1.0f;
    /// 0 silences the music; the audio task plays none while it is 0.
    float musicVolume = 1.0f;
    bool automaticUpdates = true;
    bool playOffline = false;
};
